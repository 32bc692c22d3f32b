#include "audio/cue_sounds.h"

#include <algorithm>

namespace {

constexpr Wave Sq = Wave::Square;
constexpr Wave Tri = Wave::Triangle;
constexpr Wave Nz = Wave::Noise;

// A pitched note of an arpeggio: layer k of a run of notes step seconds apart.
constexpr Layer note(Wave w, float hz, int k, float step, float seconds, float level, float duty = 0.5f) {
    return Layer{w, hz, hz, static_cast<float>(k) * step, seconds, level, duty, 1};
}

// Note frequencies used below (equal temperament, A4 = 440 Hz).
constexpr float C4 = 261.63f, Eb4 = 311.13f, G4 = 392.00f, C5 = 523.25f, D5 = 587.33f, E5 = 659.26f, G5 = 783.99f,
                B5 = 987.77f, C6 = 1046.50f, E6 = 1318.51f, G6 = 1567.98f;

// Indexed by Cue. Shots are short and quiet, since they repeat several times a
// second; hits and kills lead with noise; rewards rise, losses fall.
// Layer fields: wave, from Hz, to Hz, delay s, length s, level, duty, envelope power.
const CueSound kSounds[] = {
    /* ShotSpread     */ {{{{Sq, 1100, 520, 0, 0.05f, 0.10f, 0.5f, 2}}}},
    /* ShotLaser      */ {{{{Sq, 1900, 1250, 0, 0.06f, 0.11f, 0.125f, 2}}}},
    /* ShotHoming     */ {{{{Tri, 480, 1150, 0, 0.08f, 0.16f, 0.5f, 2}}}},
    /* ShotPiercing   */ {{{{Sq, 420, 150, 0, 0.09f, 0.11f, 0.25f, 2}, {Nz, 5000, 2500, 0, 0.03f, 0.05f, 0.5f, 2}}}},
    /* EnemyHit       */ {{{{Nz, 7000, 3500, 0, 0.04f, 0.10f, 0.5f, 2}, {Sq, 700, 500, 0, 0.03f, 0.04f, 0.5f, 2}}}},
    /* Kill           */ {{{{Nz, 3200, 350, 0, 0.24f, 0.26f, 0.5f, 2}, {Sq, 240, 55, 0, 0.12f, 0.12f, 0.5f, 2}}}},
    /* PlayerHit      */ {{{{Nz, 2200, 150, 0, 0.40f, 0.30f, 0.5f, 2}, {Sq, 190, 40, 0, 0.32f, 0.18f, 0.5f, 1}}}},
    /* ShieldAbsorbed */ {{{{Tri, 950, 280, 0, 0.16f, 0.24f, 0.5f, 1}, {Sq, 1900, 700, 0, 0.10f, 0.05f, 0.25f, 2}}}},
    /* PowerUpPower    */
    {{note(Sq, C5, 0, 0.045f, 0.06f, 0.10f), note(Sq, E5, 1, 0.045f, 0.06f, 0.10f),
      note(Sq, G5, 2, 0.045f, 0.06f, 0.10f), note(Sq, C6, 3, 0.045f, 0.10f, 0.10f)}},
    /* PowerUpShield   */
    {{{{Tri, 600, 1400, 0, 0.20f, 0.22f, 0.5f, 1}, {Tri, 900, 2100, 0.06f, 0.14f, 0.10f, 0.5f, 1}}}},
    /* PowerUpBomb     */ {{note(Sq, G4, 0, 0.07f, 0.07f, 0.12f, 0.25f), note(Sq, D5, 1, 0.07f, 0.12f, 0.12f, 0.25f)}},
    /* PowerUpDrone    */
    {{note(Tri, E5, 0, 0.05f, 0.06f, 0.22f), note(Tri, B5, 1, 0.05f, 0.06f, 0.22f),
      note(Tri, E6, 2, 0.05f, 0.10f, 0.22f)}},
    /* Bomb           */
    {{{{Nz, 1600, 70, 0, 0.75f, 0.36f, 0.5f, 1},
       {Sq, 110, 30, 0, 0.50f, 0.18f, 0.5f, 2},
       {Tri, 80, 35, 0, 0.60f, 0.22f, 0.5f, 1}}}},
    /* BossStage      */
    {{note(Sq, 440, 0, 0.10f, 0.09f, 0.11f), note(Sq, 330, 1, 0.10f, 0.09f, 0.11f),
      note(Sq, 440, 2, 0.10f, 0.09f, 0.11f), note(Sq, 330, 3, 0.10f, 0.12f, 0.11f)}},
    /* BossDestroyed  */
    {{{{Nz, 2600, 60, 0, 1.20f, 0.36f, 0.5f, 1},
       {Tri, 220, 30, 0, 1.00f, 0.26f, 0.5f, 1},
       {Nz, 4000, 200, 0.25f, 0.60f, 0.22f, 0.5f, 2},
       {Sq, 160, 40, 0.25f, 0.50f, 0.10f, 0.5f, 2}}}},
    /* WaveCleared    */
    {{note(Tri, G5, 0, 0.06f, 0.07f, 0.20f), note(Tri, C6, 1, 0.06f, 0.07f, 0.20f),
      note(Tri, E6, 2, 0.06f, 0.07f, 0.20f), note(Tri, G6, 3, 0.06f, 0.14f, 0.20f)}},
    /* Purchase       */ {{note(Sq, B5, 0, 0.05f, 0.05f, 0.10f), note(Sq, E6, 1, 0.05f, 0.16f, 0.10f)}},
    /* Continue       */
    {{note(Tri, C5, 0, 0.08f, 0.08f, 0.22f), note(Tri, G5, 1, 0.08f, 0.08f, 0.22f),
      note(Tri, C6, 2, 0.08f, 0.16f, 0.22f)}},
    /* GameOver       */
    {{note(Sq, G4, 0, 0.20f, 0.18f, 0.11f), note(Sq, Eb4, 1, 0.20f, 0.18f, 0.11f),
      note(Sq, C4, 2, 0.20f, 0.45f, 0.11f)}},
    /* MenuConfirm    */
    {{note(Sq, 880, 0, 0.04f, 0.04f, 0.08f, 0.25f), note(Sq, 1320, 1, 0.04f, 0.08f, 0.08f, 0.25f)}},
};
static_assert(std::size(kSounds) == kCueKinds, "one sound per cue");

}  // namespace

const CueSound& soundFor(Cue c) { return kSounds[static_cast<int>(c)]; }

float soundSeconds(const CueSound& e) {
    float end = 0;
    for (const Layer& l : e.layers) end = std::max(end, l.seconds > 0 ? l.delay + l.seconds : 0.0f);
    return end;
}
