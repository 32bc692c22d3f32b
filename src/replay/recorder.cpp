#include "replay/recorder.h"

#include "core/version.h"
#include "replay/world_hash.h"

namespace replay {

void Recorder::beforeFrame(const World& w, std::uint64_t elapsedMs, const Input& in) {
    wasTitle_ = w.state == GameState::Title;
    // The frame may start a game: the title it starts from is kept before it runs.
    if (wasTitle_) titleStart_ = startOf(w);
    frame_ = makeFrame(static_cast<std::uint32_t>(elapsedMs < kMaxDeltaMs ? elapsedMs : kMaxDeltaMs), keysOf(in));
}

void Recorder::afterFrame(const World& w) {
    if (wasTitle_ && w.state == GameState::Playing) {
        start_ = titleStart_;
        writer_.clear();
        hasGame_ = inGame_ = true;
        tooLong_ = false;
    } else if (!inGame_) {
        return;
    }
    if (writer_.count() >= kMaxFrames) {
        tooLong_ = true;
        inGame_ = false;
        return;
    }
    writer_.add(frame_);
    // Back on the title the game is over; its frames stay until the next one starts.
    if (w.state == GameState::Title || w.state == GameState::HighScores) inGame_ = false;
}

Replay Recorder::replay(const World& now, std::uint64_t recordedAt) const {
    Replay r;
    r.gameVersion = kGameVersion;
    r.seed = seed_;
    r.recordedAt = recordedAt;
    r.start = start_;
    r.frames = writer_.bytes();
    r.ending = {writer_.count(), now.score, now.wave, hashWorld(now)};
    return r;
}

void Recorder::adopt(const Replay& r) {
    seed_ = r.seed;
    start_ = r.start;
    writer_.clear();
    FrameReader reader(r.frames);
    Frame f;
    while (reader.next(f)) writer_.add(f);
    hasGame_ = inGame_ = true;
    tooLong_ = false;
}

}  // namespace replay
