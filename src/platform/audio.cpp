#include "platform/audio.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <array>
#include <optional>

#include "audio/mailbox.h"
#include "audio/mixer.h"

#include "platform/sdl_shim.h"

// The two versions differ in kind here, not in a name or two: SDL 2 pulls samples
// through a device callback, SDL 3 through a stream's. So each has its own half.

namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr int kDeviceFrames = 512;  // about 11 ms a buffer: well under 50 ms end to end

}  // namespace

struct Audio::Impl {
    AudioMailbox box;
    std::optional<Mixer> mixer;  // made once the device's rate is known
    bool subsystem = false;
#if QUORIX_SDL_MAJOR == 3
    SDL_AudioStream* stream = nullptr;
    std::array<float, kChannels * kDeviceFrames> chunk{};  // the callback's only buffer

    // The stream asks for more: mix it chunk by chunk into the fixed buffer.
    static void feed(void* self, SDL_AudioStream* stream, int wanted, int /*total*/) {
        auto& impl = *static_cast<Impl*>(self);
        constexpr int kFrameBytes = kChannels * static_cast<int>(sizeof(float));
        for (int frames = wanted / kFrameBytes; frames > 0;) {
            const int n = frames < kDeviceFrames ? frames : kDeviceFrames;
            impl.box.render(*impl.mixer, impl.chunk.data(), n);
            SDL_PutAudioStreamData(stream, impl.chunk.data(), n * kFrameBytes);
            frames -= n;
        }
    }
#else
    SDL_AudioDeviceID device = 0;

    static void feed(void* self, Uint8* bytes, int length) {
        auto& impl = *static_cast<Impl*>(self);
        const int frames = length / (kChannels * static_cast<int>(sizeof(float)));
        impl.box.render(*impl.mixer, reinterpret_cast<float*>(bytes), frames);
    }
#endif

    bool start();
    void stop();
};

#if QUORIX_SDL_MAJOR == 3

bool Audio::Impl::start() {
    if (!SDL_InitSubSystem(SDL_INIT_AUDIO)) return false;
    subsystem = true;
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_SAMPLE_FRAMES, "512");  // kDeviceFrames, as SDL 2 is asked
    mixer.emplace(static_cast<float>(kRate));                 // the stream converts to the device's rate
    const SDL_AudioSpec spec{SDL_AUDIO_F32, kChannels, kRate};
    stream = SDL_OpenAudioDeviceStream(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &spec, feed, this);
    return stream != nullptr && SDL_ResumeAudioStreamDevice(stream);
}

void Audio::Impl::stop() {
    if (stream) SDL_DestroyAudioStream(stream);
    stream = nullptr;
}

#else

bool Audio::Impl::start() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystem = true;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = kDeviceFrames;
    want.callback = feed;
    want.userdata = this;
    SDL_AudioSpec have{};
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) return false;
    mixer.emplace(static_cast<float>(have.freq));  // before the callback can run
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void Audio::Impl::stop() {
    if (device != 0) SDL_CloseAudioDevice(device);
    device = 0;
}

#endif

namespace {

// ALSA writes its complaints straight to stderr when a machine has no sound card,
// and SDL tries it on the way to finding nothing. No device is not worth a word, so
// stderr points at /dev/null while the device is looked for. Windows' drivers keep quiet.
#ifdef _WIN32
struct QuietStderr {
    QuietStderr() {}
};
#else
class QuietStderr {
public:
    QuietStderr() : saved_(::dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};
#endif

}  // namespace

Audio::Audio() : impl_(std::make_unique<Impl>()) {}
Audio::~Audio() { close(); }

bool Audio::open() {
    const QuietStderr quiet;
    if (impl_->start()) return true;
    close();  // whatever half opened goes; SDL's error stays unspoken
    return false;
}

void Audio::close() {
    impl_->stop();
    if (impl_->subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    impl_->subsystem = false;
}

void Audio::play(const CueSet& cues, Tune tune) {
    impl_->box.post(cues);
    impl_->box.tune.store(tune, std::memory_order_relaxed);
}

void Audio::toggleMute() { impl_->box.muted.store(!muted(), std::memory_order_relaxed); }
bool Audio::muted() const { return impl_->box.muted.load(std::memory_order_relaxed); }
void Audio::setSilenced(bool silenced) { impl_->box.silenced.store(silenced, std::memory_order_relaxed); }
void Audio::setGains(float music, float effects) {
    impl_->box.musicGain.store(music, std::memory_order_relaxed);
    impl_->box.effectsGain.store(effects, std::memory_order_relaxed);
}
