// Records every game as it is played: the title it started from, then each frame
// that ran. It reads what the loop hands the frame and writes nothing in the World;
// a steady frame costs it a few comparisons and no allocation.
#pragma once

#include <cstdint>

#include "core/input.h"
#include "core/world.h"
#include "replay/replay.h"

namespace replay {

class Recorder {
public:
    // Room for some hours of play at 60 frames a second before the code grows.
    explicit Recorder(std::size_t reserveBytes = std::size_t{1} << 19) : writer_(reserveBytes) {}

    // The seed the program's World was made from.
    void setSeed(unsigned seed) { seed_ = seed; }

    // Around each frame that runs: the World as the frame finds it, the milliseconds
    // since the last frame and the input the frame reads; then the World it left.
    void beforeFrame(const World& w, std::uint64_t elapsedMs, const Input& in);
    void afterFrame(const World& w);

    // A game was started, and so can be watched or kept (until the next one starts).
    bool hasGame() const { return hasGame_; }
    // It ran past what a file may hold, and is no longer recorded.
    bool tooLong() const { return tooLong_; }
    std::uint64_t frames() const { return writer_.count(); }

    // The game so far, ending in `now`.
    Replay replay(const World& now, std::uint64_t recordedAt) const;

    // Carries on with a watched game as if it had been played here, so it can be
    // watched again, kept, or continued.
    void adopt(const Replay& r);

private:
    unsigned seed_ = 1;
    Start titleStart_;  // the title as the frame being recorded found it
    Start start_;       // where the game being recorded started
    FrameWriter writer_;
    Frame frame_ = 0;
    bool wasTitle_ = false;
    bool inGame_ = false;
    bool hasGame_ = false;
    bool tooLong_ = false;
};

}  // namespace replay
