// Turns each frame's cues and the current tune into stereo samples. Everything
// is fixed-size: starting a cue and mixing allocate nothing, so the audio
// thread can call mix() at any time without touching the heap.
#pragma once

#include <array>
#include <cstdint>

#include "audio/cue_sounds.h"
#include "audio/music.h"
#include "core/cues.h"

// At most this many cue sounds play at once; a new one replaces the oldest.
inline constexpr int kMaxVoices = 8;

// Every output sample stays within this magnitude: headroom under full scale.
inline constexpr float kOutputPeak = 0.95f;

class Mixer {
public:
    explicit Mixer(float sampleRate);

    // Starts one sound per kind in the set. A kind already sounding restarts
    // in its voice, so rapid fire does not fill the voices with one sound.
    void play(const CueSet& cues);
    void setTune(Tune t) { music_.select(t); }
    // Muted, the output is silence and cues are dropped; unmuting starts clean.
    void setMuted(bool muted);
    bool muted() const { return muted_; }
    // The player's volumes as gains, 0 to 1 (1 leaves every sample as it was).
    void setGains(float music, float effects) {
        musicGain_ = music;
        effectsGain_ = effects;
    }

    // Writes frames stereo frames, left then right, each within kOutputPeak.
    void mix(float* out, int frames);

    int activeVoices() const;
    bool playing(Cue c) const;

private:
    struct LayerState {
        Oscillator osc;
        int start = 0;  // samples after the cue
        Envelope envelope;
        float step = 0;   // current pitch, in cycles per sample
        float sweep = 1;  // pitch factor per sample
    };
    struct Voice {
        bool active = false;
        Cue cue = Cue::ShotSpread;
        int sample = 0;
        int length = 0;
        std::uint32_t started = 0;  // order of starting, to find the oldest
        std::array<LayerState, kLayersPerSound> layers{};
    };
    static constexpr int kChunk = 256;  // samples mixed per pass over the voices

    Voice& voiceFor(Cue c);
    void start(Cue c);
    void addVoice(Voice& v, int n);
    float limit(float x);

    float rate_;
    std::array<Voice, kMaxVoices> voices_{};
    std::uint32_t started_ = 0;
    TunePlayer music_;
    bool muted_ = false;
    float musicGain_ = 1;
    float effectsGain_ = 1;
    float smoothing_;  // low-pass coefficient: takes the edge off the squares
    float smoothed_ = 0;
    float release_;  // limiter: how fast the gain recovers
    float envelope_ = 0;
    std::array<float, kChunk> sum_{};  // the chunk being mixed
};
