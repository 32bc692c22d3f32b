// The media layer over either SDL major version: start-up, teardown, events, the
// keyboard snapshot, ticks and presenting. Version differences live in sdl_shim.h.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#ifndef __EMSCRIPTEN__
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#endif

#include "platform/platform_impl.h"
#include "platform/start_failure.h"
#include "platform/web_page.h"
#include "render/ship_icon.h"

namespace {

// SDL's log lines as bare lines on stderr, the same on SDL 2 (which would add
// "INFO: ") and SDL 3.
void writeLogLine(void*, int, SDL_LogPriority, const char* message) { std::fprintf(stderr, "%s\n", message); }

// Whether a comma-separated driver list names `driver` (SDL compares without case).
bool listNames(const char* list, const char* driver) {
    if (!list) return false;
    const std::size_t len = SDL_strlen(driver);
    for (const char* p = list; *p;) {
        const char* end = SDL_strchr(p, ',');
        const std::size_t n = end ? static_cast<std::size_t>(end - p) : SDL_strlen(p);
        if (n == len && SDL_strncasecmp(p, driver, n) == 0) return true;
        if (!end) break;
        p = end + 1;
    }
    return false;
}

// SDL 2 falls back to its off-screen driver when it finds no display, and the game
// would then run unseen until killed. Only a player who names it gets it.
bool offscreenUnasked() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && SDL_strcasecmp(driver, "offscreen") == 0 && !listNames(SDL_GetHint(sdl::kVideoDriverHint), driver);
}

// The ship as the window's icon, the same picture as the installed icon files. The
// game runs as well without one, so a failure is ignored.
void showWindowIcon(SDL_Window* window) {
    constexpr int kSize = 64;  // one icon pixel per game pixel
    std::vector<std::uint8_t> rgba = rasteriseShipIcon(kSize);
    SDL_Surface* icon = sdl::rgbaSurface(rgba.data(), kSize, kSize);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);  // copied by SDL, so the pixels may go after this
    sdl::freeSurface(icon);
}

#ifndef __EMSCRIPTEN__
// SDL waits without a limit for the window manager to show a new window (on X11, for
// its map). One that never answers would freeze the game before its first frame; past
// the limit the start fails instead, saying why, with a failed start's status 1.
class ShowDeadline {
public:
    explicit ShowDeadline(int seconds)
        : watcher_([this, seconds] {
              std::unique_lock lock(mutex_);
              if (!shown_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
                  reportStartFailure("Window creation failed: the window manager did not show the window in " +
                                     std::to_string(seconds) + " s");
                  std::_Exit(1);
              }
          }) {}
    ~ShowDeadline() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        shown_.notify_one();
        watcher_.join();
    }
    ShowDeadline(const ShowDeadline&) = delete;
    ShowDeadline& operator=(const ShowDeadline&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable shown_;
    bool done_ = false;
    std::thread watcher_;  // last, so that it starts once the rest is made
};
#else
struct ShowDeadline {  // the browser shows its canvas without a window manager
    explicit ShowDeadline(int) {}
};
#endif

constexpr int kShowLimitSeconds = 20;  // far beyond any window manager that answers

}  // namespace

Platform::Platform() : impl_(std::make_unique<Impl>()) {}
Platform::~Platform() { close(); }

bool Platform::open(const char* title, int width, int height) {
    sdl::setLogOutput(writeLogLine);
    if (!sdl::initVideo()) {
        reportStartFailure(std::string("SDL initialization failed: ") + SDL_GetError());
        return false;
    }
    impl_->initialised = true;
    impl_->logicalW = width;
    impl_->logicalH = height;
    if (offscreenUnasked()) {
        reportStartFailure("SDL initialization failed: No available video device");  // SDL 3's words for it
        close();
        return false;
    }
    {
        const ShowDeadline deadline(kShowLimitSeconds);  // SDL 3 may show a new window for the renderer
        impl_->window = sdl::createWindow(title, width, height);
        if (!impl_->window) {
            reportStartFailure(std::string("Window creation failed: ") + SDL_GetError());
            close();
            return false;
        }
        impl_->renderer = sdl::createRenderer(impl_->window);
        if (!impl_->renderer) {
            reportStartFailure(std::string("Renderer creation failed: ") + SDL_GetError());
            close();
            return false;
        }
    }
    sdl::setVSync(impl_->renderer, true);                              // a refusal only costs power, so it is ignored
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);  // particles, flames, halo fade
    impl_->batched.open(impl_->renderer);
    showWindowIcon(impl_->window);
    return true;
}

void Platform::close() {
    impl_->closePads();
    if (impl_->renderer) {
        impl_->batched.release();
        impl_->releasePicture();
        sdl::releaseDebugText();
        SDL_DestroyRenderer(impl_->renderer);
        impl_->renderer = nullptr;
    }
    if (impl_->window) {
        SDL_DestroyWindow(impl_->window);
        impl_->window = nullptr;
    }
    if (impl_->initialised) {
        SDL_Quit();
        impl_->initialised = false;
    }
}

// Every texture the game drew with is blank or gone: the glyph atlas and the kept
// strings, the letterbox picture (made again when next needed) and, on SDL 2, the
// test font's own glyphs, which the atlas is drawn from.
void Platform::Impl::remakeTextures() {
    batched.release();
    releasePicture();
    sdl::releaseDebugText();
    batched.open(renderer);
}

void Platform::setVSync(bool on) {
    if (impl_->renderer) sdl::setVSync(impl_->renderer, on);
}

std::uint64_t Platform::ticks() const { return sdl::ticks(); }

void Platform::Impl::noteEvent(const SDL_Event& e, Input& in, WindowEvents& ev) {
    if (e.type == sdl::kQuitEvent) in.quitRequested = true;
    if (sdl::texturesLost(e.type)) remakeTextures();
    // A press shorter than a frame is in no snapshot; its events keep it.
    std::size_t code = 0;
    bool down = false;
    if (sdl::keyChange(e, code, down)) mapKeyEvent(keys, code, down, in);
    notePadKeys(e, in);
    noteWindowEvent(e, ev);
    notePadEvent(e);
}

void Platform::pollInput(Input& in, WindowEvents& ev) {
    for (const SDL_Event& e : impl_->handed) impl_->noteEvent(e, in, ev);
    impl_->handed.clear();  // keeps its storage for the next pass
    SDL_Event event;
    while (SDL_PollEvent(&event)) impl_->noteEvent(event, in, ev);
    int count = 0;
    const auto* keys = SDL_GetKeyboardState(&count);  // Uint8 on SDL 2, bool on SDL 3
    const int n = std::min(count, static_cast<int>(kScancodeCount));
    mapSnapshot(impl_->keys, keys, static_cast<std::size_t>(n), in);
    impl_->applyPads(in);
#ifdef __EMSCRIPTEN__
    in.set(Key::Escape, false);
    in.quitRequested = false;
#endif
}

void Platform::setKeyMap(const KeyMap& map) { impl_->keys = map; }

void Platform::takeEvent(const SDL_Event& event) { impl_->handed.push_back(event); }

void Platform::pollInput(Input& in) {
    WindowEvents ignored;
    pollInput(in, ignored);
}

void Platform::waitForEvents([[maybe_unused]] bool padsWake) {
#ifndef __EMSCRIPTEN__
    if (!impl_->handed.empty()) return;
    constexpr int kPadReadMs = 33;
    // Only where the player has set nothing (by hint or in the environment): their
    // own setting of the pads' update stands, during the wait and after it.
    const bool ours = SDL_GetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS) == nullptr;
    if (ours) SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    if (padsWake && !impl_->pads.empty()) {
        while (!SDL_WaitEventTimeout(nullptr, kPadReadMs)) sdl::updatePads();
    } else {
        SDL_WaitEvent(nullptr);
    }
    if (ours) SDL_ResetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS);  // back to unset: SDL updates them again
#endif
}

void Platform::filesWritten() {
#ifdef __EMSCRIPTEN__
    quorix_web_save_storage();
#endif
}

void Platform::offerFile([[maybe_unused]] const std::string& path) {
#ifdef __EMSCRIPTEN__
    quorix_web_offer_file(path.c_str());
#endif
}

bool Platform::takeDroppedFile([[maybe_unused]] std::string& path) {
#ifdef __EMSCRIPTEN__
    if (!quorix_web_take_dropped()) return false;
    path = kWebDroppedFile;
    return true;
#else
    return false;
#endif
}

void Platform::present(const DrawList& list) {
    const bool scaled = impl_->beginScaledPicture();
    replay(list);
    if (scaled) impl_->endScaledPicture();
    SDL_RenderPresent(impl_->renderer);
}
