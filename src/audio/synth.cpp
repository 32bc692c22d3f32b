/*
 * Turns pitch into samples: each oscillator call reads the current phase, then advances it, so
 * calls must come in playing order.
 */
#include "audio/synth.h"

#include <algorithm>
#include <cmath>

namespace {

// Smooths a hard step where the phase crosses 0 (polyBLEP); dt is the phase step.
float edge(float t, float dt) {
    // Runs from -1 to 0 just after the wrap, so a square starts at 0, midway through its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

float wrap(float x) { return x - std::floor(x); }

}  // namespace

float noteHz(int midi) { return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f); }

float Oscillator::next(Wave wave, float hz, float duty, float rate) {
    // Capped at half a cycle, so one subtraction below is enough to wrap the phase.
    const float dt = std::min(hz / rate, 0.5f);
    float out = 0;
    switch (wave) {
        case Wave::Square:
            out = (phase < duty ? 1.0f : -1.0f) + edge(phase, dt) - edge(wrap(phase + 1 - duty), dt);
            break;
        case Wave::Triangle: out = 4 * std::fabs(phase - 0.5f) - 1; break;
        case Wave::Noise: out = (lfsr & 1) ? 1.0f : -1.0f; break;
    }
    phase += dt;
    if (phase >= 1) {
        phase -= 1;
        // The noise changes value once per cycle, so its "pitch" sweeps like a tone's.
        const auto feedback = static_cast<std::uint16_t>((lfsr ^ (lfsr >> 1)) & 1);
        // An lfsr of 0 would feed back 0 for ever and stick at -1.
        lfsr = static_cast<std::uint16_t>((lfsr >> 1) | (feedback << 14));
    }
    return out;
}

float percussive(int i, int n, int attack, int power) {
    if (i < 0 || i >= n) return 0;
    if (i < attack) return static_cast<float>(i) / static_cast<float>(attack);
    // With n 100, attack 20 and power 2, sample 60 gives fall 0.5 and level 0.25.
    const float fall = 1 - static_cast<float>(i - attack) / static_cast<float>(std::max(1, n - attack));
    float a = 1;
    for (int k = 0; k < power; ++k) a *= fall;
    return a;
}
