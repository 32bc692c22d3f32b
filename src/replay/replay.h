// A game as its frames consumed it: where it started, then per frame that ran the
// tick delta and the keys the rules read. The frame function is pure, so feeding
// these back through it plays the same game, to the same World, on any build.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/input.h"
#include "core/rng.h"
#include "core/world.h"
#include "sim/stars.h"

namespace replay {

// A frame longer than this plays as this long: the frame caps its step at 0.1 s, and
// 100 / 1000.0f is that cap exactly.
inline constexpr std::uint32_t kMaxDeltaMs = 100;

// Past this a game is not kept: a file claiming more could only be made to stall a reader.
inline constexpr std::uint64_t kMaxFrames = std::uint64_t{1} << 25;

// The keys the rules read, one bit each: movement and fire held, the one-shot keys pressed.
enum KeyBit : std::uint16_t {
    kLeft = 1 << 0,   // A or ←
    kRight = 1 << 1,  // D or →
    kFire = 1 << 2,   // Space held
    kPressSpace = 1 << 3,
    kPressReturn = 1 << 4,
    kPressR = 1 << 5,
    kPressH = 1 << 6,
    kPressB = 1 << 7,
    kPressC = 1 << 8,
    kPress1 = 1 << 9,  // 1..5 are kPress1 << 0..4
    kAllKeys = (1 << 14) - 1,
};

// What the rules will read of this input.
std::uint16_t keysOf(const Input& in);
// An input the rules read exactly as `keys` says: held keys held in both snapshots (so
// they read as pressed only by their own bit), pressed keys latched.
void inputOf(std::uint16_t keys, Input& in);

// A frame: its tick delta (0..kMaxDeltaMs) and its keys, in one word.
using Frame = std::uint32_t;
inline constexpr Frame makeFrame(std::uint32_t deltaMs, std::uint16_t keys) {
    return (deltaMs < kMaxDeltaMs ? deltaMs : kMaxDeltaMs) | (std::uint32_t{keys} << 8);
}
inline constexpr std::uint32_t deltaOf(Frame f) { return f & 0xff; }
inline constexpr std::uint16_t keysOf(Frame f) { return static_cast<std::uint16_t>(f >> 8); }

// What a new game takes over from the title it was started on: everything the reset
// leaves as it stands (the stars, the generator, the frame-level timers).
struct Start {
    Rng rng;
    int combo = 1;
    float comboTimer = 0, fireCooldown = 0, shakeTimer = 0, hitStopTimer = 0, flamePhase = 0;
    GameState lostIn = GameState::Playing;
    std::array<float, 2 * kStarCount> stars{};  // x, y of each star in order
};
Start startOf(const World& title);
// The World on the title the game was started from; the seed makes the backdrop's
// fixed parts, the start all the rest.
World worldAt(unsigned seed, const Start& start);

// How the game stood when it was kept.
struct Ending {
    std::uint64_t frames = 0;
    std::int32_t score = 0;
    std::int32_t wave = 1;
    std::uint64_t worldHash = 0;
    bool operator==(const Ending&) const = default;
};

struct Replay {
    std::string gameVersion;
    unsigned seed = 1;
    std::uint64_t recordedAt = 0;  // seconds since 1970, when it was kept
    Start start;
    std::string frames;  // the run-length code below
    Ending ending;
};

// The frames as bytes, run-length coded: a byte 0..100 is a frame of that many
// milliseconds with the keys of the one before; 101..126 repeat the last frame 1..26
// times, 127 and a LEB128 count repeat it that many times; 128..228 are a frame of
// (byte - 128) ms with new keys, their two bytes after it, low first.
class FrameWriter {
public:
    explicit FrameWriter(std::size_t reserve = 0) { bytes_.reserve(reserve); }
    void clear();
    void add(Frame f);
    std::uint64_t count() const { return count_; }
    // The code of every frame added so far.
    std::string bytes() const;

private:
    void flushRepeats(std::string& out) const;
    std::string bytes_;
    Frame last_ = 0;
    bool any_ = false;
    std::uint64_t repeats_ = 0;  // of last_, not yet written
    std::uint64_t count_ = 0;
};

class FrameReader {
public:
    explicit FrameReader(std::string_view bytes = {}) : bytes_(bytes) {}
    // The next frame; false at the end or at a byte that breaks the code (then bad()).
    bool next(Frame& f);
    bool bad() const { return bad_; }
    std::uint64_t read() const { return read_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    Frame last_ = 0;
    bool any_ = false;
    std::uint64_t repeats_ = 0;
    std::uint64_t read_ = 0;
    bool bad_ = false;
};

// The file: every field in order, little-endian, then a CRC-32 of all before it.
std::string encode(const Replay& r);

// Why a file is not a replay this game plays; empty when it is.
struct Decoded {
    Replay replay;
    std::string error;
};
Decoded decode(std::string_view bytes);

inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
inline constexpr const char* kExtension = ".qrp";

}  // namespace replay
