// The loop around the frame: pause, a window nobody can see, and the fullscreen
// keys. None of it is a GameState: a paused or hidden pass runs no frame, so the
// World, its timers and its random draws stand still, and the clock is kept
// fresh so the first frame after measures its time from the resume.
#pragma once

#include <cstdint>

#include "app/frame.h"
#include "core/input.h"
#include "core/window_events.h"
#include "core/world.h"
#include "replay/recorder.h"

struct LoopState {
    WindowEvents events;                   // filled by the media layer before each pass
    bool paused = false;                   // the game is paused: no frame runs, the overlay shows
    bool hidden = false;                   // minimised or hidden: nothing is drawn, the loop waits
    bool redraw = true;                    // a waiting loop draws only when this is set
    bool returnSwallowed = false;          // Return went to fullscreen; kept from the rules until released
    replay::Recorder* recorder = nullptr;  // sees every frame that runs, when set
};

struct LoopPass {
    bool running = true;            // false once the program should end
    bool draw = false;              // render and present this pass
    bool ranFrame = false;          // a whole frame ran (its cues are fresh)
    bool toggleFullscreen = false;  // F11 or Alt+Return went down
};

// Whether the state pauses, as its row in the table of states says.
bool pausable(GameState s);

// One pass: the window's events and the pause keys, then either a whole frame or,
// while paused or hidden, none. May take Return out of `in` (see returnSwallowed).
LoopPass stepLoop(LoopState& loop, World& w, FrameClock& clock, std::uint64_t ticks, Input& in, Shake& shake);

// Whether the next pass should first block until an event arrives: nothing changes
// while the window is hidden, or while paused with a picture already shown.
bool waitsForEvents(const LoopState& loop);
