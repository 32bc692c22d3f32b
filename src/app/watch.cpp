/*
 * Runs recorded frames through the real frame function on the replay's own clock. beginWatch loads
 * the first frame; after that runOne plays the frame in hand and fetches the one after it, whether
 * stepWatch paces it or playToEnd does not.
 */
#include "app/watch.h"

namespace {

// A stall (a dragged window, a debugger) plays on at most this far at once.
constexpr std::uint64_t kMostOwed = kFastForward * replay::kMaxDeltaMs;

void runOne(Watch& w, CueSet* cues) {
    static Input in;  // large; one is enough
    w.ticks += replay::deltaOf(w.next);
    replay::inputOf(replay::keysOf(w.next), in);
    runFrame(w.world, w.clock, w.ticks, in, w.shake);
    if (cues) cues->bits |= w.world.cues.bits;
    ++w.played;
    w.haveNext = w.reader.next(w.next);
}

}  // namespace

void playNext(Watch& watch) {
    if (watch.haveNext) runOne(watch, nullptr);
}

void beginWatch(Watch& watch, const replay::Replay& r, std::uint64_t ticks) {
    watch.world = replay::worldAt(r.seed, r.start);
    watch.clock = FrameClock{0};
    watch.shake = {};
    watch.frames = r.frames;
    // The reader walks the Watch's own copy of the frames, so that copy must be made first.
    watch.reader = replay::FrameReader(watch.frames);
    watch.haveNext = watch.reader.next(watch.next);
    watch.ticks = 0;
    watch.realTicks = ticks;
    watch.owed = 0;
    watch.paused = false;
    watch.played = 0;
}

WatchPass stepWatch(Watch& watch, std::uint64_t ticks, const Input& in) {
    WatchPass pass;
    const std::uint64_t elapsed = ticks - watch.realTicks;
    // Updated even while paused, so paused time is not owed afterwards.
    watch.realTicks = ticks;
    if (in.quitRequested) pass.quit = true;
    if (in.pressed(Key::Escape) || in.pressed(Key::R)) {
        pass.left = true;
        return pass;
    }
    if (in.pressed(Key::P)) watch.paused = !watch.paused;
    if (watch.paused) return pass;
    watch.fast = in.held(Key::F);
    watch.owed += elapsed * (watch.fast ? kFastForward : 1);
    if (watch.owed > kMostOwed) watch.owed = kMostOwed;
    // Time short of a whole frame carries over: 40 ms owed with 16 ms frames runs two and keeps 8.
    while (watch.haveNext && replay::deltaOf(watch.next) <= watch.owed) {
        watch.owed -= replay::deltaOf(watch.next);
        runOne(watch, &pass.cues);
        pass.ranFrame = true;
    }
    pass.ended = !watch.haveNext;
    return pass;
}

bool playToEnd(Watch& watch) {
    while (watch.haveNext) runOne(watch, nullptr);
    // haveNext also turns false on a broken code, so the reader is asked which it was.
    return !watch.reader.bad();
}
