#include "audio/music.h"

#include <algorithm>

namespace {

// Eight bars of eight steps: A minor, F, C, G, A minor, F, D minor, E.
constexpr Note kTitleMelody[] = {
    {69, 2}, {72, 2}, {76, 3}, {74, 1},  // Am
    {72, 4}, {69, 2}, {65, 2},           // F
    {67, 2}, {72, 2}, {76, 2}, {79, 2},  // C
    {74, 6}, {0, 2},                     // G
    {76, 2}, {74, 2}, {72, 2}, {69, 2},  // Am
    {72, 3}, {74, 1}, {72, 2}, {69, 2},  // F
    {65, 2}, {69, 2}, {74, 4},           // Dm
    {71, 2}, {68, 2}, {64, 4},           // E
};
constexpr Note kTitleBass[] = {
    {45, 4}, {52, 4}, {41, 4}, {48, 4}, {48, 4}, {43, 4}, {43, 4}, {50, 4},
    {45, 4}, {52, 4}, {41, 4}, {48, 4}, {38, 4}, {45, 4}, {40, 4}, {47, 4},
};

// Eight bars of eight steps, twice the title's pace: A minor, F, C, G, A minor, F, G, E.
constexpr Note kPlayMelody[] = {
    {76, 1}, {0, 1},  {76, 1}, {79, 1}, {81, 2}, {79, 1}, {76, 1},  // Am
    {77, 2}, {76, 1}, {72, 1}, {69, 4},                             // F
    {72, 1}, {0, 1},  {72, 1}, {76, 1}, {79, 2}, {76, 1}, {72, 1},  // C
    {74, 4}, {71, 2}, {67, 2},                                      // G
    {81, 1}, {0, 1},  {81, 1}, {79, 1}, {76, 2}, {72, 1}, {76, 1},  // Am
    {77, 2}, {81, 2}, {77, 2}, {72, 2},                             // F
    {74, 2}, {79, 2}, {83, 2}, {79, 2},                             // G
    {80, 4}, {76, 2}, {71, 2},                                      // E
};

// A driving bass: each bar's root pulses in eighths, alternating with its octave.
constexpr std::array<Note, 64> pulseBass(std::array<std::int8_t, 8> roots) {
    std::array<Note, 64> notes{};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const auto octave = static_cast<std::int8_t>(i % 2 == 1 ? 12 : 0);
        notes[i] = Note{static_cast<std::int8_t>(roots[i / 8] + octave), 1};
    }
    return notes;
}
constexpr auto kPlayBass = pulseBass({45, 41, 48, 43, 45, 41, 43, 40});

constexpr int stepsOf(std::span<const Note> notes) {
    int n = 0;
    for (const Note& note : notes) n += note.steps;
    return n;
}
static_assert(stepsOf(kTitleMelody) == 64 && stepsOf(kTitleBass) == 64, "title tracks loop together");
static_assert(stepsOf(kPlayMelody) == 64 && stepsOf(kPlayBass) == 64, "play tracks loop together");

// Indexed by Tune. Melody on a thin square, bass on a triangle; both quiet.
const TuneScore kScores[] = {
    /* None  */ {1, {{{{}, Wave::Triangle, 0, 0.5f}, {{}, Wave::Triangle, 0, 0.5f}}}},
    /* Title */ {0.21f, {{{kTitleMelody, Wave::Square, 0.028f, 0.25f}, {kTitleBass, Wave::Triangle, 0.06f, 0.5f}}}},
    /* Play  */ {0.125f, {{{kPlayMelody, Wave::Square, 0.024f, 0.25f}, {kPlayBass, Wave::Triangle, 0.055f, 0.5f}}}},
};

constexpr float kNoteAttack = 0.005f;   // seconds: no click at the note's start
constexpr float kNoteRelease = 0.025f;  // seconds: none at its end
constexpr float kNoteSustain = 0.55f;   // the level a note settles to

}  // namespace

const TuneScore& scoreFor(Tune t) { return kScores[static_cast<int>(t)]; }

void TunePlayer::select(Tune t) {
    if (t == tune_) return;
    tune_ = t;
    voices_ = {};
}

float TunePlayer::next() {
    const TuneScore& score = scoreFor(tune_);
    float out = 0;
    for (std::size_t k = 0; k < voices_.size(); ++k) {
        const Track& track = score.tracks[k];
        if (track.notes.empty()) continue;
        Voice& v = voices_[k];
        if (v.sample >= v.length) {  // the next note, looping at the end
            if (v.length > 0) v.index = (v.index + 1) % track.notes.size();
            v.sample = 0;
            const Note& note = track.notes[v.index];
            v.length = std::max(1, static_cast<int>(score.stepSeconds * note.steps * rate_));
            v.step = noteHz(note.midi) / rate_;
        }
        out += sampleOf(track, v);
        ++v.sample;
    }
    return out;
}

// A note rises fast, settles to its sustain, and fades out over its last moment.
float TunePlayer::sampleOf(const Track& track, Voice& v) {
    if (track.notes[v.index].midi == 0) return 0;
    const float t = static_cast<float>(v.sample) / rate_;
    const float left = static_cast<float>(v.length - v.sample) / rate_;
    float env = t < kNoteAttack ? t / kNoteAttack : kNoteSustain + (1 - kNoteSustain) / (1 + 12 * (t - kNoteAttack));
    env *= std::min(1.0f, left / kNoteRelease);
    return track.level * env * v.osc.next(track.wave, v.step, track.duty);
}
