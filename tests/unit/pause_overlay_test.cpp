// The words over a paused game's frozen picture.
#include "render/pause_overlay.h"

#include <gtest/gtest.h>

#include "app/states.h"
#include "core/world.h"
#include "render/render.h"
#include "render_test_support.h"
#include "sim/flow.h"

namespace {

TEST(PauseOverlay, FollowsTheFrozenFrameWithTheWordsCentredInThePlayField) {
    World w = makeWorld();
    startNewGame(w);
    DrawList frame;
    renderFrame(frame, w, {}, 0, 0, stateRow(w.state).screen);
    // Taken before the overlay goes into the same list, so the frame's own commands can be told
    // from those added after.
    const std::vector<Cmd> frozen = commandsOf(frame);
    drawPauseOverlay(frame);
    const std::vector<Cmd> all = commandsOf(frame);
    // Fatal on failure, because the iterators below step frozen.size() into all and would run past
    // the end of a shorter list.
    ASSERT_GT(all.size(), frozen.size());
    EXPECT_EQ(std::vector<Cmd>(all.begin(), all.begin() + static_cast<long>(frozen.size())), frozen);

    const std::vector<Cmd> overlay(all.begin() + static_cast<long>(frozen.size()), all.end());
    // The x values centre text 8 wide per character in the 700-wide field: 6 characters give (700
    // - 48) / 2 = 326, 17 give (700 - 136) / 2 = 282.
    const std::vector<Cmd> expected = {
        setColourCmd(0, 0, 0, 200),  fillCmd(0, 400, 700, 90),  // the play field only: the panel stays readable
        setColourCmd(0, 255, 200),   textCmd(326, 425, "PAUSED"),
        setColourCmd(255, 255, 255), textCmd(282, 455, "PRESS P TO RESUME"),
    };
    EXPECT_EQ(overlay, expected);
}

}  // namespace
