// The whole render pass: its five steps by state, and what shakes and what does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/states.h"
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
    renderFrame(list, w, {}, sx, sy, stateRow(w.state).screen);
    return list;
}

std::vector<Cmd> frameOf(const World& w, float sx, float sy) { return commandsOf(frameList(w, sx, sy)); }

void append(std::vector<Cmd>& to, const DrawList& list) {
    const std::vector<Cmd> cmds = commandsOf(list);
    to.insert(to.end(), cmds.begin(), cmds.end());
}

// The steps one by one: backdrop, particles, the state's screen, panel.
std::vector<Cmd> stepByStep(const World& w, float sx, float sy) {
    std::vector<Cmd> out;
    DrawList step;
    drawBackdrop(step, w, sx, sy);
    append(out, step);
    step.clear();
    drawParticles(step, w, sx, sy);
    append(out, step);
    step.clear();
    stateRow(w.state).screen(step, w, {}, sx, sy);
    append(out, step);
    step.clear();
    drawStatusPanel(step, w);
    append(out, step);
    return out;
}

std::vector<std::string> textsOf(const std::vector<Cmd>& cmds) {
    std::vector<std::string> out;
    for (const Cmd& c : cmds) {
        if (c.op == DrawOp::Text) out.push_back(c.text);
    }
    return out;
}

// Every state's frame is the four steps around its own screen: each menu its
// heading, the two play states the field with its floating texts and no menu.
TEST(RenderFrame, FourStepsAroundEachStatesScreen) {
    const struct {
        GameState state;
        const char* shows;
    } cases[] = {
        {GameState::Title, "ZORVAK: MASTER RELEASE"},
        {GameState::HighScores, "HIGH SCORES"},
        {GameState::Armory, "--- INTERMISSION ARMORY ---"},
        {GameState::GameOver, "GAME OVER"},
        {GameState::Playing, "+200"},
        {GameState::BossFight, "+200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        const World w = busyWorld(c.state);
        const std::vector<Cmd> frame = frameOf(w, 5, -6);
        EXPECT_EQ(frame, stepByStep(w, 5, -6));
        const std::vector<std::string> texts = textsOf(frame);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), c.shows), 1);
        for (const auto& other : cases) {
            if (std::string(other.shows) == c.shows) continue;
            EXPECT_EQ(std::count(texts.begin(), texts.end(), other.shows), 0) << other.shows;
        }
    }
}

TEST(RenderFrame, ReusedListHoldsOnlyTheNewFrame) {
    const World w = busyWorld(GameState::Playing);
    DrawList list;
    renderFrame(list, w, {}, 0, 0, stateRow(w.state).screen);
    renderFrame(list, w, {}, 0, 0, stateRow(w.state).screen);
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

// Everything of the field at once, along and past the right wall, under shakes
// either way: between the sky and the panel nothing reaches past x 700, while the
// star by the divider, being the sky, is drawn whole over it.
TEST(RenderFrame, NothingOfTheFieldLiesPastTheDivider) {
    World w = makeWorld();
    w.player.x = 632;
    w.player.hasShield = true;
    w.player.drones = {{46, 12, 0}, {60, -20, 0}};
    w.stars = {{699, 10, 135, 3, 3, {100, 180, 255}}};
    w.particles.push_back({697, 50, 0, 0, 0.5f, 0.5f, 5, {255, 120, 180}});
    w.bullets.push_back({698, 300, 4, 12, 0, -600, 1, false, false, 0});
    w.bullets.push_back({748, 400, 8, 8, 90, 90, 1, true, false, 0});
    w.powerUps.push_back({690, 500, 16, 16, 100, PowerUpKind::ExtraBomb, false});
    w.enemies.push_back({644, 100, 36, 30, 10, 3, true, 0, 40, 20, 0});
    w.bosses.push_back({500, 60, 220, 120, 1500, 3000, 1, true, 0, 0});
    w.texts.push_back({"+1000", 680, 200, -40, 1, {255, 255, 0}});
    DrawList panel;
    drawStatusPanel(panel, w);
    for (GameState s : {GameState::Playing, GameState::BossFight}) {
        w.state = s;
        for (float shake : {0.0f, 9.0f, -9.0f}) {
            DrawList sky;
            drawBackdrop(sky, w, shake, shake);
            const DrawList list = frameList(w, shake, shake);
            const std::vector<DrawCmd>& cmds = list.commands();
            ASSERT_GT(cmds.size(), sky.commands().size() + panel.commands().size());
            const DrawCmd& star = cmds[sky.commands().size() - 1];
            EXPECT_EQ(star.rect, sky.commands().back().rect) << "shake " << shake;
            EXPECT_TRUE(star.rect.w == 3 && star.rect.h == 3) << "the star is whole, shake " << shake;
            for (std::size_t i = sky.commands().size(); i + panel.commands().size() < cmds.size(); ++i) {
                const DrawCmd& c = cmds[i];
                float right = c.rect.x;
                if (c.op == DrawOp::FillRect) right += c.rect.w;
                if (c.op == DrawOp::Text) right += 8.0f * static_cast<float>(c.textSize);
                EXPECT_LE(right, 700) << "command " << i << " shake " << shake << " state " << static_cast<int>(s);
            }
        }
    }
}

// With sound off the game says so, in the panel in play and in a corner on the menus;
// with sound on, or with the default view, the frame is the rules' own.
TEST(RenderFrame, SoundOffIsSaidInThePanelInPlayAndInACornerElsewhere) {
    struct Case {
        GameState state;
        float x, y;
    };
    for (const Case c : {Case{GameState::Playing, 725, 640}, Case{GameState::BossFight, 725, 640},
                         Case{GameState::Title, 10, 882}, Case{GameState::GameOver, 10, 882}}) {
        const World w = busyWorld(c.state);
        DrawList on;
        renderFrame(on, w, {}, 3, -2, stateRow(w.state).screen, View{});
        EXPECT_EQ(commandsOf(on), frameOf(w, 3, -2));
        DrawList off;
        renderFrame(off, w, {}, 3, -2, stateRow(w.state).screen, View{PaletteChoice::Rules, HitBlink::Hide, true});
        std::vector<Cmd> want = frameOf(w, 3, -2);
        want.push_back(setColourCmd(255, 180, 100));
        want.push_back(textCmd(c.x, c.y, "SOUND OFF"));
        EXPECT_EQ(commandsOf(off), want) << static_cast<int>(c.state);
    }
}

}  // namespace
