/*
 * Boils a World down to one 64-bit number, so that two can be compared without keeping both.
 * hashWorld starts a fresh Hasher, hashRecord hands it a record's fields one by one, and the
 * Hasher folds in their values, coming back to hashRecord for the items of lists. The order of the
 * calls is part of the result. Beside this, unhashedFields compares hand-written field counts with
 * the records' real ones.
 */
#include "replay/world_hash.h"

#include <array>
#include <bit>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <vector>

// Counts an aggregate's fields with fieldCount below: the most initialisers its braces
// accept. Its conversion is only named in unevaluated braces and has no body, so it must
// not be in the unnamed namespace, where a declared-only function draws a warning.
namespace world_hash_detail {
struct AnyField {
    template <typename T>
    operator T() const;
};
}  // namespace world_hash_detail

namespace {
using world_hash_detail::AnyField;

// FNV-1a over the fields' values; floats by their bits, so -0 and NaN payloads count.
struct Hasher {
    // The standard 64-bit FNV start value; the products below wrap modulo 2^64, as the algorithm
    // wants.
    std::uint64_t h = 14695981039346656037ull;

    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <typename T>
    void operator()(T v) {
        if constexpr (std::is_enum_v<T>) {
            (*this)(static_cast<std::underlying_type_t<T>>(v));
        } else if constexpr (std::is_floating_point_v<T>) {
            const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(v));
            bytes(&bits, sizeof bits);
        } else {
            // Integers and bools are widened first, so a value hashes the same whatever the width
            // of its field.
            const auto wide = static_cast<std::int64_t>(v);
            bytes(&wide, sizeof wide);
        }
    }
    // The length goes first, so that "ab" then "c" differs from "a" then "bc".
    void operator()(std::string_view s) {
        (*this)(s.size());
        bytes(s.data(), s.size());
    }
    // No length is hashed here, as the type fixes it.
    template <typename T, std::size_t N>
    void operator()(const std::array<T, N>& words) {
        for (const T& v : words) (*this)(v);
    }
    template <typename T>
    void operator()(const std::vector<T>& list) {
        (*this)(list.size());
        // The overloads stand further down; they are found when this is instantiated, because
        // Hasher shares their namespace.
        for (const T& item : list) hashRecord(*this, item);
    }
};

// One function per record, every field in declaration order. The counts beside
// them are checked against the records' real field counts at run time.
void hashRecord(Hasher& f, const Drone& d) { f(d.offsetX), f(d.offsetY), f(d.angle); }
void hashRecord(Hasher& f, const Colour& c) { f(c.r), f(c.g), f(c.b), f(c.a); }
// A nested record goes through hashRecord, since the Hasher itself takes numbers, enums, text and
// lists. The comma operator keeps the calls in left-to-right order.
void hashRecord(Hasher& f, const Star& s) {
    f(s.x), f(s.y), f(s.speed), f(s.size), f(s.layer), hashRecord(f, s.colour);
}
void hashRecord(Hasher& f, const Bullet& b) {
    f(b.x), f(b.y), f(b.w), f(b.h), f(b.vx), f(b.vy), f(b.damage), f(b.active), f(b.hostile), f(b.kind),
        f(b.rehitTimer), f(b.rehitChances);
}
void hashRecord(Hasher& f, const Enemy& e) {
    f(e.x), f(e.y), f(e.w), f(e.h), f(e.hp), f(e.type), f(e.alive), f(e.swayTime), f(e.vx), f(e.vy), f(e.swayPhase);
}
void hashRecord(Hasher& f, const Boss& b) {
    f(b.x), f(b.y), f(b.w), f(b.h), f(b.hp), f(b.maxHp), f(b.stage), f(b.alive), f(b.fireTimer), f(b.age);
}
void hashRecord(Hasher& f, const PowerUp& p) { f(p.x), f(p.y), f(p.w), f(p.h), f(p.vy), f(p.kind), f(p.active); }
void hashRecord(Hasher& f, const Particle& p) {
    f(p.x), f(p.y), f(p.vx), f(p.vy), f(p.life), f(p.maxLife), f(p.size), hashRecord(f, p.colour);
}
void hashRecord(Hasher& f, const FloatingText& t) {
    f(t.text.view()), f(t.x), f(t.y), f(t.vy), f(t.life), hashRecord(f, t.colour);
}
void hashRecord(Hasher& f, const Player& p) {
    f(p.x), f(p.y), f(p.w), f(p.h), f(p.speed), f(p.lives), f(p.bombs), f(p.hasShield), f(p.invulnTimer),
        f(p.weaponClass), f(p.powerLevel), f(p.thrusterLevel), f(p.capacitorLevel), f(p.drones), f(p.credits);
}
void hashRecord(Hasher& f, const CueSet& c) { f(c.bits), f(c.recording); }
// The optional score goes in as a flag and a value, so no score (0, 0) differs from a score of
// zero (1, 0).
void hashRecord(Hasher& f, const Outcome& o) {
    f(o.shipLost), f(o.formationLanded), f(o.waveCleared), f(o.bossDestroyed), f(o.finishedScore.has_value()),
        f(o.finishedScore.value_or(0));
}
void hashRecord(Hasher& f, const Rng& r) { f(r.words), f(r.front), f(r.rear); }
// A new field needs a call here and a higher count in unhashedFields. It also changes the hash, so
// values stored in earlier replays no longer match.
void hashRecord(Hasher& f, const World& w) {
    f(w.state), f(w.score), f(w.combo), f(w.comboTimer), f(w.wave), f(w.fireCooldown), f(w.shakeTimer),
        f(w.hitStopTimer), f(w.flamePhase);
    hashRecord(f, w.player);
    f(w.stars), f(w.bullets), f(w.enemies), f(w.bosses), f(w.powerUps), f(w.particles), f(w.texts);
    hashRecord(f, w.cues);
    hashRecord(f, w.outcome);
    f(w.lostIn);
    hashRecord(f, w.rng);
}

// Tries one more AnyField until the braces refuse. For Colour one to four are accepted and five
// refused, so the answer is 4.
template <typename T, typename... Fields>
constexpr std::size_t fieldCount() {
    if constexpr (requires { T{Fields{}..., AnyField{}}; }) {
        return fieldCount<T, Fields..., AnyField>();
    } else {
        return sizeof...(Fields);
    }
}

// Adds text just for a mismatch, so an empty result means the counts agree. It sees a field added
// or removed, but not one swapped for another.
template <typename T>
void checkCount(std::string& out, const char* name, std::size_t hashed) {
    const std::size_t real = fieldCount<T>();
    if (real != hashed) {
        out += std::string(name) + " has " + std::to_string(real) + " fields, the hash knows " +
               std::to_string(hashed) + "; ";
    }
}

}  // namespace

std::uint64_t hashWorld(const World& w) {
    Hasher f;
    hashRecord(f, w);
    return f.h;
}

std::string unhashedFields() {
    std::string out;
    checkCount<Drone>(out, "Drone", 3);
    checkCount<Colour>(out, "Colour", 4);
    checkCount<Star>(out, "Star", 6);
    checkCount<Bullet>(out, "Bullet", 12);
    checkCount<Enemy>(out, "Enemy", 11);
    checkCount<Boss>(out, "Boss", 10);
    checkCount<PowerUp>(out, "PowerUp", 7);
    checkCount<Particle>(out, "Particle", 8);
    checkCount<FloatingText>(out, "FloatingText", 6);
    checkCount<Player>(out, "Player", 15);
    checkCount<CueSet>(out, "CueSet", 2);
    // Fields are counted, not hashed values: the optional score is one field, though it is hashed
    // as two values.
    checkCount<Outcome>(out, "Outcome", 5);
    checkCount<Rng>(out, "Rng", 3);
    checkCount<World>(out, "World", 21);
    return out;
}
