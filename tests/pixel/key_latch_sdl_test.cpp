// Key presses through the real SDL: a key that went down and up again before the
// frame read the keyboard is in no snapshot, but its event still presses it; events
// SDL's main callbacks took out of the queue count as if they were still in it.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/sdl_shim.h"

namespace {

// Queues made-up SDL key events and checks which of them the platform's input poll counts as a
// press. keyEvent hides the two SDL versions' event layouts; each case pushes its events, polls
// once to look for the press, then polls again to see it gone. One Input serves every case, so a
// press left over would spoil the next one.
SDL_Event keyEvent(Key k, bool down, bool repeat) {
    SDL_Event e{};
    const auto code = static_cast<SDL_Scancode>(k);
#if QUORIX_SDL_MAJOR == 3
    e.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
    e.key.scancode = code;
    e.key.down = down;
    e.key.repeat = repeat;
#else
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
#endif
    return e;
}

SDL_Event windowEvent(bool shown) {
    SDL_Event e{};
#if QUORIX_SDL_MAJOR == 3
    e.type = shown ? SDL_EVENT_WINDOW_SHOWN : SDL_EVENT_WINDOW_HIDDEN;
#else
    e.type = SDL_WINDOWEVENT;
    e.window.event = shown ? SDL_WINDOWEVENT_SHOWN : SDL_WINDOWEVENT_HIDDEN;
#endif
    return e;
}

struct KeyEvent {
    bool down, repeat;
};

TEST(KeyLatchThroughSdl, ADownEventPressesItsKeyOnceAndARepeatDoesNot) {
    Platform platform;
    ASSERT_TRUE(platform.open("Quorix Release - SDL3", 950, 900));
    const struct {
        const char* what;
        std::vector<KeyEvent> events;
        bool pressed;
    } cases[] = {
        {"tapped between two frames", {{true, false}, {false, false}}, true},
        {"tapped twice", {{true, false}, {false, false}, {true, false}, {false, false}}, true},
        {"only repeats of a key already down", {{true, true}, {true, true}, {false, false}}, false},
        {"let go", {{false, false}}, false},
    };
    Input in;
    for (const auto& c : cases) {
        in.advance();
        for (const KeyEvent& k : c.events) {
            SDL_Event e = keyEvent(Key::B, k.down, k.repeat);
            // SDL 2 returns 1 for queued, 0 for filtered and a negative number on error, SDL 3 a
            // bool, so above zero means queued in both.
            ASSERT_TRUE(SDL_PushEvent(&e) > 0) << SDL_GetError();
        }
        platform.pollInput(in);
        EXPECT_EQ(in.pressed(Key::B), c.pressed) << c.what;
        // Pushing an event leaves SDL's own keyboard state alone, so the press above can only come
        // from the queue.
        EXPECT_FALSE(in.held(Key::B)) << c.what << ": the keyboard never had it down";
        EXPECT_FALSE(in.pressed(Key::C)) << c.what;
        in.advance();
        platform.pollInput(in);
        EXPECT_FALSE(in.pressed(Key::B)) << c.what << ": the next frame";
    }
}

// Handed over, the key goes down and the window hides; still queued, the window shows
// again. Read in that order, the key is pressed and the last change seen is shown.
TEST(KeyLatchThroughSdl, EventsHandedOverAreReadBeforeTheQueueAndEndAWait) {
    Platform platform;
    ASSERT_TRUE(platform.open("Quorix Release - SDL3", 950, 900));
    Input in;
    platform.pollInput(in);  // whatever opening the window queued
    in.advance();
    platform.takeEvent(keyEvent(Key::B, true, false));
    platform.takeEvent(windowEvent(false));
    // The queue is empty, so a wait that did not count the handed events would never end.
    platform.waitForEvents(false);
    SDL_Event shown = windowEvent(true);
    ASSERT_TRUE(SDL_PushEvent(&shown) > 0) << SDL_GetError();
    WindowEvents ev;
    platform.pollInput(in, ev);
    EXPECT_TRUE(in.pressed(Key::B));
    EXPECT_EQ(ev.visibility, Visibility::Shown);
    // Read once: the next pass sees neither the key's press nor the window's change.
    in.advance();
    WindowEvents next;
    platform.pollInput(in, next);
    EXPECT_FALSE(in.pressed(Key::B));
    EXPECT_EQ(next.visibility, Visibility::Unchanged);
}

}  // namespace
