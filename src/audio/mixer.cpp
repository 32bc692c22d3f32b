#include "audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kLowPassHz = 7000;
constexpr float kLimiterRelease = 0.08f;  // seconds for the gain to recover most of the way
constexpr float kAttackSeconds = 0.0015f;

int samples(float seconds, float rate) { return static_cast<int>(seconds * rate); }

}  // namespace

Mixer::Mixer(float sampleRate)
    : rate_(sampleRate),
      music_(sampleRate),
      smoothing_(1 - std::exp(-2 * 3.14159265f * kLowPassHz / sampleRate)),
      release_(std::exp(-1 / (kLimiterRelease * sampleRate))) {}

void Mixer::play(const CueSet& cues) {
    if (muted_) return;
    for (int k = 0; k < kCueKinds; ++k) {
        const Cue c = static_cast<Cue>(k);
        if (cues.has(c)) start(c);
    }
}

void Mixer::setMuted(bool muted) {
    muted_ = muted;
    if (muted) voices_ = {};
}

// The voice already playing c, else a free one, else the oldest.
Mixer::Voice& Mixer::voiceFor(Cue c) {
    Voice* pick = &voices_[0];
    for (Voice& v : voices_) {
        if (v.active && v.cue == c) return v;
        if (pick->active && (!v.active || v.started < pick->started)) pick = &v;
    }
    return *pick;
}

void Mixer::start(Cue c) {
    Voice& v = voiceFor(c);
    const CueSound& e = soundFor(c);
    v = Voice{.active = true, .cue = c, .length = samples(soundSeconds(e), rate_), .started = ++started_};
    for (int k = 0; k < kLayersPerSound; ++k) {
        const Layer& l = e.layers[k];
        LayerState& s = v.layers[k];
        if (l.seconds <= 0) continue;
        const int length = samples(l.seconds, rate_);
        s.start = samples(l.delay, rate_);
        s.envelope = Envelope(length, std::min(samples(kAttackSeconds, rate_), length / 4), l.power);
        s.step = l.fromHz / rate_;
        s.sweep = std::pow(l.toHz / l.fromHz, 1.0f / static_cast<float>(std::max(1, length)));
    }
}

// Adds the next n samples of a voice's layers into the chunk.
void Mixer::addVoice(Voice& v, int n) {
    const CueSound& e = soundFor(v.cue);
    for (int k = 0; k < kLayersPerSound; ++k) {
        LayerState& s = v.layers[k];
        const Layer& l = e.layers[k];
        const int offset = v.sample - s.start;  // the layer's own sample at the chunk's start
        const int to = std::min(n, s.envelope.n - offset);
        for (int j = std::max(0, -offset); j < to; ++j) {
            sum_[j] += effectsGain_ * (l.level * s.envelope.at(offset + j) * s.osc.next(l.wave, s.step, l.duty));
            s.step *= s.sweep;
        }
    }
    v.sample += n;
    if (v.sample >= v.length) v.active = false;
}

// A peak limiter with instant attack: the gain never lets a sample past the
// ceiling, and it eases back over a fraction of a second so loud bursts duck
// instead of crackling.
float Mixer::limit(float x) {
    envelope_ = std::max(std::fabs(x), envelope_ * release_);
    return envelope_ > kOutputPeak ? x * (kOutputPeak / envelope_) : x;
}

void Mixer::mix(float* out, int frames) {
    if (muted_) {
        std::fill(out, out + 2 * frames, 0.0f);
        return;
    }
    for (int done = 0; done < frames; done += kChunk) {
        const int n = std::min(kChunk, frames - done);
        for (int j = 0; j < n; ++j) sum_[j] = musicGain_ * music_.next();
        for (Voice& v : voices_) {
            if (v.active) addVoice(v, n);
        }
        for (int j = 0; j < n; ++j) {
            smoothed_ += smoothing_ * (sum_[j] - smoothed_);
            const float y = limit(smoothed_);
            out[2 * (done + j)] = y;
            out[2 * (done + j) + 1] = y;
        }
    }
}

int Mixer::activeVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

bool Mixer::playing(Cue c) const {
    return std::any_of(voices_.begin(), voices_.end(), [c](const Voice& v) { return v.active && v.cue == c; });
}
