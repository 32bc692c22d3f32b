// What the rules heard happen in one frame, for the sound to play. The set is
// fixed-size and holds each kind at most once, so recording never allocates and a
// burst of forty kills in one frame plays as one kill.
#pragma once

#include <cstdint>

enum class Cue : std::uint8_t {
    ShotSpread,  // the four shot cues follow WeaponClass order
    ShotLaser,
    ShotHoming,
    ShotPiercing,
    EnemyHit,
    Kill,
    PlayerHit,
    ShieldAbsorbed,
    PowerUpPower,  // the four power-up cues follow PowerUpKind order
    PowerUpShield,
    PowerUpBomb,
    PowerUpDrone,
    Bomb,
    BossStage,
    BossDestroyed,
    WaveCleared,
    Purchase,
    Continue,
    GameOver,
    MenuConfirm,
    Count
};

inline constexpr int kCueKinds = static_cast<int>(Cue::Count);

struct CueSet {
    std::uint32_t bits = 0;  // one bit per Cue
    // Off, record() does nothing: a headless run, or a test proving that cues
    // change nothing else in the frame.
    bool recording = true;
    static_assert(kCueKinds <= 32, "one bit per cue kind");

    static constexpr std::uint32_t bit(Cue c) { return std::uint32_t{1} << static_cast<unsigned>(c); }
    void record(Cue c) {
        if (recording) bits |= bit(c);
    }
    bool has(Cue c) const { return (bits & bit(c)) != 0; }
    bool empty() const { return bits == 0; }
    void clear() { bits = 0; }
};

// The shot and power-up cue of a weapon class or power-up kind, by its numeric value.
inline constexpr Cue shotCue(int weaponClass) {
    return static_cast<Cue>(static_cast<int>(Cue::ShotSpread) + weaponClass);
}
inline constexpr Cue powerUpCue(int kind) { return static_cast<Cue>(static_cast<int>(Cue::PowerUpPower) + kind); }
