// Gamepads, plugged in before or during play: each one is read once a frame and
// ORed into the keyboard's snapshot through the game's table (core/gamepad.h).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

#ifdef _WIN32
#include <windows.h>
#endif

#include "core/gamepad.h"
#include "platform/platform_impl.h"

namespace {

PadState readPad(sdl::Pad* pad) {
    PadState s;
    for (std::size_t i = 0; i < std::size(sdl::kPadButtons); ++i) {
        s.buttons[i] = sdl::padButton(pad, sdl::kPadButtons[i]);
    }
    s.leftX = sdl::padLeftX(pad);
    s.leftTrigger = sdl::padLeftTrigger(pad);
    s.rightTrigger = sdl::padRightTrigger(pad);
    return s;
}

// SDL loads XInput for its gamepads and unloads it when they close, at the game's end,
// while a thread the DLL started may still be running in it (Wine's does, and faults
// after the game has ended). Pinned, the DLL stays until the process ends, as Windows'
// own DLLs do; SDL's unload then only drops its count, and nothing else changes.
void keepXInputToTheEnd() {
#ifdef _WIN32
    for (const wchar_t* name : {L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll"}) {
        HMODULE module = nullptr;
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, name, &module);  // only one SDL loaded
    }
#endif
}

}  // namespace

static_assert(std::size(sdl::kPadButtons) == static_cast<std::size_t>(PadButton::Count));

// A pad seen twice (SDL announces those present at start too) is kept once.
void Platform::Impl::notePadEvent(const SDL_Event& e) {
    if (sdl::Pad* added = sdl::openAddedPad(e)) {
        const bool known = std::find(pads.begin(), pads.end(), added) != pads.end();
        if (known) {
            sdl::closePad(added);  // opening again only raised its count
        } else {
            pads.push_back(added);
        }
        return;
    }
    sdl::PadId gone = 0;
    if (!sdl::removedPad(e, gone)) return;
    const auto it = std::find_if(pads.begin(), pads.end(), [gone](sdl::Pad* p) { return sdl::padId(p) == gone; });
    if (it == pads.end()) return;
    sdl::closePad(*it);
    pads.erase(it);
}

// Buttons and triggers are read once a frame; their events keep a press shorter than that.
void Platform::Impl::notePadKeys(const SDL_Event& e, Input& in) {
    bool left = false;
    std::int16_t value = 0;
    if (sdl::padTriggerChange(e, left, value)) padTriggerEvent(left, value, in);
    int button = 0;
    bool down = false;
    if (!sdl::padButtonChange(e, button, down)) return;
    for (std::size_t i = 0; i < std::size(sdl::kPadButtons); ++i) {
        if (static_cast<int>(sdl::kPadButtons[i]) == button) padButtonEvent(static_cast<PadButton>(i), down, in);
    }
}

void Platform::Impl::applyPads(Input& in) const {
    for (sdl::Pad* pad : pads) applyPad(readPad(pad), in);
}

void Platform::Impl::closePads() {
    for (sdl::Pad* pad : pads) sdl::closePad(pad);
    pads.clear();
}

// Without a gamepad subsystem the game is played on the keyboard alone.
void Platform::openGamepads() {
    if (sdl::initPads()) keepXInputToTheEnd();
}
