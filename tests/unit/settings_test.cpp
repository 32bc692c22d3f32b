// The settings file as a player or a stray program may leave it: read once at start,
// never a reason not to start, each bad value its default and one line naming its key.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/settings.h"
#include "temp_workdir.h"

namespace {

// What loadSettings wrote on its log.
struct Logged {
    Settings settings;
    std::string log;
};

Logged load(const std::filesystem::path& file) {
    std::FILE* log = std::tmpfile();
    EXPECT_NE(log, nullptr);
    Logged out{loadSettings(file, log), {}};
    std::rewind(log);
    char buf[512];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, log)) > 0) out.log.append(buf, n);
    std::fclose(log);
    return out;
}

void write(const std::string& text) { std::ofstream(kSettingsFile, std::ios::binary) << text; }

std::size_t lines(const std::string& s) { return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n')); }

Settings changedEverywhere() {
    Settings s;
    s.musicVolume = 3;
    s.effectsVolume = 0;
    s.shake = ShakeLevel::Third;
    s.blink = HitBlink::Dim;
    s.palette = PaletteChoice::ColourSafe;
    s.scaling = Scaling::Whole;
    s.fullscreen = true;
    Action holder{};
    EXPECT_EQ(bindKey(s.keys, Action::Fire, 9, holder), BindResult::Bound);  // F
    return s;
}

using SettingsFile = InTempDir;

TEST_F(SettingsFile, MissingIsTheDefaultsSilently) {
    const Logged got = load(kSettingsFile);
    EXPECT_EQ(got.settings, Settings{});
    EXPECT_EQ(got.log, "");
}

TEST_F(SettingsFile, WrittenAndReadBackWholeAndDefaultsReadAsDefaults) {
    for (const Settings& s : {Settings{}, changedEverywhere()}) {
        ASSERT_TRUE(saveSettings(kSettingsFile, s, stderr));
        const Logged got = load(kSettingsFile);
        EXPECT_EQ(got.settings, s);
        EXPECT_EQ(got.log, "");
    }
    // One file and nothing beside it: the write left no temporary.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

// Each bad value falls back alone: the good line after it still counts.
struct BadValue {
    const char* line;
    const char* key;  // named on the log
};

TEST_F(SettingsFile, EachBadValueIsItsDefaultWithOneLineNamingItsKey) {
    const BadValue cases[] = {
        {"music_volume = 11", "music_volume"},
        {"music_volume = -1", "music_volume"},
        {"music_volume = 5x", "music_volume"},
        {"effects_volume =", "effects_volume"},
        {"screen_shake = wobbly", "screen_shake"},
        {"hit_blink = sometimes", "hit_blink"},
        {"palette = red", "palette"},
        {"scaling = huge", "scaling"},
        {"fullscreen = maybe", "fullscreen"},
        {"key_bomb = NO SUCH KEY", "key_bomb"},
        {"key_bomb = B, N, M", "key_bomb"},
        {"key_bomb = ESCAPE", "key_bomb"},
        {"key_bomb = A", "key_bomb"},  // LEFT has A in play
    };
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.line);
        // The good lines after it stand, its own key's included.
        write(std::string(c.line) + "\nmusic_volume = 4\neffects_volume = 7\n");
        const Logged got = load(kSettingsFile);
        Settings expected;
        expected.musicVolume = 4;
        expected.effectsVolume = 7;
        EXPECT_EQ(got.settings, expected);
        EXPECT_EQ(lines(got.log), 1u) << got.log;
        EXPECT_NE(got.log.find(std::string("of ") + c.key + " "), std::string::npos) << got.log;
    }
}

TEST_F(SettingsFile, UnknownKeysCommentsAndLooseSpacingAreFine) {
    write("# mine\n  palette=colour-blind  \r\nvolume_of_everything = 3\nnot a setting\n\nkey_fire = f\n");
    const Logged got = load(kSettingsFile);
    EXPECT_EQ(got.log, "");
    EXPECT_EQ(got.settings.palette, PaletteChoice::ColourSafe);
    EXPECT_EQ(got.settings.keys.keys[static_cast<std::size_t>(Action::Fire)], (ActionKeys{9, 0}));
    EXPECT_EQ(got.settings.musicVolume, kMaxVolume);
}

TEST_F(SettingsFile, OverTheLimitOrNoRegularFileIsTheDefaultsWithOneLine) {
    write("palette = colour-blind\n" + std::string(kSettingsLimit, '#'));
    Logged got = load(kSettingsFile);
    EXPECT_EQ(got.settings, Settings{});
    EXPECT_EQ(lines(got.log), 1u) << got.log;

    std::filesystem::remove(kSettingsFile);
    std::filesystem::create_directory(kSettingsFile);
    got = load(kSettingsFile);
    EXPECT_EQ(got.settings, Settings{});
    EXPECT_EQ(lines(got.log), 1u) << got.log;

#ifndef _WIN32
    // A FIFO with no writer: opening it for reading would wait for one; the read must not.
    std::filesystem::remove(kSettingsFile);
    ASSERT_EQ(::mkfifo(kSettingsFile, 0600), 0);
    got = load(kSettingsFile);
    EXPECT_EQ(got.settings, Settings{});
    EXPECT_EQ(lines(got.log), 1u) << got.log;
#endif
}

TEST(SettingsView, ShakeAndVolumeAsThePlayerSetThem) {
    EXPECT_EQ(shakeSeen(ShakeLevel::Full, -6), -6);
    EXPECT_EQ(shakeSeen(ShakeLevel::Third, -6), -2);
    EXPECT_EQ(shakeSeen(ShakeLevel::Third, 5), 2);
    EXPECT_EQ(shakeSeen(ShakeLevel::Off, 5), 0);
    EXPECT_EQ(volumeGain(kMaxVolume), 1.0f);  // exactly: the full volume leaves samples alone
    EXPECT_EQ(volumeGain(0), 0.0f);
    for (int v = 1; v <= kMaxVolume; ++v) EXPECT_LT(volumeGain(v - 1), volumeGain(v));
}

}  // namespace
