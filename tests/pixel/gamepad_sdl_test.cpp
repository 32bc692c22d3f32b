// Gamepads through the real SDL: a virtual pad, plugged in while the game runs,
// presses the keys its buttons stand for, and the game reacts as to the keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/loop.h"
#include "core/gamepad.h"
#include "platform/platform.h"
#include "platform/sdl_shim.h"
#include "sim/flow.h"

namespace {

// A virtual pad in SDL's standard layout: button i is PadButton i's SDL button.
class VirtualPad {
public:
    bool plugIn() {
#if QUORIX_SDL_MAJOR == 3
        SDL_VirtualJoystickDesc desc;
        SDL_INIT_INTERFACE(&desc);
        desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
        desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
        desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
        id_ = SDL_AttachVirtualJoystick(&desc);
        joystick_ = id_ ? SDL_OpenJoystick(id_) : nullptr;
#else
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        joystick_ = index_ >= 0 ? SDL_JoystickOpen(index_) : nullptr;
#endif
        return joystick_ != nullptr;
    }
    void unplug() {
#if QUORIX_SDL_MAJOR == 3
        SDL_CloseJoystick(joystick_);
        SDL_DetachVirtualJoystick(id_);
#else
        SDL_JoystickClose(joystick_);
        SDL_JoystickDetachVirtual(index_);
#endif
        joystick_ = nullptr;
    }
    void button(PadButton b, bool down) {
        const int code = static_cast<int>(sdl::kPadButtons[static_cast<std::size_t>(b)]);
#if QUORIX_SDL_MAJOR == 3
        SDL_SetJoystickVirtualButton(joystick_, code, down);
#else
        SDL_JoystickSetVirtualButton(joystick_, code, down ? 1 : 0);
#endif
    }
    void leftX(std::int16_t v) { axis(0, v); }  // the first axis of the standard layout in both versions
#if QUORIX_SDL_MAJOR == 3
    void trigger(bool left, std::int16_t v) {
        axis(left ? SDL_GAMEPAD_AXIS_LEFT_TRIGGER : SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, v);
    }
#else
    void trigger(bool left, std::int16_t v) {
        axis(left ? SDL_CONTROLLER_AXIS_TRIGGERLEFT : SDL_CONTROLLER_AXIS_TRIGGERRIGHT, v);
    }
#endif

private:
    void axis(int a, std::int16_t v) {
#if QUORIX_SDL_MAJOR == 3
        SDL_SetJoystickVirtualAxis(joystick_, a, v);
#else
        SDL_JoystickSetVirtualAxis(joystick_, a, v);
#endif
    }
    SDL_Joystick* joystick_ = nullptr;
#if QUORIX_SDL_MAJOR == 3
    SDL_JoystickID id_ = 0;
#else
    int index_ = -1;
#endif
};

struct PadFixture : ::testing::Test {
    Platform platform;
    VirtualPad pad;
    Input in;
    WindowEvents ev;

    void SetUp() override {
        // SDL drops pad input while no window of the program has the keyboard, and
        // the off-screen window never gets it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_TRUE(platform.open("Quorix Release - SDL3", 950, 900));
    }
    // The game's start-up, then a pad plugged in while it runs.
    void plugInWhilePlaying() {
        platform.openGamepads();
        poll();  // a pass with no pad yet
        ASSERT_TRUE(pad.plugIn()) << SDL_GetError();
        poll();  // the pad is announced and opened
    }
    void poll() {
        in.advance();
        platform.pollInput(in, ev);
    }
};

struct GamepadThroughSdl : PadFixture {
    void SetUp() override {
        PadFixture::SetUp();
        plugInWhilePlaying();
    }
};

struct Press {
    PadButton button;
    Key key;
};

TEST_F(GamepadThroughSdl, EachButtonHoldsItsKeysWhileDown) {
    const Press presses[] = {
        {PadButton::South, Key::Space},
        {PadButton::East, Key::B},
        {PadButton::East, Key::R},
        {PadButton::West, Key::C},
        {PadButton::West, Key::Num1},
        {PadButton::North, Key::H},
        {PadButton::Start, Key::P},
        {PadButton::Start, Key::Return},
        {PadButton::LeftShoulder, Key::Num3},
        {PadButton::RightShoulder, Key::Num4},
        {PadButton::DpadLeft, Key::Left},
        {PadButton::DpadRight, Key::Right},
    };
    for (const Press& p : presses) {
        pad.button(p.button, true);
        poll();
        EXPECT_TRUE(in.pressed(p.key)) << "button " << static_cast<int>(p.button) << " key " << static_cast<int>(p.key);
        pad.button(p.button, false);
        poll();
        EXPECT_FALSE(in.held(p.key)) << "button " << static_cast<int>(p.button);
    }
}

// A button pressed and let go again before the frame reads the pads: SDL saw both
// (each update queues its change), the pad reads up, and its keys are pressed once.
TEST_F(GamepadThroughSdl, AButtonTappedBetweenTwoFramesPressesItsKeysOnce) {
    const Press presses[] = {{PadButton::East, Key::B},
                             {PadButton::East, Key::R},
                             {PadButton::Start, Key::P},
                             {PadButton::Start, Key::Return},
                             {PadButton::South, Key::Space}};
    for (const Press& p : presses) {
        pad.button(p.button, true);
        sdl::updatePads();
        pad.button(p.button, false);
        sdl::updatePads();
        poll();
        EXPECT_TRUE(in.pressed(p.key)) << "button " << static_cast<int>(p.button) << " key " << static_cast<int>(p.key);
        EXPECT_FALSE(in.held(p.key)) << "button " << static_cast<int>(p.button);
        EXPECT_FALSE(in.pressed(Key::H)) << "a key of another button";
        poll();
        EXPECT_FALSE(in.pressed(p.key)) << "button " << static_cast<int>(p.button) << ": the next frame";
    }
}

// A trigger pulled and let go between two frames presses its key once; one held
// down while it moves presses nothing new.
TEST_F(GamepadThroughSdl, ATriggerPulledBetweenTwoFramesPressesItsKeyOnce) {
    for (const auto& [left, key] : {std::pair{true, Key::Num5}, std::pair{false, Key::Space}}) {
        const std::string which = left ? "left trigger" : "right trigger";
        pad.trigger(left, 32767);
        sdl::updatePads();
        pad.trigger(left, -32768);
        sdl::updatePads();
        poll();
        EXPECT_TRUE(in.pressed(key)) << which;
        EXPECT_FALSE(in.held(key)) << which;
        pad.trigger(left, 32767);
        poll();
        EXPECT_TRUE(in.pressed(key)) << which << " held";
        for (const std::int16_t v : {20000, 32000, 25000}) {
            pad.trigger(left, v);
            poll();
            EXPECT_TRUE(in.held(key)) << which << " at " << v;
            EXPECT_FALSE(in.pressed(key)) << which << " moving at " << v;
        }
        pad.trigger(left, -32768);
        poll();
        EXPECT_FALSE(in.held(key)) << which;
    }
}

TEST_F(GamepadThroughSdl, TheStickSteersPastItsDeadZone) {
    pad.leftX(-20000);
    poll();
    EXPECT_TRUE(in.held(Key::Left));
    pad.leftX(kStickDeadZone / 2);
    poll();
    EXPECT_FALSE(in.held(Key::Left));
    EXPECT_FALSE(in.held(Key::Right));
    pad.leftX(32767);
    poll();
    EXPECT_TRUE(in.held(Key::Right));
}

// The game as a player meets it: South on the title starts a game, Start pauses it.
TEST_F(GamepadThroughSdl, TheGameReactsAsToTheKeys) {
    World w = makeWorld();
    LoopState loop;
    FrameClock clock{platform.ticks()};
    Shake shake;
    const auto pass = [&](PadButton b, bool down) {
        pad.button(b, down);
        poll();
        return stepLoop(loop, w, clock, clock.lastTicks + 16, in, shake);
    };
    pass(PadButton::South, true);
    EXPECT_EQ(w.state, GameState::Playing);
    pass(PadButton::South, false);
    pass(PadButton::Start, true);
    EXPECT_TRUE(loop.paused);
    pass(PadButton::Start, false);
    pass(PadButton::Start, true);
    EXPECT_FALSE(loop.paused);
}

// A pad pulled out with a button down lets go of its keys.
TEST_F(GamepadThroughSdl, UnpluggingReleasesEverything) {
    pad.button(PadButton::South, true);
    poll();
    ASSERT_TRUE(in.held(Key::Space));
    pad.unplug();
    poll();
    EXPECT_FALSE(in.held(Key::Space));
    poll();
    EXPECT_FALSE(in.held(Key::Space));
}

// A wait that leaves the pads unread (a hidden window) gives them back after.
TEST_F(GamepadThroughSdl, PadsPlayOnAfterAWaitThatLeftThemUnread) {
    for (bool padsWake : {false, true}) {
        SDL_Event wake{};
        wake.type = sdl::kQuitEvent;  // any event ends the wait; this one is already queued
        SDL_PushEvent(&wake);
        platform.waitForEvents(padsWake);
        poll();
        EXPECT_TRUE(in.quitRequested);
        pad.button(PadButton::North, true);
        poll();
        EXPECT_TRUE(in.held(Key::H)) << "pads wake: " << padsWake;
        pad.button(PadButton::North, false);
        poll();
        EXPECT_FALSE(in.held(Key::H)) << "pads wake: " << padsWake;
    }
}

#if QUORIX_SDL_MAJOR == 3
Uint32 pushQuit(void*, SDL_TimerID, Uint32) {
#else
Uint32 pushQuit(Uint32, void*) {
#endif
    SDL_Event e{};
    e.type = sdl::kQuitEvent;
    SDL_PushEvent(&e);
    return 0;
}

// Every value the pads' update hint takes, as SDL announces it; "" for none set.
std::vector<std::string>& hintValues() {
    static std::vector<std::string> values;
    return values;
}
void noteHint(void*, const char*, const char*, const char* value) { hintValues().emplace_back(value ? value : ""); }

// The variable as SDL reads it (SDL 3 keeps its own copy of the environment).
void setEnvironment(const char* name, const char* value) {
#if QUORIX_SDL_MAJOR == 3
    if (value) {
        SDL_SetEnvironmentVariable(SDL_GetEnvironment(), name, value, true);
    } else {
        SDL_UnsetEnvironmentVariable(SDL_GetEnvironment(), name);
    }
#else
    if (value) {
        SDL_setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
#endif
}

// A wait keeps SDL from reading the pads every millisecond by its hint, but only
// where the player has not set that hint, by name or in the environment.
TEST_F(GamepadThroughSdl, AWaitLeavesThePlayersOwnPadHintAlone) {
    enum class By { Nobody, Hint, Environment };
    const struct {
        const char* what;
        By by;
        const char* value;
    } cases[] = {
        {"nobody", By::Nobody, nullptr},
        {"the player's hint 1", By::Hint, "1"},
        {"the player's hint 0", By::Hint, "0"},
        {"the environment's 1", By::Environment, "1"},
    };
    for (const auto& c : cases) {
        for (const bool padsWake : {false, true}) {
            const std::string what = std::string(c.what) + (padsWake ? ", pads wake" : "");
            if (c.by == By::Hint) SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, c.value);
            if (c.by == By::Environment) setEnvironment(SDL_HINT_AUTO_UPDATE_JOYSTICKS, c.value);
            SDL_AddHintCallback(SDL_HINT_AUTO_UPDATE_JOYSTICKS, noteHint, nullptr);
            hintValues().clear();  // adding it announced the value before the wait
            SDL_Event wake{};
            wake.type = sdl::kQuitEvent;
            SDL_PushEvent(&wake);
            platform.waitForEvents(padsWake);
            poll();
#if QUORIX_SDL_MAJOR == 3
            SDL_RemoveHintCallback(SDL_HINT_AUTO_UPDATE_JOYSTICKS, noteHint, nullptr);
#else
            SDL_DelHintCallback(SDL_HINT_AUTO_UPDATE_JOYSTICKS, noteHint, nullptr);
#endif
            const char* after = SDL_GetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS);
            if (c.by == By::Nobody) {
                EXPECT_EQ(hintValues(), (std::vector<std::string>{"0", ""})) << what;
                EXPECT_EQ(after, nullptr) << what << ": left at " << after;
            } else {
                EXPECT_EQ(hintValues(), std::vector<std::string>{}) << what;
                EXPECT_STREQ(after, c.value) << what;
            }
            SDL_ResetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS);
            setEnvironment(SDL_HINT_AUTO_UPDATE_JOYSTICKS, nullptr);
        }
    }
}

// A paused game waits for events; a pad's button, with nothing else queued, ends it.
TEST_F(GamepadThroughSdl, APadButtonEndsAWait) {
    poll();
    pad.button(PadButton::Start, true);
    const auto guard = SDL_AddTimer(10000, pushQuit, nullptr);  // a broken wait fails, not hangs
    platform.waitForEvents(true);
    SDL_RemoveTimer(guard);
    poll();
    EXPECT_FALSE(in.quitRequested) << "only the guard ended the wait";
    EXPECT_TRUE(in.pressed(Key::P));
}

// A pad already plugged in when the game starts is announced at start-up.
TEST_F(PadFixture, APadPluggedInBeforeStartPlaysToo) {
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);  // virtual pads need the joystick subsystem
    ASSERT_TRUE(pad.plugIn()) << SDL_GetError();
    platform.openGamepads();
    poll();
    pad.button(PadButton::South, true);
    poll();
    EXPECT_TRUE(in.pressed(Key::Space));
}

}  // namespace
