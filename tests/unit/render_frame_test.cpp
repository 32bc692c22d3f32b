// The whole render pass: its five steps by state, and what shakes and what does not.
#include <gtest/gtest.h>

#include "core/world.h"
#include "render/backdrop.h"
#include "render/render.h"
#include "render/screens.h"
#include "render/world_draw.h"
#include "render_test_support.h"
#include "sim/flow.h"

namespace {

// A world with something in every list, so a missing or misplaced step shows.
World busyWorld(GameState s) {
    World w = makeWorld();
    w.state = s;
    w.particles.push_back({40, 50, 10, 10, 0.25f, 0.5f, 2.5f, {255, 120, 180}});
    w.enemies.push_back({90, 100, 40, 30, 10, 3, true, 0, 40, 20, 0});
    w.bosses.push_back({200, 60, 300, 120, 1500, 3000, 1, true, 0, 0});
    w.texts.push_back({"+200", 120.5f, 300.25f, -40, 0.2f, {255, 255, 0}});
    return w;
}

DrawList frameList(const World& w, float sx, float sy) {
    DrawList list;
    renderFrame(list, w, sx, sy);
    return list;
}

std::vector<Cmd> frameOf(const World& w, float sx, float sy) { return commandsOf(frameList(w, sx, sy)); }

void append(std::vector<Cmd>& to, const DrawList& list) {
    const std::vector<Cmd> cmds = commandsOf(list);
    to.insert(to.end(), cmds.begin(), cmds.end());
}

// The steps one by one: backdrop, sparks, screen or play field, panel.
std::vector<Cmd> stepByStep(const World& w, bool playField, float sx, float sy) {
    std::vector<Cmd> out;
    DrawList step;
    drawBackdrop(step, w, sx, sy);
    append(out, step);
    step.clear();
    drawParticles(step, w, sx, sy);
    append(out, step);
    step.clear();
    if (playField) {
        drawWorld(step, w, sx, sy);
    } else {
        drawScreen(step, w);
    }
    append(out, step);
    step.clear();
    drawStatusPanel(step, w);
    append(out, step);
    return out;
}

TEST(RenderFrame, FiveStepsWithTheScreenOrThePlayFieldByState) {
    const struct {
        GameState state;
        bool playField;
    } cases[] = {{GameState::Title, false},    {GameState::HighScores, false}, {GameState::Armory, false},
                 {GameState::GameOver, false}, {GameState::Playing, true},     {GameState::BossFight, true}};
    for (const auto& c : cases) {
        const World w = busyWorld(c.state);
        EXPECT_EQ(frameOf(w, 5, -6), stepByStep(w, c.playField, 5, -6)) << "state " << static_cast<int>(c.state);
    }
}

TEST(RenderFrame, ReusedListHoldsOnlyTheNewFrame) {
    const World w = busyWorld(GameState::Playing);
    DrawList list;
    renderFrame(list, w, 0, 0);
    renderFrame(list, w, 0, 0);
    EXPECT_EQ(commandsOf(list), frameOf(w, 0, 0));
}

// Only what lies left of the divider and moves with the field may shake.
TEST(RenderFrame, DividerBossBarScreensAndPanelStayStillUnderShake) {
    for (GameState s : {GameState::BossFight, GameState::Title, GameState::Armory}) {
        const World w = busyWorld(s);
        const std::vector<Cmd> still = paintedOf(frameList(w, 0, 0));
        const std::vector<Cmd> shaken = paintedOf(frameList(w, 5, -6));
        ASSERT_EQ(still.size(), shaken.size());
        for (std::size_t i = 0; i < still.size(); ++i) {
            const Rect& r = still[i].rect;
            const bool fixed = still[i].op == DrawOp::Text ? still[i].text != "+200"
                                                           : r == Rect{700, 0, 3, 900} || (r.x == 50 && r.y == 30);
            if (fixed) {
                EXPECT_EQ(shaken[i], still[i]) << "entry " << i;
            } else {
                EXPECT_NE(shaken[i].rect, still[i].rect) << "entry " << i;
            }
        }
    }
}

}  // namespace
