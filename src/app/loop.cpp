#include "app/loop.h"

#include "app/states.h"

namespace {

// Held, or tapped since the last pass: a chord tapped between two passes counts too.
bool down(const Input& in, Key k) { return in.held(k) || in.pressed(k); }
bool altDown(const Input& in) { return down(in, Key::LeftAlt) || down(in, Key::RightAlt); }

// F11, or Return with Alt. Return then stays out of the snapshot until it is let go,
// so the chord never also starts a game or leaves a screen.
bool takeFullscreenKeys(LoopState& loop, Input& in) {
    // A swallowed Return reads as up, so without the guard it would "go down" again next pass.
    const bool chord = !loop.returnSwallowed && in.pressed(Key::Return) && altDown(in);
    if (chord) loop.returnSwallowed = true;
    if (loop.returnSwallowed) {
        loop.returnSwallowed = in.held(Key::Return);
        in.set(Key::Return, false);  // neither held nor pressed, even when it was only tapped
    }
    return chord || in.pressed(Key::F11);
}

void applyWindowEvents(LoopState& loop, const WindowEvents& ev) {
    if (ev.visibility == Visibility::Hidden) loop.hidden = true;
    if (ev.visibility == Visibility::Shown) loop.hidden = false;
    if (ev.exposed || ev.visibility == Visibility::Shown) loop.redraw = true;
}

// P toggles the pause in play. Losing focus or being hidden pauses too, but getting
// them back does not resume: the player may not be ready yet.
void updatePause(LoopState& loop, const World& w, const Input& in, const WindowEvents& ev) {
    if (!loop.paused) {
        const bool away = ev.focusLost || ev.visibility == Visibility::Hidden;
        if (pausable(w.state) && (in.pressed(Key::P) || away)) {
            loop.paused = true;
            loop.redraw = true;
        }
    } else if (in.pressed(Key::P)) {
        loop.paused = false;
        loop.redraw = true;
    }
}

}  // namespace

bool pausable(GameState s) { return stateRow(s).pausable; }

LoopPass stepLoop(LoopState& loop, World& w, FrameClock& clock, std::uint64_t ticks, Input& in, Shake& shake) {
    const WindowEvents ev = loop.events;
    loop.events = {};
    LoopPass pass;
    pass.toggleFullscreen = takeFullscreenKeys(loop, in);
    if (pass.toggleFullscreen) loop.redraw = true;
    applyWindowEvents(loop, ev);
    const bool wasPaused = loop.paused;
    updatePause(loop, w, in, ev);
    // The pass that resumes still shows the frozen World; play restarts from its tick.
    if (loop.paused || wasPaused || loop.hidden) {
        pass.running = !wantsToQuit(in);
        pass.draw = !loop.hidden && loop.redraw;
        loop.redraw = false;
        clock.lastTicks = ticks;
        return pass;
    }
    if (loop.recorder) loop.recorder->beforeFrame(w, ticks - clock.lastTicks, in);
    pass.running = runFrame(w, clock, ticks, in, shake);
    if (loop.recorder) loop.recorder->afterFrame(w);
    pass.ranFrame = true;
    pass.draw = true;
    loop.redraw = false;
    return pass;
}

bool waitsForEvents(const LoopState& loop) { return loop.hidden || (loop.paused && !loop.redraw); }
