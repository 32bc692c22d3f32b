// Hands the frame's cues, the tune and the mute over to the audio thread with
// atomics only: the frame never waits for the audio callback, nor it for the frame.
#pragma once

#include <atomic>
#include <cstdint>

#include "audio/mixer.h"
#include "core/cues.h"

struct AudioMailbox {
    std::atomic<std::uint32_t> cues{0};  // kinds posted since the last delivery
    std::atomic<Tune> tune{Tune::None};
    std::atomic<bool> muted{false};     // the player's M key
    std::atomic<bool> silenced{false};  // the loop's own reason, such as a pause
    std::atomic<float> musicGain{1};    // the player's volumes
    std::atomic<float> effectsGain{1};

    // Frame thread: adds a frame's cues to whatever the audio thread has not taken yet.
    void post(const CueSet& c) { cues.fetch_or(c.bits, std::memory_order_relaxed); }

    // Audio thread: brings the mixer up to date, then fills frames stereo frames.
    void render(Mixer& m, float* out, int frames) {
        m.setMuted(muted.load(std::memory_order_relaxed) || silenced.load(std::memory_order_relaxed));
        m.setTune(tune.load(std::memory_order_relaxed));
        m.setGains(musicGain.load(std::memory_order_relaxed), effectsGain.load(std::memory_order_relaxed));
        CueSet taken;
        taken.bits = cues.exchange(0, std::memory_order_relaxed);
        m.play(taken);
        m.mix(out, frames);
    }
};
