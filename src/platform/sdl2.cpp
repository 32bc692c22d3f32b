// SDL 2 backend: behaves as the SDL 3 one does (same window, pixels, log lines).
#include <SDL.h>
#include <SDL_test_font.h>

#include <algorithm>

#include "platform/platform.h"

// Runs a window and renderer on SDL 2: opens them, gathers input, draws a list of commands and
// reads the picture back. The three members of the state record how far opening got, so one
// teardown serves a failed start, an explicit close and the destructor. Opening must succeed
// before anything is drawn. A frame then polls input and presents a list, which replays it into
// the render target before showing it.
struct Platform::Impl {
    bool initialised = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

Platform::Platform() : impl_(std::make_unique<Impl>()) {}
Platform::~Platform() { close(); }

bool Platform::open(const char* title, int width, int height) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SDL_Log("SDL initialization failed: %s", SDL_GetError());
        return false;
    }
    // Set before the window is made, so that close() also shuts SDL down when a later step fails.
    impl_->initialised = true;
    impl_->window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, 0);
    if (!impl_->window) {
        // Logged before close(), whose own SDL calls could replace the error text.
        SDL_Log("Window creation failed: %s", SDL_GetError());
        close();
        return false;
    }
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, 0);
    if (!impl_->renderer) {
        SDL_Log("Renderer creation failed: %s", SDL_GetError());
        close();
        return false;
    }
    SDL_RenderSetVSync(impl_->renderer, 1);  // a refusal only costs power, so it is ignored
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);  // sparks, flames, halo fade
    return true;
}

void Platform::close() {
    if (impl_->renderer) {
        // The test font keeps its glyphs as textures of this renderer, so they must go before it
        // does.
        SDLTest_CleanupTextDrawing();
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

std::uint64_t Platform::ticks() const { return SDL_GetTicks64(); }

void Platform::pollInput(Input& in) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) in.quitRequested = true;
    }
    // Draining the queue above is what brings SDL's key array up to date, so the snapshot is taken
    // after it.
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    // The shorter of the two arrays bounds the copy; entries of in.now past n keep their old
    // values.
    const int n = std::min(count, static_cast<int>(kScancodeCount));
    for (int i = 0; i < n; ++i) in.now[static_cast<std::size_t>(i)] = keys[i] != 0;
}

void Platform::replay(const DrawList& list) {
    SDL_Renderer* r = impl_->renderer;
    for (const DrawCmd& c : list.commands()) {
        switch (c.op) {
            // The colour stays in the renderer, so it holds for later commands until the next
            // SetColour, even into the next list.
            case DrawOp::SetColour: SDL_SetRenderDrawColor(r, c.colour.r, c.colour.g, c.colour.b, c.colour.a); break;
            case DrawOp::Clear: SDL_RenderClear(r); break;
            case DrawOp::FillRect: {
                const SDL_FRect rect{c.rect.x, c.rect.y, c.rect.w, c.rect.h};
                SDL_RenderFillRectF(r, &rect);
                break;
            }
            case DrawOp::Text:
                // The casts drop the fraction: text at x 10.9 is drawn at 10.
                SDLTest_DrawString(r, static_cast<int>(c.rect.x), static_cast<int>(c.rect.y), list.textOf(c));
                break;
        }
    }
}

void Platform::present(const DrawList& list) {
    replay(list);
    SDL_RenderPresent(impl_->renderer);
}

std::vector<std::uint32_t> Platform::readPixels() const {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(impl_->renderer, &w, &h) != 0) return {};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // The pitch is in bytes, four per pixel: a row 800 pixels wide takes 3200.
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) return {};
    return pixels;
}

const char* Platform::rendererName() const {
    SDL_RendererInfo info{};
    // Without a renderer, or when the query fails, the name is an empty string, never null.
    if (!impl_->renderer || SDL_GetRendererInfo(impl_->renderer, &info) != 0) return "";
    return info.name;
}
