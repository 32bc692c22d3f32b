/*
 * Turns a played game into bytes and back. While recording, startOf and keysOf read the game and
 * FrameWriter codes each frame by runs; encode then lays all the fields out as one file ending in
 * a checksum. Going back, decode checks such bytes and fills a Replay, worldAt rebuilds the
 * starting World, and FrameReader with inputOf gives the input of each frame. Writer and reader
 * share one byte code, and encode and decode one field order, so each pair has to change together.
 */
#include "replay/replay.h"

#include <bit>
#include <cstring>

#include "core/geometry.h"
#include "core/version.h"
#include "sim/flow.h"

namespace replay {

namespace {

constexpr char kMagic[4] = {'Q', 'R', 'X', 'R'};
// Raise this when the field order, a width or the frame code changes, as decode refuses any other
// number.
constexpr std::uint8_t kFormatVersion = 1;

// 100 itself is a frame's milliseconds, so n repeats are written as 100 + n, starting at 101.
constexpr std::uint8_t kRepeatFew = 100;   // 101..126: 1..26 repeats
constexpr std::uint8_t kRepeatMany = 127;  // then a LEB128 count
constexpr std::uint8_t kNewKeys = 128;     // 128..228: a frame with new keys
constexpr std::uint64_t kFewRepeats = kRepeatMany - kRepeatFew - 1;

struct KeyRead {
    Key key;
    std::uint16_t bit;
};
// keysOf and inputOf both walk this table, so a one-shot key has the same bit in each direction.
constexpr KeyRead kPressed[] = {
    {Key::Space, kPressSpace}, {Key::Return, kPressReturn}, {Key::R, kPressR},         {Key::H, kPressH},
    {Key::B, kPressB},         {Key::C, kPressC},           {Key::Num1, kPress1 << 0}, {Key::Num2, kPress1 << 1},
    {Key::Num3, kPress1 << 2}, {Key::Num4, kPress1 << 3},   {Key::Num5, kPress1 << 4},
};

constexpr std::size_t at(Key k) { return static_cast<std::size_t>(k); }

// CRC-32 (the zlib one): every single-bit and short-burst change shows.
std::uint32_t crc32(std::string_view bytes) {
    // Built once, on the first call. Entry i is what eight one-bit steps, low bit first, make of
    // byte i, so the loop below can take a whole byte at a time.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes) c = table[(c ^ static_cast<unsigned char>(ch)) & 0xff] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Seven bits a byte, lowest first, with the top bit set on all but the last. 300 gives 172 and 2:
// its low seven bits are 44, plus 128, and 300 >> 7 is 2.
void putLeb(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// Each value's width comes from its type, so changing the type of a field put without a cast
// changes the file. Shifts keep the bytes little-endian on any machine.
struct Out {
    std::string s;
    template <typename T>
    void put(T v) {
        std::uint64_t u;
        if constexpr (std::is_same_v<T, float>) {
            u = std::bit_cast<std::uint32_t>(v);
        } else {
            // A negative number is sign-extended here, but just its low sizeof(T) bytes are
            // written: an int32 of -1 gives four 0xff bytes.
            u = static_cast<std::uint64_t>(v);
        }
        for (std::size_t i = 0; i < sizeof(T); ++i) s.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
    }
    void text(std::string_view t) {
        put(static_cast<std::uint8_t>(t.size()));
        s.append(t);
    }
};

// A failed read sets shortOf, gives a zero or empty value and leaves the position alone. Nothing
// clears the flag, so a caller can read many fields and test it once.
struct In {
    std::string_view s;
    std::size_t at = 0;
    bool shortOf = false;
    template <typename T>
    T get() {
        if (s.size() - at < sizeof(T)) {
            shortOf = true;
            return T{};
        }
        std::uint64_t u = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            u |= std::uint64_t{static_cast<unsigned char>(s[at + i])} << (8 * i);
        at += sizeof(T);
        if constexpr (std::is_same_v<T, float>) {
            return std::bit_cast<float>(static_cast<std::uint32_t>(u));
        } else {
            return static_cast<T>(u);
        }
    }
    std::string_view bytes(std::size_t n) {
        if (s.size() - at < n) {
            shortOf = true;
            return {};
        }
        const std::string_view b = s.substr(at, n);
        at += n;
        return b;
    }
};

// A start the game could have reached: numbers all, timers of sane size, stars on
// the field. Anything else the rules were never written for.
bool plausible(const Start& s) {
    for (const float t : {s.comboTimer, s.fireCooldown, s.shakeTimer, s.hitStopTimer}) {
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // too.
        if (!(t >= -1e6f && t <= 1e6f)) return false;
    }
    if (!(s.flamePhase >= 0 && s.flamePhase <= 1e12f)) return false;
    for (std::size_t i = 0; i < s.stars.size(); i += 2) {
        if (!(s.stars[i] >= 0 && s.stars[i] < kFieldWidth && s.stars[i + 1] >= 0 && s.stars[i + 1] <= kWindowHeight))
            return false;
    }
    return true;
}

}  // namespace

std::uint16_t keysOf(const Input& in) {
    std::uint16_t k = 0;
    if (in.held(Key::A) || in.held(Key::Left)) k |= kLeft;
    if (in.held(Key::D) || in.held(Key::Right)) k |= kRight;
    if (in.held(Key::Space)) k |= kFire;
    for (const KeyRead& p : kPressed) {
        if (in.pressed(p.key)) k |= p.bit;
    }
    return k;
}

void inputOf(std::uint16_t keys, Input& in) {
    in = Input{};
    // Movement comes back as A and D whichever key was held, since keysOf gives the arrows the
    // same bits.
    in.now[at(Key::A)] = (keys & kLeft) != 0;
    in.now[at(Key::D)] = (keys & kRight) != 0;
    in.now[at(Key::Space)] = (keys & kFire) != 0;
    in.before = in.now;
    for (const KeyRead& p : kPressed) in.wentDown[at(p.key)] = (keys & p.bit) != 0;
}

Start startOf(const World& w) {
    Start s;
    s.rng = w.rng;
    s.combo = w.combo;
    s.comboTimer = w.comboTimer;
    s.fireCooldown = w.fireCooldown;
    s.shakeTimer = w.shakeTimer;
    s.hitStopTimer = w.hitStopTimer;
    s.flamePhase = w.flamePhase;
    s.lostIn = w.lostIn;
    // Star 3 goes to entries 6 and 7. Stars beyond the array are dropped; with fewer, the rest
    // stay zero.
    for (std::size_t i = 0; i < w.stars.size() && 2 * i + 1 < s.stars.size(); ++i) {
        s.stars[2 * i] = w.stars[i].x;
        s.stars[2 * i + 1] = w.stars[i].y;
    }
    return s;
}

// makeWorld supplies what the start does not hold. The copies come after it so that they replace
// what it set, the generator's state included.
World worldAt(unsigned seed, const Start& s) {
    World w = makeWorld(seed);
    w.rng = s.rng;
    w.combo = s.combo;
    w.comboTimer = s.comboTimer;
    w.fireCooldown = s.fireCooldown;
    w.shakeTimer = s.shakeTimer;
    w.hitStopTimer = s.hitStopTimer;
    w.flamePhase = s.flamePhase;
    w.lostIn = s.lostIn;
    for (std::size_t i = 0; i < w.stars.size(); ++i) {
        w.stars[i].x = s.stars[2 * i];
        w.stars[i].y = s.stars[2 * i + 1];
    }
    return w;
}

// last_ may keep its old frame, since add looks at it only once any_ is set again.
void FrameWriter::clear() {
    bytes_.clear();
    any_ = false;
    repeats_ = 0;
    count_ = 0;
}

// Leaves repeats_ for the caller to reset, which lets bytes() close the run on a copy while
// recording goes on. Five repeats give the byte 105; 27 give 127 and then 27.
void FrameWriter::flushRepeats(std::string& out) const {
    std::uint64_t left = repeats_;
    if (left > kFewRepeats) {
        out.push_back(static_cast<char>(kRepeatMany));
        putLeb(out, left);
        left = 0;
    }
    if (left > 0) out.push_back(static_cast<char>(kRepeatFew + left));
}

// A repeated frame only raises counters; its run is written when the frame changes. Three frames
// of 16 ms with left held, then one of 17 ms with the same keys, become 144 1 0, 102 and 17.
void FrameWriter::add(Frame f) {
    ++count_;
    if (any_ && f == last_) {
        ++repeats_;
        return;
    }
    if (repeats_ > 0) {
        flushRepeats(bytes_);
        repeats_ = 0;
    }
    const auto delta = static_cast<char>(deltaOf(f));
    // The first frame always carries its keys, as the reader has none to carry over and refuses a
    // code that starts otherwise.
    if (any_ && keysOf(f) == keysOf(last_)) {
        bytes_.push_back(delta);
    } else {
        bytes_.push_back(static_cast<char>(kNewKeys + deltaOf(f)));
        bytes_.push_back(static_cast<char>(keysOf(f) & 0xff));
        bytes_.push_back(static_cast<char>(keysOf(f) >> 8));
    }
    last_ = f;
    any_ = true;
}

std::string FrameWriter::bytes() const {
    std::string out = bytes_;
    flushRepeats(out);
    return out;
}

// Hands out one frame a call, first from the run in progress, then from the next code byte. A
// false return leaves f as it was, and once bad_ is set each later call fails too.
bool FrameReader::next(Frame& f) {
    if (repeats_ > 0) {
        --repeats_;
        ++read_;
        f = last_;
        return true;
    }
    if (bad_ || at_ >= bytes_.size()) return false;
    const auto b = static_cast<std::uint8_t>(bytes_[at_++]);
    if (b <= kMaxDeltaMs) {
        if (!any_) return bad_ = true, false;
        last_ = makeFrame(b, keysOf(last_));
    } else if (b < kRepeatMany || b == kRepeatMany) {
        if (!any_) return bad_ = true, false;
        std::uint64_t n = b - kRepeatFew;
        if (b == kRepeatMany) {
            n = 0;
            for (int shift = 0;; shift += 7) {
                // At most nine bytes, shifts 0 to 56, give 63 bits, so the count cannot overflow.
                if (at_ >= bytes_.size() || shift > 56) return bad_ = true, false;
                const auto c = static_cast<std::uint8_t>(bytes_[at_++]);
                n |= std::uint64_t{c & 0x7fu} << shift;
                if (!(c & 0x80)) break;
            }
            // A count of zero would wrap in the n - 1 below.
            if (n == 0 || n > kMaxFrames) return bad_ = true, false;
        }
        // This call already returns the first repeat: byte 103 leaves two for later calls.
        repeats_ = n - 1;
    } else if (b <= kNewKeys + kMaxDeltaMs) {
        if (bytes_.size() - at_ < 2) return bad_ = true, false;
        const auto keys = static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes_[at_]) |
                                                     (static_cast<std::uint8_t>(bytes_[at_ + 1]) << 8));
        at_ += 2;
        if (keys & ~kAllKeys) return bad_ = true, false;
        last_ = makeFrame(b - kNewKeys, keys);
        any_ = true;
    } else {
        return bad_ = true, false;
    }
    ++read_;
    f = last_;
    return true;
}

std::string encode(const Replay& r) {
    Out o;
    o.s.append(kMagic, sizeof kMagic);
    o.put(kFormatVersion);
    o.text(r.gameVersion);
    o.put(static_cast<std::uint32_t>(r.seed));
    o.put(r.recordedAt);
    for (const std::uint32_t word : r.start.rng.words) o.put(word);
    o.put(static_cast<std::uint8_t>(r.start.rng.front));
    o.put(static_cast<std::uint8_t>(r.start.rng.rear));
    o.put(static_cast<std::int32_t>(r.start.combo));
    o.put(r.start.comboTimer);
    o.put(r.start.fireCooldown);
    o.put(r.start.shakeTimer);
    o.put(r.start.hitStopTimer);
    o.put(r.start.flamePhase);
    o.put(static_cast<std::uint8_t>(r.start.lostIn));
    for (const float v : r.start.stars) o.put(v);
    o.put(r.ending.frames);
    o.put(r.ending.score);
    o.put(r.ending.wave);
    o.put(r.ending.worldHash);
    o.put(static_cast<std::uint32_t>(r.frames.size()));
    o.s.append(r.frames);
    // Comes last because it covers all the bytes before it, magic and lengths included.
    o.put(crc32(o.s));
    return o.s;
}

// Checks run from coarse to fine: magic, format, length, game version and checksum, then the
// values, and at last the frames. On failure the replay may be partly filled, so test error first.
Decoded decode(std::string_view bytes) {
    Decoded d;
    Replay& r = d.replay;
    const auto fail = [&d](std::string why) {
        d.error = std::move(why);
        return d;
    };
    if (bytes.empty()) return fail("the file is empty");
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return fail("not a Quorix replay");
    In in{bytes, sizeof kMagic};
    const auto version = in.get<std::uint8_t>();
    if (in.shortOf) return fail("the file is cut short");
    if (version != kFormatVersion)
        return fail("a replay in format " + std::to_string(version) + "; this game reads format " +
                    std::to_string(kFormatVersion));
    const auto nameLength = in.get<std::uint8_t>();
    r.gameVersion = in.bytes(nameLength);
    if (in.shortOf) return fail("the file is cut short");
    // Leaves room for the checksum after the name; without this the cursor could stand past the
    // end of the shortened view set below.
    if (bytes.size() < in.at + 4) return fail("the file is cut short");
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    In tail{bytes, bytes.size() - 4};
    const bool intact = tail.get<std::uint32_t>() == crc32(body);
    if (r.gameVersion != kGameVersion) {
        // Named only when it reads as a version: a damaged one is damage.
        if (!intact) return fail("the file is damaged (its checksum does not match)");
        // The file's words on one line, in plain characters: it may hold anything.
        std::string named;
        for (const char c : r.gameVersion) named += c >= ' ' && c <= '~' ? c : '?';
        return fail("a replay of Quorix " + named + "; this is Quorix " + std::string(kGameVersion) +
                    ", which plays only its own");
    }
    if (!intact) return fail("the file is damaged (its checksum does not match)");
    in.s = body;
    r.seed = in.get<std::uint32_t>();
    r.recordedAt = in.get<std::uint64_t>();
    for (std::uint32_t& word : r.start.rng.words) word = in.get<std::uint32_t>();
    r.start.rng.front = in.get<std::uint8_t>();
    r.start.rng.rear = in.get<std::uint8_t>();
    r.start.combo = in.get<std::int32_t>();
    r.start.comboTimer = in.get<float>();
    r.start.fireCooldown = in.get<float>();
    r.start.shakeTimer = in.get<float>();
    r.start.hitStopTimer = in.get<float>();
    r.start.flamePhase = in.get<float>();
    const auto lostIn = in.get<std::uint8_t>();
    for (float& v : r.start.stars) v = in.get<float>();
    r.ending.frames = in.get<std::uint64_t>();
    r.ending.score = in.get<std::int32_t>();
    r.ending.wave = in.get<std::int32_t>();
    r.ending.worldHash = in.get<std::uint64_t>();
    const auto frameBytes = in.get<std::uint32_t>();
    r.frames = in.bytes(frameBytes);
    // One test covers all the reads above, as shortOf sticks. The position must also be exactly at
    // the end, so surplus bytes are refused.
    if (in.shortOf || in.at != body.size()) return fail("the file's parts do not add up");
    // What the rules could not hold: each would index or loop out of bounds.
    const auto fr = r.start.rng.front, re = r.start.rng.rear;
    // Both indexes must be in range and a fixed distance apart round the ring. Adding kDegree
    // keeps the left side of % from going negative.
    if (fr < 0 || fr >= Rng::kDegree || re < 0 || re >= Rng::kDegree ||
        (fr - re + Rng::kDegree) % Rng::kDegree != Rng::kSeparation)
        return fail("the file's generator state is impossible");
    if (lostIn >= kGameStateCount || r.start.combo < 1 || r.start.combo > 8 || !plausible(r.start))
        return fail("the file's start is impossible");
    r.start.lostIn = static_cast<GameState>(lostIn);
    if (r.ending.frames == 0 || r.ending.frames > kMaxFrames) return fail("the file holds no game or too long a one");
    // Walks the code once, so that a break in it or a wrong count shows here and not in the middle
    // of playing.
    FrameReader frames(r.frames);
    Frame f;
    while (frames.next(f)) {
        // Stops one frame past the claimed count, itself at most kMaxFrames, however long the runs
        // say they are.
        if (frames.read() > r.ending.frames) break;
    }
    if (frames.bad() || frames.read() != r.ending.frames) return fail("the file's frames do not add up");
    return d;
}

}  // namespace replay
