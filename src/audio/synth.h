// The sound's building blocks: three retro waveforms and a percussive envelope.
// Pure arithmetic on plain state, so the audio thread can run them without
// locks or allocation, and tests can run them without a device.
#pragma once

#include <cstdint>

enum class Wave : std::uint8_t { Square, Triangle, Noise };

// Frequency of a note by its MIDI number (69 is A 440 Hz).
float noteHz(int midi);

// One oscillator: a phase in cycles, plus the noise register for Wave::Noise.
struct Oscillator {
    float phase = 0;         // 0..1
    std::uint16_t lfsr = 1;  // 15-bit noise register, never 0

    // The next sample in -1..1 at hz for a sample rate of rate; duty is the
    // high share of a square's cycle. Squares are band-limited at their edges
    // so high notes do not fizz.
    float next(Wave wave, float hz, float duty, float rate);
};

// Amplitude 0..1 at sample i of a sound n samples long: a short ramp up (no
// click) and a fall to silence at the end, steeper with a higher power.
float percussive(int i, int n, int attack, int power);
