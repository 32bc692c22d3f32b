// The sound device. The frame thread hands each frame's cues and the tune over
// through atomics; the device's own thread mixes. Opening never fails the game:
// with no device, or on any audio error, the game runs silent and says nothing.
#pragma once

#include <memory>

#include "audio/music.h"
#include "core/cues.h"

class Audio {
public:
    Audio();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // After the media layer is up: the audio subsystem and one output stream.
    // Returns whether sound plays; false is silent, not an error.
    bool open();
    // Stops the device's thread and releases the subsystem. Safe to call twice.
    void close();

    // Once per frame: this frame's cues and the tune its state plays.
    void play(const CueSet& cues, Tune tune);
    // The player's mute (the M key).
    void toggleMute();
    bool muted() const;
    // The player's volumes as gains, 0 to 1.
    void setGains(float music, float effects);
    // Silence for the loop's own reasons, such as a paused game; independent of mute.
    void setSilenced(bool silenced);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
