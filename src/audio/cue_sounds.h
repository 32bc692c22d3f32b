// The sound of every cue: up to four layers, each one waveform with a pitch
// sweep and a percussive envelope, starting at its own delay. Layers at the same
// delay sound together (a crack over a thud); later delays make arpeggios.
#pragma once

#include <array>

#include "audio/synth.h"
#include "core/cues.h"

struct Layer {
    Wave wave = Wave::Square;
    float fromHz = 0;   // pitch at the start...
    float toHz = 0;     // ...and at the end, swept exponentially
    float delay = 0;    // seconds after the cue
    float seconds = 0;  // 0: the layer is unused
    float level = 0;    // peak amplitude, 0..1 of full scale
    float duty = 0.5f;  // square only
    int power = 2;      // envelope fall: 1 linear, higher is more percussive
};

inline constexpr int kLayersPerSound = 4;

struct CueSound {
    std::array<Layer, kLayersPerSound> layers{};
};

// The sound a cue plays.
const CueSound& soundFor(Cue c);

// Seconds from the cue to the end of its last layer.
float soundSeconds(const CueSound& e);
