// The synthesiser and mixer without a device: every cue's sound, the voice
// cap, the limiter, determinism, mute, the tunes and the hand-over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "alloc_count.h"
#include "audio/mailbox.h"
#include "audio/mixer.h"

namespace {

// Plays cues and tunes through a Mixer with no sound device and judges the samples it gives back.
// Tests build a CueSet, hand it to play and pull output with render, which checks both channels
// and returns the left one for rms, peak, audibleSeconds or difference to reduce to a number. A
// Mixer keeps its voices and tune position between calls, so each render carries on where the last
// ended, and comparisons start from fresh mixers. The last tests go through AudioMailbox, posting
// cues as frames would and rendering as the audio thread would.
constexpr float kRate = 48000;
constexpr int kFrame = 800;  // samples in one 60 Hz frame
// An absolute sample level, 80 dB below full scale; a fading tail under it counts as silence.
constexpr float kAudible = 1e-4f;

CueSet cues(std::initializer_list<Cue> list) {
    CueSet s;
    for (Cue c : list) s.record(c);
    return s;
}

// The left channel of seconds of output; the test also checks the right matches.
std::vector<float> render(Mixer& m, float seconds) {
    // The frame count is truncated before it is doubled, so the buffer always holds whole left and
    // right pairs: 0.005 s gives 240 frames and 480 floats.
    std::vector<float> stereo(2 * static_cast<std::size_t>(seconds * kRate));
    m.mix(stereo.data(), static_cast<int>(stereo.size() / 2));
    std::vector<float> left(stereo.size() / 2);
    for (std::size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(stereo[2 * i], stereo[2 * i + 1]);
        left[i] = stereo[2 * i];
    }
    return left;
}

// The mixer is new and has no tune, so the cue is all that sounds. The default 1.6 s outlasts the
// longest entry in kLengths, 1.20 s, so no cue's end is cut off.
std::vector<float> renderCue(Cue c, float seconds = 1.6f) {
    Mixer m(kRate);
    m.play(cues({c}));
    return render(m, seconds);
}

// Sums in double, because a float total would lose small squares over tens of thousands of
// samples. An empty vector gives 0 instead of a division by zero.
float rms(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s) sum += static_cast<double>(x) * x;
    return s.empty() ? 0 : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

float peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

// Seconds from the start to just after the last audible sample.
float audibleSeconds(const std::vector<float>& s) {
    // The test decrements i before the body runs, so the unsigned index goes from the last sample
    // to 0 without wrapping, and an empty vector skips the loop. A last audible sample at 2399
    // gives 2400 / 48000 = 0.05 s.
    for (std::size_t i = s.size(); i-- > 0;) {
        if (std::fabs(s[i]) > kAudible) return static_cast<float>(i + 1) / kRate;
    }
    return 0;
}

// How far two sounds are apart, relative to how loud they are.
float difference(const std::vector<float>& a, const std::vector<float>& b) {
    // The shorter sound is padded with silence, so a difference in length counts too. Equal sounds
    // give 0, and one sound against silence gives 1. Two silent inputs give NaN, which fails
    // EXPECT_GT and EXPECT_LT alike.
    std::vector<float> d(std::max(a.size(), b.size()), 0.0f);
    for (std::size_t i = 0; i < d.size(); ++i) d[i] = (i < a.size() ? a[i] : 0) - (i < b.size() ? b[i] : 0);
    return rms(d) / std::max(rms(a), rms(b));
}

struct Expected {
    Cue cue;
    float seconds;  // how long it sounds
};

// Shots repeat several times a second and must stay short; big events ring on.
constexpr Expected kLengths[] = {
    {Cue::ShotSpread, 0.05f},    {Cue::ShotLaser, 0.06f},     {Cue::ShotHoming, 0.08f},    {Cue::ShotPiercing, 0.09f},
    {Cue::EnemyHit, 0.04f},      {Cue::Kill, 0.24f},          {Cue::PlayerHit, 0.40f},     {Cue::ShieldAbsorbed, 0.16f},
    {Cue::PowerUpPower, 0.235f}, {Cue::PowerUpShield, 0.20f}, {Cue::PowerUpBomb, 0.19f},   {Cue::PowerUpDrone, 0.20f},
    {Cue::Bomb, 0.75f},          {Cue::BossStage, 0.42f},     {Cue::BossDestroyed, 1.20f}, {Cue::WaveCleared, 0.32f},
    {Cue::Purchase, 0.21f},      {Cue::Continue, 0.32f},      {Cue::GameOver, 0.85f},      {Cue::MenuConfirm, 0.12f},
};
// Compares counts, so a new cue kind stops the build until the table gets another row.
static_assert(std::size(kLengths) == kCueKinds, "every cue is listed");

TEST(CueSounds, EachCueSoundsForItsLengthThenStops) {
    for (const Expected& e : kLengths) {
        SCOPED_TRACE(static_cast<int>(e.cue));
        const std::vector<float> s = renderCue(e.cue);
        const float heard = audibleSeconds(s);
        // Measures just the expected length, since the silence after it would dilute the average:
        // ShotSpread is judged on its first 2400 samples of 76800.
        EXPECT_GT(rms(std::vector<float>(s.begin(), s.begin() + static_cast<long>(e.seconds * kRate))), 0.01f);
        // The window is lopsided: a fade may sink below kAudible up to 20 ms early, but may
        // overrun by just 2 ms, or 96 samples. EnemyHit at 0.04 s must end between 0.02 and 0.042
        // s.
        EXPECT_GT(heard, e.seconds - 0.02f);
        EXPECT_LE(heard, e.seconds + 0.002f);
    }
}

TEST(CueSounds, WeaponClassesAndPowerUpKindsSoundDifferent) {
    const std::vector<std::vector<Cue>> groups = {
        {Cue::ShotSpread, Cue::ShotLaser, Cue::ShotHoming, Cue::ShotPiercing},
        {Cue::PowerUpPower, Cue::PowerUpShield, Cue::PowerUpBomb, Cue::PowerUpDrone},
    };
    for (const auto& group : groups) {
        for (std::size_t i = 0; i < group.size(); ++i) {
            // Starting at i + 1 takes each pair once and never sets a cue against itself, so a
            // group of four gives six comparisons.
            for (std::size_t j = i + 1; j < group.size(); ++j) {
                SCOPED_TRACE(testing::Message() << static_cast<int>(group[i]) << " vs " << static_cast<int>(group[j]));
                EXPECT_GT(difference(renderCue(group[i], 0.3f), renderCue(group[j], 0.3f)), 0.5f);
            }
        }
    }
}

TEST(CueSounds, CueSetMapsWeaponClassesAndPowerUpKindsInOrder) {
    EXPECT_EQ(shotCue(0), Cue::ShotSpread);
    EXPECT_EQ(shotCue(3), Cue::ShotPiercing);
    EXPECT_EQ(powerUpCue(0), Cue::PowerUpPower);
    EXPECT_EQ(powerUpCue(3), Cue::PowerUpDrone);
}

TEST(Mixer, EveryVoiceAtOnceStaysUnderFullScale) {
    float loudest = 0;  // the sum of the loudest sounds' peaks: far past full scale unlimited
    std::vector<float> levels;
    for (int k = 0; k < kCueKinds; ++k) {
        float level = 0;
        for (const Layer& l : soundFor(static_cast<Cue>(k)).layers) level += l.level;
        levels.push_back(level);
    }
    // Sorting through reverse iterators puts the largest level first, so the next loop adds up the
    // kMaxVoices loudest.
    std::sort(levels.rbegin(), levels.rend());
    for (int k = 0; k < kMaxVoices; ++k) loudest += levels[k];
    // Checks the premise: if the levels could not add up past full scale, the peak check below
    // would pass without any limiting.
    ASSERT_GT(loudest, 2.0f);

    CueSet all;
    for (int k = 0; k < kCueKinds; ++k) all.record(static_cast<Cue>(k));
    Mixer m(kRate);
    m.setTune(Tune::Play);
    std::vector<float> out;
    for (int frame = 0; frame < 120; ++frame) {  // every kind again each frame, for two seconds
        m.play(all);
        // Holds before anything is rendered, so play itself must assign the voices and stop at the
        // cap.
        EXPECT_EQ(m.activeVoices(), kMaxVoices);
        const std::vector<float> s = render(m, kFrame / kRate);
        out.insert(out.end(), s.begin(), s.end());
    }
    EXPECT_LE(peak(out), kOutputPeak + 1e-6f);
    EXPECT_GT(peak(out), 0.5f);  // limited, not silenced
}

TEST(Mixer, WhenFullANewSoundReplacesTheOldest) {
    // The shortest sound here lasts 0.16 s and the whole loop renders 45 ms, so none ends by
    // itself and a missing one was replaced. The oldest, BossDestroyed, is also the longest, so
    // replacing the sound nearest its end would fail the test.
    const Cue order[] = {Cue::BossDestroyed, Cue::Bomb,        Cue::GameOver,       Cue::PlayerHit, Cue::BossStage,
                         Cue::Continue,      Cue::WaveCleared, Cue::ShieldAbsorbed, Cue::Kill};
    static_assert(std::size(order) == kMaxVoices + 1);
    Mixer m(kRate);
    for (Cue c : order) {
        m.play(cues({c}));
        render(m, 0.005f);
    }
    EXPECT_EQ(m.activeVoices(), kMaxVoices);
    EXPECT_FALSE(m.playing(order[0]));
    for (std::size_t i = 1; i < std::size(order); ++i) EXPECT_TRUE(m.playing(order[i])) << i;
}

TEST(Mixer, AKindAlreadySoundingRestartsInItsOwnVoice) {
    Mixer m(kRate);
    m.play(cues({Cue::Bomb}));
    // Ten frames last 0.167 s, less than Kill's 0.24 s, so every earlier Kill would still be
    // sounding if each took a new voice. They would fill the mixer, and the count would not stay
    // at 2.
    for (int frame = 0; frame < 10; ++frame) {
        m.play(cues({Cue::Kill}));
        render(m, kFrame / kRate);
    }
    EXPECT_EQ(m.activeVoices(), 2);
    EXPECT_TRUE(m.playing(Cue::Bomb));
}

TEST(Mixer, ABurstInOneFramePlaysEachKindOnce) {
    CueSet burst;
    for (int i = 0; i < 40; ++i) burst.record(Cue::Kill);
    for (int i = 0; i < 5; ++i) burst.record(Cue::ShotSpread);
    Mixer many(kRate), once(kRate);
    many.play(burst);
    once.play(cues({Cue::Kill, Cue::ShotSpread}));
    EXPECT_EQ(many.activeVoices(), 2);
    // Compares sample by sample with no tolerance, so a burst that came out even slightly louder
    // would show.
    EXPECT_EQ(render(many, 0.3f), render(once, 0.3f));
}

// Frames of play: the tune, a shot every few frames, now and then a kill or a bomb.
std::vector<float> scriptedSession() {
    Mixer m(kRate);
    m.setTune(Tune::Play);
    std::vector<float> out;
    for (int frame = 0; frame < 90; ++frame) {
        CueSet c;
        // Shots fall on frames 0, 7, 14 and so on to 84, kills on 5, 28, 51 and 74; frame 28 has
        // both. The other frames, except the bomb's, play an empty set.
        if (frame % 7 == 0) c.record(Cue::ShotSpread);
        if (frame % 23 == 5) c.record(Cue::Kill);
        if (frame == 40) c.record(Cue::Bomb);
        m.play(c);
        const std::vector<float> s = render(m, kFrame / kRate);
        out.insert(out.end(), s.begin(), s.end());
    }
    return out;
}

TEST(Mixer, TheSameCuesGiveTheSameSamples) {
    const std::vector<float> a = scriptedSession();
    // Two silent sessions would also be equal, so the sound is checked first.
    EXPECT_GT(rms(a), 0.01f);
    EXPECT_EQ(a, scriptedSession());
}

TEST(Mixer, MutedGivesZerosAndDropsCues) {
    Mixer m(kRate);
    m.setTune(Tune::Title);
    m.play(cues({Cue::Bomb}));
    EXPECT_GT(peak(render(m, 0.1f)), 0.05f);
    m.setMuted(true);
    m.play(cues({Cue::Kill}));
    // With the 0.1 s before it, this reaches 0.6 s, short of Bomb's 0.75 s. The voice count of 0
    // below therefore comes from muting, not from the bomb running out.
    const std::vector<float> muted = render(m, 0.5f);
    EXPECT_TRUE(std::all_of(muted.begin(), muted.end(), [](float x) { return x == 0.0f; }));
    m.setMuted(false);
    EXPECT_EQ(m.activeVoices(), 0);          // nothing muted comes back
    EXPECT_GT(peak(render(m, 0.5f)), 0.0f);  // the tune carries on
}

// The player's volumes: full leaves every sample as it was, none silences its half alone.
TEST(Mixer, GainsScaleTheTuneAndTheEffectsApart) {
    const auto session = [](float music, float effects, Tune tune, bool cue) {
        Mixer m(kRate);
        m.setGains(music, effects);
        m.setTune(tune);
        if (cue) m.play(cues({Cue::Bomb}));
        return render(m, 0.3f);
    };
    const auto unset = [] {
        Mixer m(kRate);
        m.setTune(Tune::Title);
        m.play(cues({Cue::Bomb}));
        return render(m, 0.3f);
    };
    // Exact equality: a gain of 1 must leave the very samples of a mixer whose gains were never
    // set.
    EXPECT_EQ(session(1, 1, Tune::Title, true), unset());
    EXPECT_EQ(peak(session(1, 0, Tune::None, true)), 0.0f);    // effects off: the bomb is silent
    EXPECT_EQ(peak(session(0, 1, Tune::Title, false)), 0.0f);  // music off: the tune is
    EXPECT_GT(peak(session(0, 1, Tune::Title, true)), 0.05f);  // and the bomb still sounds
    const float quiet = rms(session(0.25f, 1, Tune::Title, false));
    const float loud = rms(session(1, 1, Tune::Title, false));
    // The slack is a tenth of the expected quarter: a loud of 0.04 allows 0.009 to 0.011.
    EXPECT_NEAR(quiet, loud / 4, loud / 40);
}

TEST(Mixer, SteadyMixingAllocatesNothing) {
    Mixer m(kRate);
    m.setTune(Tune::Play);
    std::vector<float> buffer(2 * 512);
    CueSet all;
    for (int k = 0; k < kCueKinds; ++k) all.record(static_cast<Cue>(k));
    // The buffer and the cue set are built before this count, so whatever is added afterwards
    // comes from play, setTune or mix.
    const std::size_t before = allocationCount();
    for (int block = 0; block < 200; ++block) {
        if (block % 3 == 0) m.play(all);
        if (block == 100) m.setTune(Tune::Title);
        // Calls mix directly, because the render helper allocates two vectors of its own.
        m.mix(buffer.data(), 512);
    }
    EXPECT_EQ(allocationCount(), before);
    EXPECT_GT(peak(buffer), 0.0f);
}

TEST(Tunes, EachTuneIsAudibleLoopsAndSitsUnderTheCueSounds) {
    const float kill = peak(renderCue(Cue::Kill));
    for (Tune t : {Tune::Title, Tune::Play}) {
        SCOPED_TRACE(static_cast<int>(t));
        const float loop = 64 * scoreFor(t).stepSeconds;
        Mixer m(kRate);
        m.setTune(t);
        // Declarators in one declaration are initialised left to right, so first is the opening
        // pass of the 64 steps and second the pass after it.
        const std::vector<float> first = render(m, loop), second = render(m, loop);
        EXPECT_GT(rms(first), 0.01f);
        EXPECT_NEAR(rms(second), rms(first), 0.05f * rms(first));
        EXPECT_LT(peak(first), 0.6f * kill);
    }
    Mixer none(kRate);
    EXPECT_EQ(peak(render(none, 0.5f)), 0.0f);
}

TEST(Tunes, AChangedTuneStartsFromItsTop) {
    Mixer fresh(kRate), changed(kRate);
    fresh.setTune(Tune::Title);
    changed.setTune(Tune::Title);
    render(changed, 1.3f);
    changed.setTune(Tune::Play);
    render(changed, 0.7f);
    changed.setTune(Tune::Title);
    changed.setTune(Tune::Title);  // the same tune again carries on
    // The two renders may run in either order, which is harmless as each has its own mixer.
    EXPECT_LT(difference(render(changed, 1.0f), render(fresh, 1.0f)), 0.05f);
}

TEST(Mailbox, FramesAddUpUntilTheAudioThreadTakesThem) {
    AudioMailbox box;
    Mixer m(kRate);
    std::vector<float> buffer(2 * 256);
    box.post(cues({Cue::Kill}));
    box.post(cues({Cue::Bomb, Cue::Kill}));
    // 256 frames are about 5 ms, far less than either cue lasts, so both must still be playing
    // afterwards.
    box.render(m, buffer.data(), 256);
    EXPECT_TRUE(m.playing(Cue::Kill));
    EXPECT_TRUE(m.playing(Cue::Bomb));
    // Rendering has to empty the set, or the next block would start the same cues again.
    EXPECT_EQ(box.cues.load(), 0u);
}

TEST(Mailbox, MutedOrSilencedIsSilent) {
    struct Case {
        bool muted, silenced, heard;
    };
    for (const Case c :
         {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.muted << c.silenced);
        AudioMailbox box;
        box.tune = Tune::Title;
        box.muted = c.muted;
        box.silenced = c.silenced;
        box.post(cues({Cue::MenuConfirm}));
        Mixer m(kRate);
        std::vector<float> buffer(2 * 4800);
        box.render(m, buffer.data(), 4800);
        // Compares two booleans, so a case fails both when it should be silent and sounds, and
        // when it should sound and is silent. The 0.1 s block lies within MenuConfirm's 0.12 s.
        EXPECT_EQ(peak(buffer) > 0.01f, c.heard);
    }
}

}  // namespace
