// The game's data: the enumerations, the plain entity records and the World
// that owns them. Records carry no behaviour; the rules live in src/sim/. Nothing
// in src/core/ includes anything outside it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "core/colour.h"
#include "core/cues.h"
#include "core/outcome.h"
#include "core/rng.h"

enum class GameState { Title, Playing, Armory, BossFight, GameOver, HighScores };
inline constexpr int kGameStateCount = static_cast<int>(GameState::HighScores) + 1;  // tables indexed by state

// Numeric values matter: the shop cycles (value + 1) mod 4 and a bullet's kind holds them.
enum class WeaponClass : int { Spread = 0, Laser = 1, Homing = 2, Piercing = 3 };
inline constexpr int kWeaponClassCount = static_cast<int>(WeaponClass::Piercing) + 1;  // tables indexed by class

// Numeric values matter: a dropped power-up's kind is a draw % 4.
enum class PowerUpKind : int { PowerBoost = 0, ShieldCharge = 1, ExtraBomb = 2, ExtraDrone = 3 };
inline constexpr int kPowerUpKindCount = static_cast<int>(PowerUpKind::ExtraDrone) + 1;

struct Drone {
    float offsetX = 0;  // from the ship's centre line
    float offsetY = 0;  // from the ship's top edge
    float angle = 0;    // orbit phase, radians, never wrapped
};

inline constexpr int kMaxPowerLevel = 3;
inline constexpr std::size_t kMaxDrones = 4;

struct Player {
    float x = 326;
    float y = 780;
    float w = 48;
    float h = 36;
    float speed = 540;  // base px/s; effective speed also counts thrusterLevel
    int lives = 3;
    int bombs = 2;
    bool hasShield = false;
    float invulnTimer = 0;
    WeaponClass weaponClass = WeaponClass::Spread;
    int powerLevel = 1;      // 1..3
    int thrusterLevel = 1;   // from 1, no upper bound
    int capacitorLevel = 1;  // from 1, no upper bound
    std::vector<Drone> drones{{-32, 12, 0}, {32, 12, 0}};
    int credits = 0;
};

struct Star {
    float x, y;
    float speed;  // px/s downward
    float size;
    int layer;  // 1..3, parallax depth
    Colour colour;
};

struct Bullet {
    float x, y, w, h;
    float vx, vy;
    float damage;
    bool active;
    bool hostile;  // enemy and boss shots hurt the ship
    int kind;      // WeaponClass value of a main-gun shot, 0 otherwise
    // A piercing shot may hit once per 1/60 s of its own flight, so its damage does
    // not depend on the frame rate: seconds of flight since its last hit chance, and
    // how many this frame holds. Unused by other shots.
    float rehitTimer = 0;
    int rehitChances = 0;
};

inline constexpr int kEnemyTypeCount = 4;

struct Enemy {
    float x, y, w, h;
    float hp;
    int type;  // 1..kEnemyTypeCount, colour only
    bool alive;
    float swayTime;
    float vx;  // +40 or -40, flipped at the walls
    float vy;  // 15..29
    float swayPhase;
};

inline constexpr int kBossStageCount = 3;

struct Boss {
    float x, y, w, h;
    float hp, maxHp;
    int stage;  // 1..kBossStageCount
    bool alive;
    float fireTimer;  // seconds since the last ring
    float age;        // seconds since spawn
};

struct PowerUp {
    float x, y, w, h;
    float vy;
    PowerUpKind kind;
    bool active;
};

struct Particle {
    float x, y;
    float vx, vy;
    float life, maxLife;
    float size;
    Colour colour;  // the alpha fades with the life left when drawn
};

// A floating text's few characters, held in the record itself: a kill makes one without a
// heap allocation. Longer text is cut to fit (the longest the game shows is 18).
class FixedText {
public:
    static constexpr std::size_t kCapacity = 23;
    FixedText() = default;
    FixedText(const char* s) : FixedText(std::string_view(s)) {}
    FixedText(std::string_view s) : size_(static_cast<unsigned char>(std::min(s.size(), kCapacity))) {
        std::copy_n(s.data(), size_, chars_.data());
    }
    std::string_view view() const { return {chars_.data(), size_}; }
    std::size_t size() const { return size_; }
    operator std::string_view() const { return view(); }
    friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }

private:
    std::array<char, kCapacity> chars_{};
    unsigned char size_ = 0;
};

struct FloatingText {
    FixedText text;
    float x, y;
    float vy;  // negative: rises
    float life;
    Colour colour;
};

struct World {
    GameState state = GameState::Title;
    int score = 0;
    int combo = 1;
    float comboTimer = 0;
    int wave = 1;
    float fireCooldown = 0;
    float shakeTimer = 0;
    float hitStopTimer = 0;
    float flamePhase = 0;
    Player player;
    std::vector<Star> stars;
    std::vector<Bullet> bullets;
    std::vector<Enemy> enemies;
    std::vector<Boss> bosses;
    std::vector<PowerUp> powerUps;
    std::vector<Particle> particles;
    std::vector<FloatingText> texts;
    CueSet cues;                            // what the sound should play for this frame; cleared as the frame starts
    Outcome outcome;                        // what this frame's rules found; cleared as the frame starts
    GameState lostIn = GameState::Playing;  // where the last lost game stood; a continue goes back there
    Rng rng;  // every random draw of play and of the shake, in the order the rules make them
};
