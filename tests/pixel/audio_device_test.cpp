// The sound device through the real SDL: which drivers open, that a failed
// open leaves a game that simply runs on, and that posted cues reach the output.
#include <gtest/gtest.h>

#include <unistd.h>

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
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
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

// The largest sample magnitude in the float stereo file, from byte `from` on.
float peakFrom(const std::filesystem::path& file, std::uintmax_t from) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    float peak = 0;
    for (float x; in.read(reinterpret_cast<char*>(&x), sizeof x);) peak = std::fmax(peak, std::fabs(x));
    return peak;
}

// Waits, up to ten seconds, until the disk driver has written `bytes` more.
std::uintmax_t waitForMore(const std::filesystem::path& file, std::uintmax_t from, std::uintmax_t bytes) {
    for (int i = 0; i < 1000; ++i) {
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

    std::uintmax_t at = waitForMore(file, 0, kTenthOfASecond);
    EXPECT_EQ(peakFrom(file, 0), 0.0f);  // no tune, no cue: silence
    CueSet cues;
    cues.record(Cue::Bomb);
    audio.play(cues, Tune::None);
    std::uintmax_t next = waitForMore(file, at, 3 * kTenthOfASecond);
    EXPECT_GT(peakFrom(file, at), 0.1f);

    audio.toggleMute();
    audio.play({}, Tune::Play);
    at = waitForMore(file, next, kTenthOfASecond);  // what was mixed before the mute
    audio.play(cues, Tune::Play);
    next = waitForMore(file, at, 3 * kTenthOfASecond);
    audio.close();
    EXPECT_EQ(peakFrom(file, at), 0.0f);
    std::filesystem::remove(file);
}

}  // namespace
