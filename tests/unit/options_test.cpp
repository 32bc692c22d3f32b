// The options screen as a player uses it, pass by pass: opened from the title only,
// Escape leaves it without quitting, its keys never reach the rules, and what closed it
// stays out of the rules until it is let go.
#include <gtest/gtest.h>

#include "app/frame.h"
#include "app/options.h"
#include "render/drawlist.h"

namespace {

// A player at the keyboard: each pass the held keys (as the media layer reads them)
// go through the options screen, then, like the loop, into a whole frame.
struct Player {
    OptionsMenu menu;
    Settings settings;
    World world;
    FrameClock clock{0};
    Shake shake;
    Input in;
    std::uint64_t ticks = 0;
    bool fullscreen = false;
    OptionsChange last;
    bool running = true;

    void pass(std::initializer_list<Key> held) {
        in.advance();
        in.now = {};
        for (Key k : held) in.now[static_cast<std::size_t>(k)] = true;
        last = menu.takeKeys(in, world.state, false, settings, fullscreen);
        if (last.toggleFullscreen) fullscreen = !fullscreen;
        ticks += 16;
        running = runFrame(world, clock, ticks, in, shake);
    }
    // A key pressed for one pass, then let go.
    void tap(Key k) {
        pass({k});
        pass({});
    }
    std::string screenText() {
        DrawList list;
        menu.drawPage(list, settings, fullscreen);
        std::string all;
        for (const DrawCmd& c : list.commands()) {
            if (c.op == DrawOp::Text) all += std::string(list.textView(c)) + "\n";
        }
        return all;
    }
};

TEST(Options, OpenOnlyFromTheTitleAndEscapeThereNeverQuits) {
    Player p;
    p.tap(Key::O);
    ASSERT_TRUE(p.menu.isOpen());
    EXPECT_NE(p.screenText().find("--- OPTIONS ---"), std::string::npos);
    p.pass({Key::Escape});
    EXPECT_TRUE(p.running);  // the Escape that left the screen is not a quit
    EXPECT_FALSE(p.menu.isOpen());
    p.pass({Key::Escape});  // still held: kept from the rules until let go
    EXPECT_TRUE(p.running);
    p.pass({});
    p.pass({Key::Escape});  // a fresh press on the title quits, as ever
    EXPECT_FALSE(p.running);

    Player inPlay;
    inPlay.world.state = GameState::Playing;
    inPlay.tap(Key::O);
    EXPECT_FALSE(inPlay.menu.isOpen());
}

TEST(Options, ItsKeysNeverReachTheTitleNorDoesTheReturnThatLeaves) {
    Player p;
    p.tap(Key::O);
    for (int i = 0; i < 8; ++i) p.tap(Key::Down);  // to BACK
    p.tap(Key::Space);                             // the pad's A on a row: nothing starts
    ASSERT_FALSE(p.menu.isOpen());                 // BACK took it
    p.tap(Key::H);                                 // an untouched title still answers
    EXPECT_EQ(p.world.state, GameState::HighScores);

    Player q;
    q.tap(Key::O);
    q.pass({Key::Up});  // wraps to BACK
    q.pass({Key::Return});
    EXPECT_FALSE(q.menu.isOpen());
    q.pass({Key::Return});  // the Return that chose BACK, still held: no game starts
    q.pass({});
    EXPECT_EQ(q.world.state, GameState::Title);
}

TEST(Options, RowsChangeTheirSettingsAndSayTheyChanged) {
    Player p;
    p.tap(Key::O);
    p.pass({Key::Right});  // music is full already
    EXPECT_FALSE(p.last.settings);
    p.pass({});
    for (int i = 0; i < 3; ++i) p.tap(Key::Left);
    EXPECT_EQ(p.settings.musicVolume, 7);
    p.tap(Key::Down);
    p.tap(Key::Down);
    p.pass({Key::Return});
    EXPECT_TRUE(p.last.settings);
    EXPECT_EQ(p.settings.shake, ShakeLevel::Third);
    p.pass({});
    p.tap(Key::Down);
    p.tap(Key::Down);
    p.tap(Key::Right);
    EXPECT_EQ(p.settings.palette, PaletteChoice::ColourSafe);
    EXPECT_NE(p.screenText().find("COLOUR-BLIND SAFE"), std::string::npos);
    p.tap(Key::Down);
    p.tap(Key::Down);
    p.pass({Key::Right});
    EXPECT_TRUE(p.last.toggleFullscreen);
    EXPECT_TRUE(p.settings.fullscreen);
    EXPECT_EQ(p.world.state, GameState::Title);  // the menu's Returns and Spaces started nothing
}

TEST(Options, ControlsRebindRefuseAConflictAndReset) {
    Player p;
    p.tap(Key::O);
    p.tap(Key::Up);
    p.tap(Key::Up);      // CONTROLS
    p.tap(Key::Return);  // the controls page, LEFT chosen
    p.tap(Key::Down);
    p.tap(Key::Down);  // FIRE
    p.tap(Key::Return);
    EXPECT_NE(p.screenText().find("PRESS A KEY FOR FIRE"), std::string::npos);
    p.pass({Key::M});  // the game's mute key: refused, and it mutes nothing either
    EXPECT_FALSE(p.in.held(Key::M) || p.in.pressed(Key::M));
    p.pass({});
    EXPECT_NE(p.screenText().find("M IS KEPT BY THE GAME"), std::string::npos);
    p.tap(Key::Return);
    p.tap(Key::B);  // BOMB's
    EXPECT_NE(p.screenText().find("B IS ALREADY ON BOMB"), std::string::npos);
    EXPECT_EQ(p.settings.keys, defaultBindings());
    p.tap(Key::Return);
    p.pass({static_cast<Key>(9)});  // F
    EXPECT_TRUE(p.last.settings);
    p.pass({});
    EXPECT_EQ(p.settings.keys.keys[static_cast<std::size_t>(Action::Fire)], (ActionKeys{9, 0}));
    p.tap(Key::Return);
    p.pass({static_cast<Key>(9)});  // F again: nothing changes, nothing to keep
    EXPECT_FALSE(p.last.settings);
    p.pass({});
    p.tap(Key::Return);
    p.tap(Key::Escape);  // gives up: FIRE keeps F
    EXPECT_TRUE(p.menu.isOpen());
    EXPECT_EQ(p.settings.keys.keys[static_cast<std::size_t>(Action::Fire)], (ActionKeys{9, 0}));
    for (int i = 0; i < 4; ++i) p.tap(Key::Up);  // RESET, from FIRE: up wraps past LEFT to BACK
    p.tap(Key::Return);
    EXPECT_EQ(p.settings.keys, defaultBindings());
    p.tap(Key::Escape);
    p.tap(Key::Escape);
    EXPECT_FALSE(p.menu.isOpen());
    EXPECT_TRUE(p.running);
}

}  // namespace
