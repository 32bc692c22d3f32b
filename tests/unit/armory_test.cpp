// Spending credits: the shop after a boss and the paid continue on the game-over screen.
#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/states.h"
#include "core/world.h"
#include "flow_test_support.h"
#include "play_builders.h"
#include "render/screens.h"
#include "sim/armory.h"
#include "sim/flow.h"
#include "sim/formation.h"
#include "sim/ship.h"

namespace {

// The lines a menu screen shows for that World.
std::vector<std::string> screenLines(const World& w) {
    DrawList list;
    stateRow(w.state).screen(list, w, {}, 0, 0);
    std::vector<std::string> lines;
    for (const DrawCmd& c : list.commands()) {
        if (c.op == DrawOp::Text) lines.emplace_back(list.textView(c));
    }
    return lines;
}

// The line that starts with `prefix`, or an empty one.
std::string lineStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& l : lines) {
        if (l.rfind(prefix, 0) == 0) return l;
    }
    return {};
}

// The price a line quotes as "(N CR)" at its end; -1 without one.
int quotedPrice(const std::string& line) {
    const std::size_t open = line.rfind('(');
    if (open == std::string::npos || line.size() < 4 || line.compare(line.size() - 4, 4, " CR)") != 0) return -1;
    return std::stoi(line.substr(open + 1));
}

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
    return o << "{power " << l.power << ", thrusters " << l.thrusters << ", speed " << l.speed << ", capacitor "
             << l.capacitor << ", lives " << l.lives << ", class " << static_cast<int>(l.weapon) << "}";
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

// clang-format off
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
// clang-format on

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

// Whatever a price is changed to, the screen quotes what the key is charged: the
// quoted sum buys the offer to the last credit, one credit less buys nothing.
TEST(ShopVisits, EachOfferCostsWhatItsLineQuotes) {
    World shown = makeWorld();
    shown.state = GameState::Armory;
    const std::vector<std::string> lines = screenLines(shown);
    const Key offerKeys[] = {Key::Num1, Key::Num2, Key::Num3, Key::Num4, Key::Num5};
    for (int n = 1; n <= 5; ++n) {
        const std::string line = lineStarting(lines, std::string("[") + std::to_string(n) + "] ");
        SCOPED_TRACE(line);
        const int price = quotedPrice(line);
        ASSERT_GT(price, 0);
        for (const int credits : {price - 1, price}) {
            World w = makeWorld();
            w.state = GameState::Armory;
            w.player.credits = credits;
            updateArmory(w, keys({offerKeys[n - 1]}));
            const bool bought = credits == price;
            EXPECT_EQ(w.player.credits, bought ? 0 : credits);
            EXPECT_EQ(w.state, bought ? GameState::Playing : GameState::Armory);
        }
    }
    EXPECT_EQ(lineStarting(lines, "[6] "), "");
}

// The shop's thruster counts twice in the ship's speed, its level and its base:
// 120 px/s faster in all, as the player steers.
TEST(ShopVisits, AThrusterBoughtSteersTheShip120PxASecondFaster) {
    World w = makeWorld();
    w.state = GameState::Armory;
    w.player.credits = 200;
    updateArmory(w, keys({Key::Num2}));
    ASSERT_EQ(w.state, GameState::Playing);
    const float before = w.player.x;
    moveShip(w, keys({Key::D}), 0.1f);
    EXPECT_FLOAT_EQ(w.player.x - before, 66);
}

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
        w.state = GameState::Armory;  // as the killing frame leaves it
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
    line(o, "world", static_cast<int>(w.state), w.score, w.combo, w.comboTimer, w.wave, w.fireCooldown, w.shakeTimer,
         w.hitStopTimer, w.flamePhase);
    const Player& p = w.player;
    line(o, "player", p.x, p.y, p.w, p.h, p.speed, p.lives, p.bombs, p.hasShield, p.invulnTimer,
         static_cast<int>(p.weaponClass), p.powerLevel, p.thrusterLevel, p.capacitorLevel, p.credits);
    for (const Drone& d : p.drones) line(o, "drone", d.offsetX, d.offsetY, d.angle);
    for (const Star& s : w.stars)
        line(o, "star", s.x, s.y, s.speed, s.size, s.layer, s.colour.r, s.colour.g, s.colour.b);
    for (const Bullet& b : w.bullets)
        line(o, "bullet", b.x, b.y, b.w, b.h, b.vx, b.vy, b.damage, b.active, b.hostile, b.kind, b.rehitTimer);
    for (const Enemy& e : w.enemies)
        line(o, "enemy", e.x, e.y, e.w, e.h, e.hp, e.type, e.alive, e.swayTime, e.vx, e.vy, e.swayPhase);
    for (const Boss& b : w.bosses)
        line(o, "boss", b.x, b.y, b.w, b.h, b.hp, b.maxHp, b.stage, b.alive, b.fireTimer, b.age);
    for (const PowerUp& u : w.powerUps)
        line(o, "power-up", u.x, u.y, u.w, u.h, u.vy, static_cast<int>(u.kind), u.active);
    for (const Particle& s : w.particles)
        line(o, "particle", s.x, s.y, s.vx, s.vy, s.life, s.maxLife, s.size, s.colour.r, s.colour.g, s.colour.b);
    for (const FloatingText& t : w.texts)
        line(o, ("floating text " + std::string(t.text.view())).c_str(), t.x, t.y, t.vy, t.life, t.colour.r, t.colour.g,
             t.colour.b);
    return o.str();
}

// The game of the fixture just lost to a hostile shot; the fatal hit's
// invulnerability is not yet spent.
World lostToAShot() {
    World w = deepIntoAGame(GameState::GameOver);
    w.player.lives = 0;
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
    updateGameOver(w, keys({Key::C}));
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
    w.rng = Rng::seeded(99);
    expected.rng = w.rng;
    spawnFormation(3, expected.enemies, expected.rng);

    updateGameOver(w, keys({Key::C}));
    EXPECT_EQ(dump(w), dump(expected));
    EXPECT_EQ(w.rng.next(), expected.rng.next());  // no draw beyond the formation's
}

// Lost in a boss fight: the fight goes on with the boss as it was.
TEST(Continue, AfterABossFightResumesTheFight) {
    World w = lostToAShot();
    w.lostIn = GameState::BossFight;
    w.wave = 5;
    for (Enemy& e : w.enemies) e.alive = false;  // the wave before the boss, all shot down
    w.bosses = {Boss{312, 80, 180, 110, 640, 1800, 2, true, 0.3f, 12.5f}};
    const World expected = continuedAs(w, GameState::BossFight);
    updateGameOver(w, keys({Key::C}));
    EXPECT_EQ(dump(w), dump(expected));
}

struct Resumption {
    const char* name;
    GameState lostIn;
    std::vector<Enemy> enemies;
    std::vector<Boss> bosses;
    bool rebuilt;
};

Enemy enemy(float y, bool alive) { return Enemy{300, y, 36, 26, 1, 1, alive, 2, 40, 20, 3}; }
Boss boss(bool alive) {
    Boss b = bossWith(900);
    b.alive = alive;
    b.age = 4;
    return b;
}

// The continue goes back to where the game was lost: play, the fight, or the shop
// of a boss destroyed in the frame that lost the last life.
const Resumption kResumptions[] = {
    {"FormationHigh", GameState::Playing, {enemy(300, true)}, {}, false},
    {"JustAboveTheLine", GameState::Playing, {enemy(749.9f, true)}, {}, false},
    {"OnTheLine", GameState::Playing, {enemy(300, true), enemy(750, true)}, {}, true},
    {"DeadBelowTheLine", GameState::Playing, {enemy(800, false), enemy(300, true)}, {}, false},
    {"DeadFormationAboveTheLine", GameState::Playing, {enemy(100, false)}, {}, false},
    {"LivingBoss", GameState::BossFight, {enemy(100, false)}, {boss(true)}, false},
    {"DeadBossStillListed", GameState::Playing, {enemy(100, false)}, {boss(false)}, false},
    {"LivingBossAmongDead", GameState::BossFight, {}, {boss(false), boss(true)}, false},
    {"ShopTheKillEarned", GameState::Armory, {enemy(50, true), enemy(100, true)}, {}, false},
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
    w.lostIn = c.lostIn;
    w.enemies = c.enemies;
    w.bosses = c.bosses;
    updateGameOver(w, keys({Key::C}));
    EXPECT_EQ(w.state, c.lostIn);
    std::vector<Enemy> rebuilt;
    Rng any;
    spawnFormation(w.wave, rebuilt, any);
    EXPECT_EQ(heights(w.enemies), heights(c.rebuilt ? rebuilt : c.enemies));
    EXPECT_EQ(w.bosses.size(), c.bosses.size());
}

INSTANTIATE_TEST_SUITE_P(Armory, Continues, ::testing::ValuesIn(kResumptions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Continue, NeedsAFreshPressOfCAnd500Credits) {
    World w = lostToAShot();
    const std::string before = dump(w);
    updateGameOver(w, keys({}, {Key::C}));
    w.player.credits = 499;
    updateGameOver(w, keys({Key::C}));
    w.player.credits = 750;
    EXPECT_EQ(dump(w), before);
}

// The game-over screen quotes what the continue charges.
TEST(Continue, CostsWhatTheGameOverScreenQuotes) {
    World shown = lostToAShot();
    const int price = quotedPrice(lineStarting(screenLines(shown), "[C] CONTINUE"));
    ASSERT_GT(price, 0);
    World w = lostToAShot();
    w.player.credits = price - 1;
    EXPECT_FALSE(buyContinue(w, keys({Key::C})));
    w.player.credits = price;
    EXPECT_TRUE(buyContinue(w, keys({Key::C})));
    EXPECT_EQ(w.player.credits, 0);
}

}  // namespace
