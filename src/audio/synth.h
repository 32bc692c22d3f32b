// The sound's building blocks: three retro waveforms and a percussive envelope.
// Pure arithmetic on plain state, so the audio thread can run them without
// locks or allocation, and tests can run them without a device. Defined here,
// inline, because the mixer calls them for every sample.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

enum class Wave : std::uint8_t { Square, Triangle, Noise };

// Frequency of a note by its MIDI number (69 is A 440 Hz).
inline float noteHz(int midi) { return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f); }

// One oscillator: a phase in cycles, plus the noise register for Wave::Noise.
struct Oscillator {
    float phase = 0;         // 0..1
    std::uint16_t lfsr = 1;  // 15-bit noise register, never 0

    // The next sample, swinging 2 about 0, the phase moving on by step (cycles per sample,
    // Hz / sample rate); duty is the high share of a square's cycle. Squares are
    // band-limited at their edges so high notes do not fizz.
    float next(Wave wave, float step, float duty) {
        const float dt = std::min(step, 0.5f);
        float out = 0;
        switch (wave) {
            case Wave::Square: {
                const float fall = phase + 1 - duty;
                out = (phase < duty ? 1.0f : -1.0f) + edge(phase, dt) - edge(fall >= 1 ? fall - 1 : fall, dt);
                out -= 2 * duty - 1;  // centred: a thin pulse carries no offset to thump with
                break;
            }
            case Wave::Triangle: out = 4 * std::fabs(phase - 0.5f) - 1; break;
            case Wave::Noise: out = (lfsr & 1) ? 1.0f : -1.0f; break;
        }
        phase += dt;
        if (phase >= 1) {
            phase -= 1;
            // The noise changes value once per cycle, so its "pitch" sweeps like a tone's.
            const auto feedback = static_cast<std::uint16_t>((lfsr ^ (lfsr >> 1)) & 1);
            lfsr = static_cast<std::uint16_t>((lfsr >> 1) | (feedback << 14));
        }
        return out;
    }

private:
    // Smooths a hard step where the phase t crosses 0 (polyBLEP); dt is the phase step.
    static float edge(float t, float dt) {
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
};

// A percussive envelope n samples long: a short ramp up (no click) and a fall
// to silence at the end, steeper with a higher power (1 is linear).
struct Envelope {
    int n = 0;
    int attack = 0;
    int power = 1;
    float perAttack = 0, perFall = 0;  // reciprocals, so a sample costs no division

    Envelope() = default;
    Envelope(int samples, int attackSamples, int fallPower)
        : n(samples),
          attack(attackSamples),
          power(fallPower),
          perAttack(attackSamples > 0 ? 1.0f / static_cast<float>(attackSamples) : 0),
          perFall(1.0f / static_cast<float>(std::max(1, samples - attackSamples))) {}

    // Amplitude 0..1 at sample i; 0 outside the sound.
    float at(int i) const {
        if (i < 0 || i >= n) return 0;
        if (i < attack) return static_cast<float>(i) * perAttack;
        const float fall = 1 - static_cast<float>(i - attack) * perFall;
        float a = fall;
        for (int k = 1; k < power; ++k) a *= fall;
        return a;
    }
};
