// The replay file: the frames' run-length code, the round trip, and every kind of
// bad file refused with its reason.
#include "replay/replay.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/version.h"
#include "sim/flow.h"

namespace {

using replay::Frame;
using replay::makeFrame;

// Gathers frames until next() returns false, which happens at the end of the code and also at a
// byte it refuses, so only bad() tells the two apart. A caller that passes no pointer sees a
// broken code merely as a shorter list.
std::vector<Frame> readAll(const std::string& code, bool* bad = nullptr) {
    replay::FrameReader r(code);
    std::vector<Frame> out;
    Frame f;
    while (r.next(f)) out.push_back(f);
    if (bad) *bad = r.bad();
    return out;
}

TEST(ReplayFrames, TheCodeGivesBackEveryFrame) {
    const Frame a = makeFrame(16, 0), b = makeFrame(17, replay::kFire | replay::kLeft);
    // A frame with new keys costs three bytes, and so does the first frame even with no key down;
    // a frame that keeps the keys costs one. So 26 equal frames fit in 3 + 1, the 27th pushes the
    // repeat into its longer form, and five alternating deltas take 3 + 4.
    const struct {
        const char* what;
        std::vector<Frame> frames;
        std::size_t most;  // bytes the code may take
    } cases[] = {
        {"none", {}, 0},
        {"one", {a}, 3},
        {"a run of 26", std::vector<Frame>(26, a), 4},
        {"a run of 27, past the short repeat", std::vector<Frame>(27, a), 5},
        {"a long run", std::vector<Frame>(100000, b), 7},
        {"alternating deltas, same keys", {a, makeFrame(17, 0), a, makeFrame(17, 0), a}, 7},
        {"new keys each frame", {a, b, a, b}, 12},
        {"the edges of the delta", {makeFrame(0, 0), makeFrame(100, replay::kAllKeys), makeFrame(0, 1)}, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        replay::FrameWriter w;
        for (const Frame f : c.frames) w.add(f);
        // The bytes are read straight after the last add(), with no closing call, so a run still
        // open must already be in them.
        EXPECT_EQ(w.count(), c.frames.size());
        EXPECT_LE(w.bytes().size(), c.most);
        EXPECT_EQ(readAll(w.bytes()), c.frames);
    }
    // A frame longer than the frame's cap is the cap, which plays the same step.
    EXPECT_EQ(replay::deltaOf(makeFrame(250, 0)), replay::kMaxDeltaMs);
}

TEST(ReplayFrames, ABrokenCodeStops) {
    const struct {
        const char* what;
        // Codes holding a zero byte are built with an explicit length: from a bare literal the
        // string would end at the first zero, and "\x90\x00\x40" would shrink to one byte and test
        // a different fault.
        std::string code;
    } cases[] = {
        {"a repeat before any frame", "\x65"},
        {"a frame of old keys before any", "\x10"},
        {"new keys cut short", std::string("\x90\x01", 2)},
        {"keys past the fourteen", std::string("\x90\x00\x40", 3)},
        {"a byte no code uses", std::string("\x90\x00\x00\xf0", 4)},
        {"a long repeat of nothing", std::string("\x90\x00\x00\x7f\x00", 5)},
        {"a long repeat cut short", std::string("\x90\x00\x00\x7f\x80", 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool bad = false;
        readAll(c.code, &bad);
        EXPECT_TRUE(bad);
    }
}

TEST(ReplayInput, TheRulesReadBackTheKeysRecorded) {
    Input in;
    in.now[static_cast<std::size_t>(Key::Left)] = true;
    in.now[static_cast<std::size_t>(Key::Space)] = true;
    in.before[static_cast<std::size_t>(Key::Space)] = true;  // fire held on: not a press of Space
    in.wentDown[static_cast<std::size_t>(Key::B)] = true;    // a tap between two frames
    in.now[static_cast<std::size_t>(Key::Num4)] = true;      // went down this frame
    in.now[static_cast<std::size_t>(Key::M)] = true;         // not the rules' key
    const std::uint16_t keys = replay::keysOf(in);
    // Left is recorded as held and Space as fire without a press. B counts as pressed though it is
    // not down now, because wentDown caught the tap. The digits' press bits are consecutive, so
    // Num4 sits three above kPress1.
    EXPECT_EQ(keys, replay::kLeft | replay::kFire | replay::kPressB | (replay::kPress1 << 3));
    Input back;
    replay::inputOf(keys, back);
    for (const Key k : {Key::A, Key::Left, Key::D, Key::Right, Key::Space, Key::Num1, Key::Num2, Key::Num3, Key::Num4,
                        Key::Num5, Key::B, Key::C, Key::H, Key::R, Key::Return}) {
        const bool left = k == Key::A || k == Key::Left;
        const bool right = k == Key::D || k == Key::Right;
        // A and Left share one recorded bit, as do D and Right, and it says held, not pressed.
        // Their press edge is therefore not expected back.
        if (k != Key::A && k != Key::Left && k != Key::D && k != Key::Right) {
            EXPECT_EQ(back.pressed(k), in.pressed(k)) << static_cast<int>(k);
        }
        // Which key of a pair was down is lost, so the pair is compared as one. Here only Left
        // went in, yet the pass for A demands that A reads back as held. Space must come back held
        // while the check above keeps it unpressed.
        if (left || right || k == Key::Space) {
            EXPECT_EQ(back.held(k) || back.held(left    ? Key::A
                                                : right ? Key::D
                                                        : k),
                      in.held(k) || in.held(left    ? Key::Left
                                            : right ? Key::Right
                                                    : k));
        }
    }
}

replay::Replay sample() {
    World title = makeWorld(99);
    title.rng.next();
    // These values are moved off what makeWorld gives, so a start that forgot to carry them would
    // show in the round trip.
    title.comboTimer = 0.5f;
    title.combo = 3;
    title.stars[7].y = 123.25f;
    replay::Replay r;
    r.gameVersion = kGameVersion;
    r.seed = 99;
    r.recordedAt = 1800000000;
    r.start = replay::startOf(title);
    replay::FrameWriter w;
    // The delta changes on every frame, 16, 17, 16, so no two neighbours are equal and the code
    // holds no repeats. Return is pressed at frames 0, 50 and so on up to 250.
    for (int i = 0; i < 300; ++i) w.add(makeFrame(16 + i % 2, i % 50 == 0 ? replay::kPressReturn : replay::kFire));
    r.frames = w.bytes();
    r.ending = {w.count(), 12340, 6, 0x0123456789abcdefull};
    return r;
}

// The same bytes with the checksum made right again: what a hand-made file looks like.
std::string resealed(std::string bytes) {
    // Drops the old checksum, the last four bytes; the input must be at least that long, or the
    // size would wrap round.
    bytes.resize(bytes.size() - 4);
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        // Without the cast a char above 0x7f could be negative and spill ones into the upper 24
        // bits.
        c ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    c ^= 0xFFFFFFFFu;
    // Lowest byte first: 0x11223344 is appended as 44 33 22 11.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((c >> (8 * i)) & 0xff));
    return bytes;
}

TEST(ReplayFile, RoundTrip) {
    const replay::Replay r = sample();
    const replay::Decoded d = replay::decode(replay::encode(r));
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.replay.gameVersion, r.gameVersion);
    EXPECT_EQ(d.replay.seed, r.seed);
    EXPECT_EQ(d.replay.recordedAt, r.recordedAt);
    EXPECT_EQ(d.replay.frames, r.frames);
    EXPECT_EQ(d.replay.ending, r.ending);
    const World a = replay::worldAt(r.seed, r.start), b = replay::worldAt(d.replay.seed, d.replay.start);
    EXPECT_EQ(a.rng.words, b.rng.words);
    // Compared with the literals from sample(), not with a: both worlds come from a start, so a
    // field startOf dropped would be missing from both and still match.
    EXPECT_EQ(b.combo, 3);
    EXPECT_EQ(b.comboTimer, 0.5f);
    EXPECT_EQ(b.stars[7].y, 123.25f);
    EXPECT_EQ(a.stars[179].x, b.stars[179].x);
}

TEST(ReplayFile, EveryBadFileIsRefusedWithItsReason) {
    const std::string good = replay::encode(sample());
    // The checksum is left stale, so the cases for magic and format also show that those are
    // checked before it.
    const auto at = [&](std::size_t offset, char value) {
        std::string s = good;
        s[offset] = value;
        return s;
    };
    replay::Replay other = sample();
    other.gameVersion = "0.9";
    replay::Replay oddName = sample();
    oddName.gameVersion = "2.0\n\x1b[2J";
    replay::Replay noFrames = sample();
    // Claims 301 frames over a code of 300, under a checksum that encode() makes right.
    noFrames.ending.frames += 1;
    replay::Replay nan = sample();
    // NaN compares false with every bound, so a test for "too small or too large" alone would let
    // it through.
    nan.start.stars[11] = std::numeric_limits<float>::quiet_NaN();
    replay::Replay farStar = sample();
    farStar.start.stars[10] = 5000;
    replay::Replay badRng = sample();
    badRng.start.rng.rear = badRng.start.rng.front;
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;  // a part of the one line
    } cases[] = {
        {"empty", "", "empty"},
        {"another magic", at(0, 'X'), "not a Quorix replay"},
        {"three bytes", good.substr(0, 3), "not a Quorix replay"},
        {"a later format", at(4, 2), "format 2"},
        {"another game's version", replay::encode(other), "a replay of Quorix 0.9; this is Quorix 1.0"},
        {"cut in the middle", good.substr(0, good.size() / 2), "damaged"},
        {"cut in the version", good.substr(0, 6), "cut short"},
        {"one byte more", good + "x", "damaged"},
        {"another version's name, not to be printed as it is", replay::encode(oddName), "Quorix 2.0??[2J;"},
        {"frames that do not add up", replay::encode(noFrames), "frames do not add up"},
        {"an impossible generator", replay::encode(badRng), "generator"},
        {"a star that is no number", replay::encode(nan), "start is impossible"},
        {"a star off the field", replay::encode(farStar), "start is impossible"},
        {"parts that do not add up", resealed(good.substr(0, 60) + good.substr(64)), "do not add up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const replay::Decoded d = replay::decode(c.bytes);
        EXPECT_NE(d.error.find(c.reason), std::string::npos) << d.error;
        EXPECT_EQ(d.error.find('\n'), std::string::npos);
    }
    // Every bit of the file flipped, one at a time: none is taken for a replay.
    for (std::size_t bit = 0; bit < good.size() * 8; ++bit) {
        // A fresh copy each time keeps exactly one bit wrong; bit 13, for instance, is mask 0x20
        // in byte 1.
        std::string s = good;
        s[bit / 8] = static_cast<char>(s[bit / 8] ^ (1 << (bit % 8)));
        ASSERT_NE(replay::decode(s).error, "") << "bit " << bit;
    }
}

}  // namespace
