// One frame of the game as a pure function of the World, the tick count and the
// input, so tests can drive whole frames without a window.
#pragma once

#include <cstdint>

#include "core/input.h"
#include "core/world.h"

struct FrameClock {
    std::uint64_t lastTicks = 0;  // tick count at the previous frame start (ms)
};

struct Shake {
    float x = 0;
    float y = 0;
};

// A stall (debugger, dragged window, suspended laptop) must not fast-forward play.
inline constexpr float kMaxFrameDt = 0.1f;

// The window's close request or Escape, held or tapped: the program ends after this frame.
inline bool wantsToQuit(const Input& in) { return in.quitRequested || in.held(Key::Escape) || in.pressed(Key::Escape); }

// Everything of a frame but drawing, in order: the cue set and the outcome emptied,
// so they hold this frame's alone; timing, hit-stop, quit and Escape, stars, timers,
// the state handler, the outcome applied, the flame phase and the shake offsets.
// The caller draws (and hands the cues to the sound, a finished score to the store)
// between this and the next frame, with the shake worked out here so the picture
// shakes as the frame left it. Returns false once the program should end.
bool runFrame(World& w, FrameClock& clock, std::uint64_t ticks, const Input& in, Shake& shake);
