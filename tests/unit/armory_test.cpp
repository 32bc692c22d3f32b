// Spending credits: the shop after a boss and the paid continue on the game-over screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/armory.h"
#include "app/states.h"
#include "core/world.h"
#include "flow_test_support.h"
#include "sim/flow.h"
#include "sim/formation.h"

namespace {

// ---- The shop

struct Loadout {
    int power;
    int thrusters;
    float speed;
    int capacitor;
    int lives;
    WeaponClass weapon;
    bool operator==(const Loadout&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Loadout& l) {
    return o << "{power " << l.power << ", thrusters " << l.thrusters << ", speed " << l.speed
             << ", capacitor " << l.capacitor << ", lives " << l.lives << ", class "
             << static_cast<int>(l.weapon) << "}";
}

Loadout loadoutOf(const Player& p) {
    return {p.powerLevel, p.thrusterLevel, p.speed, p.capacitorLevel, p.lives, p.weaponClass};
}

constexpr auto kSpread = WeaponClass::Spread;
constexpr Loadout kStart{1, 1, 540, 1, 3, kSpread};

struct ShopCase {
    const char* name;
    int credits;
    int powerLevel;              // before the visit
    std::vector<Key> down;       // went down this frame
    std::vector<Key> stillHeld;  // down the frame before as well
    int creditsAfter;
    Loadout after;
    bool closes;
};

using K = Key;

const ShopCase kShopCases[] = {
    {"OneAndTwoWithin500", 500, 1, {K::Num1, K::Num2}, {}, 0, {2, 2, 600, 1, 3, kSpread}, true},
    {"OneAndFourAt600BuysOnlyOne", 600, 1, {K::Num1, K::Num4}, {}, 300, {2, 1, 540, 1, 3, kSpread},
     true},
    // Lower numbers are served first, whatever order the keys went down in.
    {"OneBeforeFive", 400, 1, {K::Num5, K::Num1}, {}, 100, {2, 1, 540, 1, 3, kSpread}, true},
    {"PowerAtThreeStillCosts", 300, 3, {K::Num1}, {}, 0, {3, 1, 540, 1, 3, kSpread}, true},
    // The level and the base speed both rise: 120 px/s faster in all.
    {"ThrustersWithTheLastCredit", 200, 1, {K::Num2}, {}, 0, {1, 2, 600, 1, 3, kSpread}, true},
    {"Capacitor", 250, 1, {K::Num3}, {}, 0, {1, 1, 540, 2, 3, kSpread}, true},
    {"ExtraLife", 400, 1, {K::Num4}, {}, 0, {1, 1, 540, 1, 4, kSpread}, true},
    {"NextClass", 350, 1, {K::Num5}, {}, 0, {1, 1, 540, 1, 3, WeaponClass::Laser}, true},
    {"AllFiveAt1500", 1500, 1, {K::Num1, K::Num2, K::Num3, K::Num4, K::Num5}, {}, 0,
     {2, 2, 600, 2, 4, WeaponClass::Laser}, true},
    {"OneCreditShort", 199, 1, {K::Num2}, {}, 199, kStart, false},
    {"HeldUnaffordableStaysOpen", 300, 1, {}, {K::Num4}, 300, kStart, false},
    {"HeldAffordableBuysNothing", 900, 1, {}, {K::Num1, K::Num2}, 900, kStart, false},
    {"HeldKeyBesideAPress", 900, 1, {K::Num1}, {K::Num2}, 600, {2, 1, 540, 1, 3, kSpread}, true},
    {"SpaceLeavesWithoutBuying", 900, 1, {K::Space}, {}, 900, kStart, true},
    {"SpaceWithAPurchase", 900, 1, {K::Space, K::Num3}, {}, 650, {1, 1, 540, 2, 3, kSpread}, true},
    {"SpaceWithTooFewCredits", 100, 1, {K::Space, K::Num4}, {}, 100, kStart, true},
    {"HeldSpaceStays", 900, 1, {}, {K::Space}, 900, kStart, false},
    {"NoKeys", 900, 1, {}, {}, 900, kStart, false},
};

void PrintTo(const ShopCase& c, std::ostream* os) { *os << c.name; }

class Shop : public ::testing::TestWithParam<ShopCase> {};

TEST_P(Shop, OneVisitFrame) {
    const ShopCase& c = GetParam();
    World w = makeWorld();
    w.state = GameState::Armory;
    w.player.credits = c.credits;
    w.player.powerLevel = c.powerLevel;
    updateArmory(w, keys(c.down, c.stillHeld));
    EXPECT_EQ(w.player.credits, c.creditsAfter);
    EXPECT_EQ(loadoutOf(w.player), c.after);
    EXPECT_EQ(w.state, c.closes ? GameState::Playing : GameState::Armory);
}

INSTANTIATE_TEST_SUITE_P(Armory, Shop, ::testing::ValuesIn(kShopCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShopVisits, FourClassSwitchesComeBackToTheStart) {
    for (int start = 0; start < 4; ++start) {
        World w = makeWorld();
        w.player.weaponClass = static_cast<WeaponClass>(start);
        for (int visit = 1; visit <= 4; ++visit) {
            w.state = GameState::Armory;
            w.player.credits = 350;
            updateArmory(w, keys({Key::Num5}));
            EXPECT_EQ(static_cast<int>(w.player.weaponClass), (start + visit) % 4)
                << "from class " << start << ", visit " << visit;
        }
    }
}

// Space fires in the fight; held on, or first pressed in the killing frame, it must
// not skip the shop. Only a fresh press of Space leaves it.
TEST(ShopVisits, SpaceFromTheFightDoesNotSkipTheShop) {
    for (int framesHeldInTheFight : {1, 5}) {
        SCOPED_TRACE(framesHeldInTheFight);
        World w = makeWorld();
        w.state = GameState::BossFight;
        FrameDriver play(w);
        for (int i = 0; i < framesHeldInTheFight; ++i) play.frame({Key::Space});
        w.state = GameState::Armory;  // as the killing shot sets it in that frame
        w.player.credits = 900;
        for (int i = 0; i < 4; ++i) play.frame({Key::Space});
        EXPECT_EQ(w.state, GameState::Armory);
        play.frame({});
        EXPECT_EQ(w.state, GameState::Armory);
        play.frame({Key::Space});
        EXPECT_EQ(w.state, GameState::Playing);
        EXPECT_EQ(w.player.credits, 900);
    }
}

// ---- The continue

// Every field of the World as text, so a test can say "nothing else changed" and
// show what did when it fails.
template <typename... T>
void line(std::ostream& o, const char* tag, const T&... fields) {
    o << tag;
    ((o << ' ' << +fields), ...);  // + shows bytes and flags as numbers
    o << '\n';
}

std::string dump(const World& w) {
    std::ostringstream o;
    o << std::setprecision(9);
    line(o, "world", static_cast<int>(w.state), w.score, w.combo, w.comboTimer, w.wave, w.fireCooldown,
         w.shakeTimer, w.hitStopTimer, w.flamePhase);
    const Player& p = w.player;
    line(o, "player", p.x, p.y, p.w, p.h, p.speed, p.lives, p.bombs, p.hasShield, p.invulnTimer,
         static_cast<int>(p.weaponClass), p.powerLevel, p.thrusterLevel, p.capacitorLevel, p.credits);
    for (const Drone& d : p.drones) line(o, "drone", d.offsetX, d.offsetY, d.angle);
    for (const Star& s : w.stars) line(o, "star", s.x, s.y, s.speed, s.size, s.layer, s.r, s.g, s.b);
    for (const Bullet& b : w.bullets)
        line(o, "bullet", b.x, b.y, b.w, b.h, b.vx, b.vy, b.damage, b.active, b.hostile, b.kind, b.rehitTimer);
    for (const Enemy& e : w.enemies)
        line(o, "enemy", e.x, e.y, e.w, e.h, e.hp, e.type, e.alive, e.swayTime, e.vx, e.vy, e.swayPhase);
    for (const Boss& b : w.bosses)
        line(o, "boss", b.x, b.y, b.w, b.h, b.hp, b.maxHp, b.stage, b.alive, b.fireTimer, b.age);
    for (const PowerUp& u : w.powerUps)
        line(o, "pickup", u.x, u.y, u.w, u.h, u.vy, static_cast<int>(u.kind), u.active);
    for (const Particle& s : w.particles)
        line(o, "spark", s.x, s.y, s.vx, s.vy, s.life, s.maxLife, s.size, s.r, s.g, s.b);
    for (const FloatingText& t : w.texts)
        line(o, ("popup " + t.text).c_str(), t.x, t.y, t.vy, t.life, t.r, t.g, t.b);
    return o.str();
}

Bullet shot(float x, float y, float vy, bool hostile) {
    return Bullet{x, y, 6, 14, 0, vy, 1.2f, true, hostile, 0};
}

// A game just lost to a hostile shot, with something in every list and every
// counter away from its start-up value.
World lostToAShot() {
    World w = makeWorld();
    w.state = GameState::GameOver;
    w.score = 4200;
    w.wave = 3;
    w.combo = 3;
    w.comboTimer = 1.25f;
    w.fireCooldown = 0.05f;
    w.shakeTimer = 0.4f;
    w.hitStopTimer = 0.1f;
    w.flamePhase = 17.5f;
    spawnFormation(3, w.enemies);
    w.enemies[0].alive = false;
    w.enemies[4].y = 310;
    Player& p = w.player;
    p.x = 120;
    p.lives = 0;
    p.invulnTimer = 1.5f;  // the fatal hit's, not yet spent
    p.bombs = 1;
    p.weaponClass = WeaponClass::Homing;
    p.powerLevel = 3;
    p.thrusterLevel = 2;
    p.speed = 600;
    p.capacitorLevel = 2;
    p.drones.push_back({0, -20, 1.2f});
    p.credits = 750;
    w.bullets = {shot(140, 700, 400, true), shot(300, 500, -600, false)};
    w.powerUps = {PowerUp{200, 400, 18, 18, 120, PowerUpKind::ExtraBomb, true}};
    w.particles = {Particle{210, 340, 30, -40, 0.2f, 0.5f, 2.5f, 255, 120, 180}};
    w.texts = {FloatingText{"+600", 200, 330, -40, 0.6f, 255, 255, 100}};
    return w;
}

// What the continue may change: the purse, the lives and the state.
World continuedAs(World w, GameState resumed) {
    w.player.credits -= 500;
    w.player.lives = 2;
    w.state = resumed;
    return w;
}

TEST(Continue, AfterAHostileShotResumesAsItWas) {
    World w = lostToAShot();
    const World expected = continuedAs(w, GameState::Playing);
    EXPECT_TRUE(tryContinue(w, keys({Key::C})));
    EXPECT_EQ(dump(w), dump(expected));
    EXPECT_FLOAT_EQ(w.player.invulnTimer, 1.5f);
}

// The landed formation would end the game again in its first frame: it is rebuilt
// for the same wave, with the same draws a new wave makes.
TEST(Continue, AfterTheFormationLandedRebuildsItsWave) {
    World w = lostToAShot();
    w.player.lives = 3;  // a landing takes no life; the continue still sets two
    w.enemies[5].y = 751;
    World expected = continuedAs(w, GameState::Playing);
    std::srand(99);
    spawnFormation(3, expected.enemies);
    const int nextDraw = std::rand();

    std::srand(99);
    updateGameOver(w, keys({Key::C}));
    EXPECT_EQ(dump(w), dump(expected));
    EXPECT_EQ(std::rand(), nextDraw);  // no draw beyond the formation's
}

// Lost in a boss fight: the fight goes on with the boss as it was.
TEST(Continue, AfterABossFightResumesTheFight) {
    World w = lostToAShot();
    w.wave = 5;
    for (Enemy& e : w.enemies) e.alive = false;  // the wave before the boss, all shot down
    w.bosses = {Boss{312, 80, 180, 110, 640, 1800, 2, true, 0.3f, 12.5f}};
    const World expected = continuedAs(w, GameState::BossFight);
    updateGameOver(w, keys({Key::C}));
    EXPECT_EQ(dump(w), dump(expected));
}

struct Resumption {
    const char* name;
    std::vector<Enemy> enemies;
    std::vector<Boss> bosses;
    GameState resumed;
    bool rebuilt;
};

Enemy enemy(float y, bool alive) { return Enemy{300, y, 36, 26, 1, 1, alive, 2, 40, 20, 3}; }
Boss boss(bool alive) { return Boss{260, 80, 180, 110, 900, 1800, 1, alive, 0, 4}; }

const Resumption kResumptions[] = {
    {"FormationHigh", {enemy(300, true)}, {}, GameState::Playing, false},
    {"JustAboveTheLine", {enemy(749.9f, true)}, {}, GameState::Playing, false},
    {"OnTheLine", {enemy(300, true), enemy(750, true)}, {}, GameState::Playing, true},
    {"DeadBelowTheLine", {enemy(800, false), enemy(300, true)}, {}, GameState::Playing, false},
    {"LivingBoss", {enemy(100, false)}, {boss(true)}, GameState::BossFight, false},
    {"DeadBossStillListed", {enemy(100, false)}, {boss(false)}, GameState::Playing, false},
    {"LivingBossAmongDead", {}, {boss(false), boss(true)}, GameState::BossFight, false},
};

std::vector<float> heights(const std::vector<Enemy>& enemies) {
    std::vector<float> ys;
    for (const Enemy& e : enemies) ys.push_back(e.y);
    return ys;
}

void PrintTo(const Resumption& c, std::ostream* os) { *os << c.name; }

class Continues : public ::testing::TestWithParam<Resumption> {};

TEST_P(Continues, ResumeWhereThePlayCanGoOn) {
    const Resumption& c = GetParam();
    World w = lostToAShot();
    w.enemies = c.enemies;
    w.bosses = c.bosses;
    ASSERT_TRUE(tryContinue(w, keys({Key::C})));
    EXPECT_EQ(w.state, c.resumed);
    std::vector<Enemy> rebuilt;
    spawnFormation(w.wave, rebuilt);
    EXPECT_EQ(heights(w.enemies), heights(c.rebuilt ? rebuilt : c.enemies));
    EXPECT_EQ(w.bosses.size(), c.bosses.size());
}

INSTANTIATE_TEST_SUITE_P(Armory, Continues, ::testing::ValuesIn(kResumptions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Continue, NeedsAFreshPressOfCAnd500Credits) {
    World w = lostToAShot();
    const std::string before = dump(w);
    EXPECT_FALSE(tryContinue(w, keys({}, {Key::C})));
    w.player.credits = 499;
    EXPECT_FALSE(tryContinue(w, keys({Key::C})));
    w.player.credits = 750;
    EXPECT_EQ(dump(w), before);
}

}  // namespace
