// The two looping tunes, written as notes on a step grid, and the player that
// turns them into samples. Music sits well under the cue sounds.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "audio/synth.h"

enum class Tune : std::uint8_t { None, Title, Play };

struct Note {
    std::int8_t midi;    // 0 is a rest
    std::uint8_t steps;  // length on the tune's grid
};

struct Track {
    std::span<const Note> notes;
    Wave wave;
    float level;  // peak amplitude
    float duty;   // square only
};

struct TuneScore {
    float stepSeconds;
    std::array<Track, 2> tracks;  // melody, bass; both loop over the same number of steps
};

// The score of a tune; Tune::None has no tracks.
const TuneScore& scoreFor(Tune t);

// Plays one tune in a loop. Fixed state only: no allocation while playing.
class TunePlayer {
public:
    explicit TunePlayer(float sampleRate) : rate_(sampleRate) {}
    // A different tune starts from its top; the same one carries on.
    void select(Tune t);
    Tune tune() const { return tune_; }
    // The next mono sample of the tune, 0 for Tune::None.
    float next();

private:
    struct Voice {
        std::size_t index = 0;  // note being played
        int sample = 0;         // position in that note
        int length = 0;         // that note's length in samples
        float step = 0;         // that note's pitch, in cycles per sample
        Oscillator osc;
    };
    float sampleOf(const Track& track, Voice& v);

    float rate_;
    Tune tune_ = Tune::None;
    std::array<Voice, 2> voices_{};
};
