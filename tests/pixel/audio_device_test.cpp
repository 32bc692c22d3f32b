// The sound device through the real SDL: which drivers open, that a failed
// open leaves a game that simply runs on, and that posted cues reach the output.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/sdl_shim.h"

namespace {

// SDL 3 reads its own copy of the environment, taken when it first looks, so a
// test that changes a variable mid-run changes that copy too.
void setVariable(const char* name, const char* value) {
#if QUORIX_SDL_MAJOR == 3
    if (value)
        SDL_SetEnvironmentVariable(SDL_GetEnvironment(), name, value, true);
    else
        SDL_UnsetEnvironmentVariable(SDL_GetEnvironment(), name);
#endif
#ifdef _WIN32
    _putenv_s(name, value ? value : "");  // an empty value removes the variable
#else
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

// Sets SDL's audio driver (and the disk driver's file, under both versions' names) for one test.
struct Driver {
    explicit Driver(const char* name, const std::string& file = "") {
        setVariable("SDL_AUDIODRIVER", name);
        setVariable("SDL_DISKAUDIOFILE", file.c_str());
        setVariable("SDL_AUDIO_DISK_OUTPUT_FILE", file.c_str());
    }
    ~Driver() {
        for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_AUDIO_DISK_OUTPUT_FILE"})
            setVariable(name, nullptr);
    }
};

TEST(AudioDevice, OpensWhereADriverExistsAndIsSilentWhereNot) {
    struct Case {
        const char* driver;
        bool opens;
    };
    for (const Case c : {Case{"dummy", true}, Case{"nonexistent", false}}) {
        SCOPED_TRACE(c.driver);
        Driver d(c.driver);
        Audio audio;
        EXPECT_EQ(audio.open(), c.opens);
        // Whether or not it opened, the loop's calls just work.
        CueSet cues;
        cues.record(Cue::Kill);
        audio.play(cues, Tune::Play);
        audio.toggleMute();
        EXPECT_TRUE(audio.muted());
        audio.setSilenced(true);
        audio.close();
        audio.close();
    }
}

// The largest sample magnitude in the float stereo file, bytes `from` up to `to`. Read once
// the device is closed: Windows lets nobody read a file SDL is still writing.
float peakBetween(const std::filesystem::path& file, std::uintmax_t from, std::uintmax_t to) {
    std::ifstream in(file, std::ios::binary);
    if (!in) ADD_FAILURE() << "cannot read " << file;
    in.seekg(static_cast<std::streamoff>(from));
    float peak = 0;
    for (std::uintmax_t at = from; at < to; at += sizeof(float)) {
        float x;
        if (!in.read(reinterpret_cast<char*>(&x), sizeof x)) break;
        peak = std::fmax(peak, std::fabs(x));
    }
    return peak;
}

// Waits until the disk driver has written `bytes` more; two minutes without them is a hang,
// a bound no loaded machine reaches for a fraction of a second of sound.
std::uintmax_t waitForMore(const std::filesystem::path& file, std::uintmax_t from, std::uintmax_t bytes) {
    for (int i = 0; i < 12000; ++i) {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(file, ec);
        if (!ec && size >= from + bytes) return size;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the disk driver stopped writing";
    return from;
}

TEST(AudioDevice, PostedCuesReachTheOutputAndMuteSilencesIt) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("quorix-audio-" + std::to_string(getpid()) + ".raw");
    Driver d("disk", file.string());
    Audio audio;
    ASSERT_TRUE(audio.open());
    constexpr std::uintmax_t kTenthOfASecond = 48000 / 10 * 2 * sizeof(float);

    const std::uintmax_t cueAt = waitForMore(file, 0, kTenthOfASecond);  // no tune, no cue: silence
    CueSet cues;
    cues.record(Cue::Bomb);
    audio.play(cues, Tune::None);
    const std::uintmax_t cueEnd = waitForMore(file, cueAt, 3 * kTenthOfASecond);

    audio.toggleMute();
    audio.play({}, Tune::Play);
    const std::uintmax_t mutedAt = waitForMore(file, cueEnd, kTenthOfASecond);  // what was mixed before the mute
    audio.play(cues, Tune::Play);
    const std::uintmax_t mutedEnd = waitForMore(file, mutedAt, 3 * kTenthOfASecond);
    audio.close();
    EXPECT_EQ(peakBetween(file, 0, cueAt), 0.0f);
    EXPECT_GT(peakBetween(file, cueAt, cueEnd), 0.1f);
    EXPECT_EQ(peakBetween(file, mutedAt, mutedEnd), 0.0f);
    std::filesystem::remove(file);
}

}  // namespace
