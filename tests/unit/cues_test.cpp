// The cues the rules record for the sound: which play events record which cues
// in the frame they happen, and that recording them changes nothing else.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/world.h"
#include "flow_test_support.h"
#include "play_builders.h"
#include "replay/world_hash.h"
#include "sim/flow.h"

namespace {

// The ship stands at (326, 780), 48 x 36; shots and power-ups placed on it hit it.
constexpr float kOnShipX = 340, kOnShipY = 790;

// A play world with one enemy far from everything, so no frame clears the wave.
World playing(GameState state = GameState::Playing) {
    World w = playWorld(state);
    w.enemies.push_back(enemyAt(600, 100, 50));
    return w;
}

World armed(WeaponClass c) {
    World w = playing();
    w.player.weaponClass = c;
    return w;
}

// Takes the World by value and returns it, so it can wrap another builder; the shot may be the
// ship's own or a hostile one.
World withShot(World w, Bullet b) {
    w.bullets.push_back(b);
    return w;
}

// The shot already overlaps the enemy, so it hits in the first frame. With 1 hit point that kill
// empties the formation, and the wave number decides what follows: wave 1 ends with WaveCleared
// alone, while wave 4 adds BossStage as the boss comes.
World onlyEnemy(float hp, int wave) {
    World w = playWorld();
    w.wave = wave;
    w.enemies.push_back(enemyAt(100, 300, hp));
    w.bullets.push_back(shotAt(105, 305));
    return w;
}

World powerUpOnShip(PowerUpKind kind) {
    World w = playing();
    w.powerUps.push_back({kOnShipX, kOnShipY, 22, 22, 0, kind, true});
    return w;
}

// A boss at its last stage unless its hit points would put it in an earlier one.
World bossAt(float hp, bool shot, int stage = 3) {
    World w = playWorld(GameState::BossFight);
    w.bosses.push_back(bossWith(hp));
    // The stage held here is what the frame compares the hit points with. A boss at 1000 left in
    // stage 1 moves on and records BossStage; the same boss already in stage 2 records nothing.
    w.bosses.back().stage = stage;
    if (shot) w.bullets.push_back(shotAt(300, 120));
    return w;
}

World screen(GameState s, int credits = 0) {
    World w = playing(s);
    w.player.credits = credits;
    return w;
}

struct Event {
    const char* name;
    // A function rather than a World, so each case builds its own when its test runs, not while
    // the table is being set up.
    std::function<World()> make;
    std::vector<Key> down;
    std::vector<Cue> cues;  // exactly these, in any order
};

using C = Cue;
using K = Key;
using GS = GameState;

const Event kEvents[] = {
    {"NothingHappens", [] { return playing(); }, {}, {}},
    {"SpreadFires", [] { return armed(WeaponClass::Spread); }, {K::Space}, {C::ShotSpread}},
    {"LaserFires", [] { return armed(WeaponClass::Laser); }, {K::Space}, {C::ShotLaser}},
    {"HomingFires", [] { return armed(WeaponClass::Homing); }, {K::Space}, {C::ShotHoming}},
    {"PiercingFires", [] { return armed(WeaponClass::Piercing); }, {K::Space}, {C::ShotPiercing}},
    {"ShotHurtsEnemy", [] { return withShot(playing(), shotAt(605, 105)); }, {}, {C::EnemyHit}},
    {"ShotKillsOneOfMany",
     [] {
         // The shot's 60 outweighs the enemy's 50 hit points. The second enemy stays alive, so the
         // kill does not clear the wave as well.
         World w = withShot(playing(), shotAt(605, 105, WeaponClass::Spread, 60));
         w.enemies.push_back(enemyAt(100, 100));
         return w;
     },
     {},
     {C::Kill}},
    {"LastKillClearsWave", [] { return onlyEnemy(1, 1); }, {}, {C::Kill, C::WaveCleared}},
    {"LastKillBringsBoss", [] { return onlyEnemy(1, 4); }, {}, {C::Kill, C::WaveCleared, C::BossStage}},
    {"ShipHit", [] { return withShot(playing(), enemyShotAt(kOnShipX, kOnShipY)); }, {}, {C::PlayerHit}},
    {"ShieldAbsorbs",
     [] {
         World w = withShot(playing(), enemyShotAt(kOnShipX, kOnShipY));
         w.player.hasShield = true;
         return w;
     },
     {},
     {C::ShieldAbsorbed}},
    {"LastLifeLost",
     [] {
         World w = withShot(playing(), enemyShotAt(kOnShipX, kOnShipY));
         w.player.lives = 1;
         return w;
     },
     {},
     {C::PlayerHit, C::GameOver}},
    {"FormationLands",
     [] {
         // At 760 the enemy is already past the landing line, so the game ends without a hit on
         // the ship and no PlayerHit is expected.
         World w = playWorld();
         w.enemies.push_back(enemyAt(300, 760));
         return w;
     },
     {},
     {C::GameOver}},
    {"PowerPowerUp", [] { return powerUpOnShip(PowerUpKind::PowerBoost); }, {}, {C::PowerUpPower}},
    {"ShieldPowerUp", [] { return powerUpOnShip(PowerUpKind::ShieldCharge); }, {}, {C::PowerUpShield}},
    {"BombPowerUp", [] { return powerUpOnShip(PowerUpKind::ExtraBomb); }, {}, {C::PowerUpBomb}},
    {"DronePowerUp", [] { return powerUpOnShip(PowerUpKind::ExtraDrone); }, {}, {C::PowerUpDrone}},
    {"BombWipesFormation", [] { return playing(); }, {K::B}, {C::Bomb, C::WaveCleared}},
    {"BombOnBoss", [] { return bossAt(1800, false, 1); }, {K::B}, {C::Bomb}},
    {"BombWithNoneLeft",
     [] {
         World w = playing();
         w.player.bombs = 0;
         return w;
     },
     {K::B},
     {}},
    {"ShotHurtsBoss", [] { return bossAt(1800, true, 1); }, {}, {C::EnemyHit}},
    {"BossEntersStageTwo", [] { return bossAt(1000, false, 1); }, {}, {C::BossStage}},
    {"BossStaysInStage", [] { return bossAt(1000, false, 2); }, {}, {}},
    {"BossDestroyed", [] { return bossAt(1, true); }, {}, {C::BossDestroyed}},
    {"ShopPurchase", [] { return screen(GS::Armory, 1000); }, {K::Num1}, {C::Purchase}},
    {"ShopPurchaseUnaffordable", [] { return screen(GS::Armory, 0); }, {K::Num1}, {}},
    {"ShopLeft", [] { return screen(GS::Armory); }, {K::Space}, {C::MenuConfirm}},
    {"ContinueBought", [] { return screen(GS::GameOver, 600); }, {K::C}, {C::Continue}},
    {"ContinueUnaffordable", [] { return screen(GS::GameOver, 100); }, {K::C}, {}},
    {"GameOverToTitle", [] { return screen(GS::GameOver); }, {K::R}, {C::MenuConfirm}},
    {"TitleStartsGame", [] { return screen(GS::Title); }, {K::Return}, {C::MenuConfirm}},
    {"TitleOpensHighScores", [] { return screen(GS::Title); }, {K::H}, {C::MenuConfirm}},
    {"HighScoresToTitle", [] { return screen(GS::HighScores); }, {K::Return}, {C::MenuConfirm}},
};

void PrintTo(const Event& e, std::ostream* os) { *os << e.name; }

// Lists the kinds in ascending order whatever order they were recorded in, so two equal sets give
// equal text and a failure shows the numbers that differ. Kinds 2 and 5 give "2 5 ".
std::string names(const CueSet& s) {
    std::string out;
    for (int k = 0; k < kCueKinds; ++k)
        if (s.has(static_cast<Cue>(k))) out += std::to_string(k) + " ";
    return out;
}

// TEST_P needs both a fixture and a parameter: InTempDir brings the first, WithParamInterface the
// second.
struct PlayEvents : InTempDir, ::testing::WithParamInterface<Event> {};

TEST_P(PlayEvents, RecordTheirCuesInTheFrame) {
    const Event& e = GetParam();
    World w = e.make();
    w.cues.record(Cue::Continue);  // left from a frame before: the frame starts afresh
    FrameDriver d(w);
    // No key was down before this frame, so those set below are fresh presses. The shop and the
    // continue ignore a key that was already held.
    d.in.advance();
    d.in.now.fill(false);
    for (Key k : e.down) d.in.set(k, true);
    // The clock moves on by one step from its own last reading, so a single frame is played and
    // cues of a later one cannot mix in.
    runFrame(w, d.clock, d.clock.lastTicks + d.step, d.in, d.shake);
    CueSet expected;
    for (Cue c : e.cues) expected.record(c);
    EXPECT_EQ(names(w.cues), names(expected));
}

// The names become part of the test names, so each must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cues, PlayEvents, ::testing::ValuesIn(kEvents),
                         [](const auto& info) { return std::string(info.param.name); });

// A scripted game: start, fire and sway, bomb, buy nothing, lose, continue.
struct Session {
    std::vector<std::uint64_t> hashes;  // every frame's World, cues left out
    int nextDraw = 0;                   // the draw after the last frame
    std::uint32_t heard = 0;            // every cue kind recorded in any frame
};

// Both runs share the seed and the script, and differ only in the recording flag. The script looks
// at the state of the game, so a run that drifted apart would soon get other keys too.
Session playSession(bool recording) {
    World w = makeWorld(99);
    w.cues.recording = recording;
    FrameDriver d(w);
    Session s;
    for (int frame = 0; frame < 2400; ++frame) {
        Key first = Key::Space;
        // Sixty frames to the left, then sixty to the right: frames 0 to 59 hold A, 60 to 119 hold
        // D.
        const Key sway = frame % 120 < 60 ? Key::A : Key::D;
        if (frame == 5) first = Key::Return;
        if (frame == 700 || frame == 1500) first = Key::B;
        // Later choices win, so a lost game overrides the bomb and the start key. C on odd frames
        // and R on even ones means each is let go in between and counts as a new press.
        if (w.state == GameState::GameOver) first = frame % 2 ? Key::C : Key::R;
        d.frame({first, sway});
        s.heard |= w.cues.bits;
        // The cues are set aside while hashing, or the two runs would differ by the cues
        // themselves. Putting them back also restores the recording flag: a fresh CueSet records,
        // so the silent run would otherwise start recording after its first frame.
        const CueSet cues = w.cues;
        w.cues = CueSet{};
        s.hashes.push_back(hashWorld(w));
        w.cues = cues;
    }
    // A random number drawn in the last frame may show up only in the draws after it, so the next
    // one is compared as well.
    s.nextDraw = w.rng.next();
    return s;
}

struct CueRecording : InTempDir {};

TEST_F(CueRecording, ChangesNoDrawAndNoOtherField) {
    const Session with = playSession(true);
    const Session without = playSession(false);
    // The script does reach the events whose cues are recorded among random draws.
    for (Cue c : {Cue::MenuConfirm, Cue::ShotSpread, Cue::Kill, Cue::Bomb, Cue::WaveCleared, Cue::EnemyHit})
        EXPECT_TRUE(with.heard & CueSet::bit(c)) << static_cast<int>(c);
    // Shows that the flag did silence the second run; otherwise the comparison below would set two
    // recording runs side by side.
    EXPECT_EQ(without.heard, 0u);
    ASSERT_EQ(with.hashes.size(), without.hashes.size());
    // Stops at the first frame that differs, which is where the cause lies; the frames after it
    // would mostly repeat the same difference.
    for (std::size_t i = 0; i < with.hashes.size(); ++i) ASSERT_EQ(with.hashes[i], without.hashes[i]) << "frame " << i;
    EXPECT_EQ(with.nextDraw, without.nextDraw);
}

}  // namespace
