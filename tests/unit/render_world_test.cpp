// The play field as a draw list: order, flags, the ship's parts and blink, the boss
// bar, particles, drones and floating texts, under shake and without.
#include <gtest/gtest.h>

#include <numbers>

#include "core/world.h"
#include "render/world_draw.h"
#include "render_test_support.h"

namespace {

constexpr Colour kPowerUp{40, 255, 140, 255};
constexpr Colour kHostileShot{255, 60, 90, 255};
constexpr Colour kShipShot{255, 240, 60, 255};
constexpr Colour kBoss{220, 40, 250, 255};
constexpr Colour kBarBack{80, 80, 80, 255};
constexpr Colour kDrone{100, 200, 255, 255};
constexpr Colour kWing{70, 130, 180, 255};
constexpr Colour kBody{0, 220, 255, 255};
constexpr Colour kCockpit{220, 240, 255, 255};
constexpr Colour kGunTip{255, 255, 100, 255};

Colour flame(std::uint8_t a) { return {255, 140, 40, a}; }

struct WorldDraw : ::testing::Test {
    World w;  // no stars, default player with its two drones
    DrawList list;

    std::vector<Cmd> world(float sx = 0, float sy = 0) {
        list.clear();
        drawWorld(list, w, sx, sy);
        return paintedOf(list);
    }
    std::vector<Cmd> ship(float sx = 0, float sy = 0) {
        list.clear();
        drawShip(list, w, sx, sy);
        return paintedOf(list);
    }
    std::vector<Cmd> particles(float sx = 0, float sy = 0) {
        list.clear();
        drawParticles(list, w, sx, sy);
        return paintedOf(list);
    }
};

// One entry of every kind, dead and spent ones included, under a shake of (5, -6).
TEST_F(WorldDraw, StepsRunInOrderEachShakenExceptTheBossBar) {
    w.powerUps.push_back({10, 20, 16, 16, 100, PowerUpKind::ExtraBomb, false});
    w.bullets.push_back({30, 40, 4, 12, 0, 300, 1, true, true, 0});
    w.bullets.push_back({50, 60, 4, 14, 0, -600, 1, false, false, 0});
    w.enemies.push_back({70, 80, 40, 30, 10, 2, false, 0, 40, 20, 0});
    w.enemies.push_back({90, 100, 40, 30, 10, 3, true, 0, 40, 20, 0});
    w.bosses.push_back({200, 60, 300, 120, 1500, 3000, 1, true, 0, 0});
    w.texts.push_back({"+200", 120.5f, 300.25f, -40, 0.2f, {255, 255, 0}});
    w.player.drones.resize(1);

    const std::vector<Cmd> got = world(5, -6);

    std::vector<Cmd> want = {
        paintedFill(kPowerUp, {15, 14, 16, 16}), paintedFill(kHostileShot, {35, 34, 4, 12}),
        paintedFill(kShipShot, {55, 54, 4, 14}), paintedFill({255, 100, 50, 255}, {95, 94, 40, 30}),
        paintedFill(kBoss, {205, 54, 300, 120}), paintedFill(kBarBack, {50, 30, 600, 16}),
        paintedFill(kBoss, {50, 30, 300, 16}),   paintedFill(kDrone, {326 + 24 - 32 - 4 + 5, 780 + 12 - 6, 8, 8}),
    };
    const std::vector<Cmd> shipPart = ship(5, -6);
    want.insert(want.end(), shipPart.begin(), shipPart.end());
    want.push_back(paintedText({255, 255, 0, 255}, 125.5f, 294.25f, "+200"));
    EXPECT_EQ(got, want);

    list.clear();
    drawWorld(list, w, 5, -6);
    EXPECT_TRUE(everyPaintHasItsOwnColour(list));
}

TEST_F(WorldDraw, EnemyColourByTypeWithUnknownTypesAsTypeOne) {
    const struct {
        int type;
        Colour colour;
    } cases[] = {
        {1, {50, 210, 255, 255}}, {2, {255, 255, 50, 255}}, {3, {255, 100, 50, 255}},  {4, {200, 50, 255, 255}},
        {0, {50, 210, 255, 255}}, {5, {50, 210, 255, 255}}, {-1, {50, 210, 255, 255}},
    };
    w.player.drones.clear();
    w.player.invulnTimer = 0.96f;  // hide the ship so only the enemy remains
    for (const auto& c : cases) {
        w.enemies = {{1, 2, 3, 4, 10, c.type, true, 0, 40, 20, 0}};
        EXPECT_EQ(world(), std::vector<Cmd>{paintedFill(c.colour, {1, 2, 3, 4})}) << "type " << c.type;
    }
}

TEST_F(WorldDraw, BossBarFillFollowsHealthUnclampedAndDeadBossesVanish) {
    const struct {
        float hp;
        bool alive;
        float fillWidth;
    } cases[] = {{3000, true, 600}, {750, true, 150}, {0, true, 0}, {-150, true, -30}, {3000, false, 0}};
    w.player.drones.clear();
    w.player.invulnTimer = 0.96f;
    for (const auto& c : cases) {
        w.bosses = {{200, 60, 300, 120, c.hp, 3000, 1, c.alive, 0, 0}};
        const std::vector<Cmd> want = c.alive ? std::vector<Cmd>{paintedFill(kBoss, {200, 60, 300, 120}),
                                                                 paintedFill(kBarBack, {50, 30, 600, 16}),
                                                                 paintedFill(kBoss, {50, 30, c.fillWidth, 16})}
                                              : std::vector<Cmd>{};
        EXPECT_EQ(world(), want) << "hp " << c.hp << " alive " << c.alive;
    }
}

TEST_F(WorldDraw, DronesSitOnTheShipsCentreLinePlusTheirOffsets) {
    w.player.x = 100;
    w.player.w = 60;
    w.player.drones = {{-32, 12, 0}, {32, 12, 0}, {0, -20, 1}};
    w.player.invulnTimer = 0.96f;
    EXPECT_EQ(world(2, 3), (std::vector<Cmd>{
                               paintedFill(kDrone, {100 + 30 - 32 - 4 + 2, 780 + 12 + 3, 8, 8}),
                               paintedFill(kDrone, {100 + 30 + 32 - 4 + 2, 780 + 12 + 3, 8, 8}),
                               paintedFill(kDrone, {100 + 30 - 4 + 2, 780 - 20 + 3, 8, 8}),
                           }));
    w.player.drones.clear();
    EXPECT_TRUE(world().empty());
}

// A ship of an unusual size shows which parts hang off which edge.
TEST_F(WorldDraw, ShipPartsInOrderWithHaloAndFlameAlpha) {
    w.player.x = 100;
    w.player.y = 500;
    w.player.w = 60;
    w.player.h = 40;
    w.player.hasShield = true;
    w.flamePhase = std::numbers::pi_v<float> / 2;  // flicker at its brightest: 255
    const float sx = -3;
    const float sy = 4;
    const float X = 100 + sx;
    const float Y = 500 + sy;
    EXPECT_EQ(ship(sx, sy), (std::vector<Cmd>{
                                paintedFill({40, 190, 255, 140}, {X - 8, Y - 8, 60 + 16, 40 + 16}),
                                paintedFill(flame(255), {X + 10, Y + 40, 6, 10}),
                                paintedFill(flame(255), {X + 60 - 16, Y + 40, 6, 10}),
                                paintedFill(kWing, {X, Y + 14, 14, 18}),
                                paintedFill(kWing, {X + 60 - 14, Y + 14, 14, 18}),
                                paintedFill(kBody, {X + 18, Y + 4, 12, 40 - 4}),
                                paintedFill(kCockpit, {X + 20, Y + 10, 8, 12}),
                                paintedFill(kGunTip, {X + 6, Y + 6, 3, 10}),
                                paintedFill(kGunTip, {X + 60 - 9, Y + 6, 3, 10}),
                            }));
    list.clear();
    drawShip(list, w, sx, sy);
    EXPECT_TRUE(everyPaintHasItsOwnColour(list));
}

TEST_F(WorldDraw, NoHaloWithoutTheShield) {
    w.player.hasShield = false;
    const std::vector<Cmd> parts = ship();
    ASSERT_EQ(parts.size(), 8u);
    EXPECT_EQ(parts[0].rect, (Rect{326 + 10, 780 + 36, 6, 10}));  // the left flame comes first
}

TEST_F(WorldDraw, FlameAlphaIsTheTruncatedFlicker) {
    const struct {
        float phase;
        std::uint8_t alpha;
    } cases[] = {
        {0, 180}, {std::numbers::pi_v<float> / 2, 255}, {3 * std::numbers::pi_v<float> / 2, 105}, {1, 243}, {-1, 116},
        {4, 123}};
    for (const auto& c : cases) {
        w.flamePhase = c.phase;
        const std::vector<Cmd> parts = ship();
        ASSERT_EQ(parts.size(), 8u);
        EXPECT_EQ(parts[0].colour, flame(c.alpha)) << "phase " << c.phase;
        EXPECT_EQ(parts[1].colour, flame(c.alpha)) << "phase " << c.phase;
    }
}

// The blink hides the ship and its halo, never the drones or the floating texts.
TEST_F(WorldDraw, BlinkShowsTheShipOnEvenTwentiethsOfItsTimer) {
    const struct {
        float invuln;
        bool shown;
    } cases[] = {{1.0f, true}, {0.96f, false}, {0.04f, true}, {0, true}, {-0.5f, true}, {0.55f, false}, {0.5f, true}};
    w.player.hasShield = true;
    w.texts.push_back({"+350", 10, 20, -40, 1, {1, 2, 3}});
    for (const auto& c : cases) {
        w.player.invulnTimer = c.invuln;
        EXPECT_EQ(ship().size(), c.shown ? 9u : 0u) << "invuln " << c.invuln;
        const std::vector<Cmd> all = world();
        EXPECT_EQ(all.size(), (c.shown ? 9u : 0u) + 2 + 1) << "invuln " << c.invuln;
        EXPECT_EQ(all.back(), paintedText({1, 2, 3, 255}, 10, 20, "+350"));
    }
}

// Asked for, the blink's hidden frames show the ship and its halo at a third of their
// alpha; its shown frames are the rules' own.
TEST_F(WorldDraw, ADimmedBlinkShowsTheShipFaintInItsHiddenFrames) {
    w.player.hasShield = true;
    w.player.invulnTimer = 0.96f;  // hidden
    list.clear();
    drawShipViewed(list, w, 0, 0, HitBlink::Dim);
    const std::vector<Cmd> dim = paintedOf(list);
    w.player.invulnTimer = 0;
    const std::vector<Cmd> full = ship();
    ASSERT_EQ(dim.size(), 9u);
    ASSERT_EQ(full.size(), 9u);
    for (std::size_t i = 0; i < dim.size(); ++i) {
        EXPECT_EQ(dim[i].rect, full[i].rect);
        Colour c = full[i].colour;
        c.a = static_cast<std::uint8_t>(c.a / 3);
        EXPECT_EQ(dim[i].colour, c) << i;
    }
    w.player.invulnTimer = 1.0f;  // a shown frame: the rules' picture
    list.clear();
    drawShipViewed(list, w, 0, 0, HitBlink::Dim);
    EXPECT_EQ(paintedOf(list), ship());
}

// The colour-blind palette repaints what moves in the field and nothing else: same
// rectangles in the same order, each of the rules' colours for its counterpart.
TEST_F(WorldDraw, TheColourBlindPaletteRepaintsTheFieldOnly) {
    w.powerUps.push_back({10, 20, 16, 16, 100, PowerUpKind::ExtraBomb, false});
    w.bullets.push_back({30, 40, 4, 12, 0, 300, 1, true, true, 0});
    w.bullets.push_back({50, 60, 4, 14, 0, -600, 1, false, false, 0});
    for (int type = 1; type <= 4; ++type) {
        w.enemies.push_back({70.0f + 50 * static_cast<float>(type), 80, 40, 30, 10, type, true, 0, 40, 20, 0});
    }
    w.bosses.push_back({200, 60, 300, 120, 1500, 3000, 1, true, 0, 0});
    const std::vector<Cmd> rules = world();
    list.clear();
    drawWorldViewed(list, w, 0, 0, {PaletteChoice::ColourSafe, HitBlink::Hide, false});
    const std::vector<Cmd> safe = paintedOf(list);
    ASSERT_EQ(safe.size(), rules.size());
    const FieldPalette& from = kRulesPalette;
    const FieldPalette& to = kColourSafePalette;
    const std::pair<Colour, Colour> swaps[] = {
        {from.powerUp, to.powerUp},       {from.hostileShot, to.hostileShot},
        {from.shipShot, to.shipShot},     {from.boss, to.boss},
        {from.drone, to.drone},           {from.enemies[0], to.enemies[0]},
        {from.enemies[1], to.enemies[1]}, {from.enemies[2], to.enemies[2]},
        {from.enemies[3], to.enemies[3]},
    };
    for (std::size_t i = 0; i < safe.size(); ++i) {
        EXPECT_EQ(safe[i].rect, rules[i].rect) << i;
        Colour want = rules[i].colour;
        for (const auto& [a, b] : swaps) {
            if (rules[i].colour == a) want = b;
        }
        EXPECT_EQ(safe[i].colour, want) << i;
    }
    EXPECT_EQ(safe[0].colour, to.powerUp);
}

// The field's picture ends at the divider (x 700): a rectangle crossing it is cut
// there, one past it is left out with its colour, whatever the shake.
TEST_F(WorldDraw, ShotsAreCutAtTheDividerAndLeftOutPastIt) {
    const struct {
        float x, shakeX;
        bool drawn;
        Rect rect;  // when drawn
    } cases[] = {
        {690, 0, true, {690, 300, 4, 12}},  // inside
        {696, 0, true, {696, 300, 4, 12}},  // ends on the divider
        {698.5f, 0, true, {698.5f, 300, 1.5f, 12}},
        {694, 5, true, {699, 300, 1, 12}},   // the shake carries it across
        {703, -5, true, {698, 300, 2, 12}},  // and back into the field
        {700, 0, false, {}},                 // starts on the divider
        {748, 0, false, {}},                 // a boss ring shot gone sideways
        {807, 0, false, {}},                 // a fanned shot, long past
    };
    w.player.drones.clear();
    w.player.invulnTimer = 0.96f;  // hide the ship so only the shot remains
    for (const auto& c : cases) {
        w.bullets = {{c.x, 300, 4, 12, 0, -600, 1, false, false, 0}};
        const std::vector<Cmd> want = c.drawn ? std::vector<Cmd>{paintedFill(kShipShot, c.rect)} : std::vector<Cmd>{};
        EXPECT_EQ(world(c.shakeX, 0), want) << "x " << c.x << " shake " << c.shakeX;
        EXPECT_EQ(list.commands().size(), want.size() * 2) << "x " << c.x;  // no colour change left behind
    }
}

// With the ship at the right wall its outer drone orbits across the divider.
TEST_F(WorldDraw, DronesAndParticlesAreCutAtTheDivider) {
    w.player.x = 632;  // the right wall: 700 - 20 - 48
    w.player.invulnTimer = 0.96f;
    w.player.drones = {{-32, 12, 0}, {46, 12, 0}, {70, -8, 0}};
    EXPECT_EQ(world(), (std::vector<Cmd>{
                           paintedFill(kDrone, {632 + 24 - 32 - 4, 780 + 12, 8, 8}),
                           paintedFill(kDrone, {632 + 24 + 46 - 4, 780 + 12, 2, 8}),
                       }));
    w.particles = {{697, 50, 0, 0, 0.5f, 0.5f, 5, {255, 120, 180}}, {710, 60, 0, 0, 0.5f, 0.5f, 5, {255, 120, 180}}};
    EXPECT_EQ(particles(), (std::vector<Cmd>{paintedFill({255, 120, 180, 255}, {697, 50, 3, 5})}));
    EXPECT_EQ(particles(-12, 0), (std::vector<Cmd>{paintedFill({255, 120, 180, 255}, {685, 50, 5, 5}),
                                                   paintedFill({255, 120, 180, 255}, {698, 60, 2, 5})}));
}

// A floating text near the wall is moved left until its last glyph ends at the divider.
TEST_F(WorldDraw, FloatingTextsArePlacedInsideTheField) {
    const struct {
        float x, shakeX;
        const char* text;
        float drawnX;
    } cases[] = {
        {600.5f, 0, "+1000", 600.5f},  // 40 px wide, ends at 640.5
        {660, 0, "+1000", 660},        // ends on the divider
        {672.25f, 0, "+1000", 660},    // would end at 712
        {655, 8, "+1000", 660},        // shaken across
        {690, 0, "COMBO X12", 628},    // 72 px wide
        {820, -6, "+200", 668},
    };
    w.player.drones.clear();
    w.player.invulnTimer = 0.96f;
    for (const auto& c : cases) {
        w.texts = {{c.text, c.x, 300, -40, 1, {255, 255, 0}}};
        EXPECT_EQ(world(c.shakeX, 2), (std::vector<Cmd>{paintedText({255, 255, 0, 255}, c.drawnX, 302, c.text)}))
            << c.text << " at " << c.x;
    }
}

TEST_F(WorldDraw, ParticleAlphaIsTheTruncatedShareOfLifeLeft) {
    const struct {
        float life;
        std::uint8_t alpha;
    } cases[] = {{0.5f, 255}, {0.25f, 127}, {0.125f, 63}, {-0.1f, 0}};  // an overaged particle stays dark
    for (const auto& c : cases) {
        w.particles = {{40, 50, 10, 10, c.life, 0.5f, 2.5f, {255, 120, 180}}};
        EXPECT_EQ(particles(5, -6), std::vector<Cmd>{paintedFill({255, 120, 180, c.alpha}, {45, 44, 2.5f, 2.5f})})
            << "life " << c.life;
    }
}

TEST_F(WorldDraw, ParticlesInListOrderEachWithItsOwnColourChange) {
    w.particles = {{1, 2, 0, 0, 0.3f, 0.3f, 2, {255, 180, 50}}, {1, 2, 0, 0, 0.3f, 0.3f, 2, {255, 180, 50}}};
    EXPECT_EQ(particles().size(), 2u);
    EXPECT_TRUE(everyPaintHasItsOwnColour(list));
    EXPECT_EQ(list.commands().size(), 4u);
}

}  // namespace
