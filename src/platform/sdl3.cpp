// SDL 3 backend, the one the game was written against.
#include <SDL3/SDL.h>

#include <algorithm>

#include "platform/platform.h"

// Runs the game's window on SDL 3: it fills an Input from the event queue and keyboard, replays a
// DrawList onto the renderer, and reads the drawn picture back as pixels. The SDL handles live in
// Impl, which open() fills in the order library, window, renderer and close() empties in reverse.
// Drawing and reading back need an open() that returned true.
struct Platform::Impl {
    bool initialised = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

Platform::Platform() : impl_(std::make_unique<Impl>()) {}
Platform::~Platform() { close(); }

bool Platform::open(const char* title, int width, int height) {
    if (!SDL_Init(SDL_INIT_VIDEO)) {
        SDL_Log("SDL initialization failed: %s", SDL_GetError());
        return false;
    }
    impl_->initialised = true;
    impl_->window = SDL_CreateWindow(title, width, height, 0);
    if (!impl_->window) {
        SDL_Log("Window creation failed: %s", SDL_GetError());
        close();
        return false;
    }
    impl_->renderer = SDL_CreateRenderer(impl_->window, nullptr);
    if (!impl_->renderer) {
        SDL_Log("Renderer creation failed: %s", SDL_GetError());
        close();
        return false;
    }
    SDL_SetRenderVSync(impl_->renderer, 1);  // a refusal only costs power, so it is ignored
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);  // sparks, flames, halo fade
    return true;
}

// Each handle is tested and then reset, so this serves a half-finished open(), a repeated call and
// the destructor alike. The renderer goes before its window, and SDL_Quit comes last.
void Platform::close() {
    if (impl_->renderer) {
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

std::uint64_t Platform::ticks() const { return SDL_GetTicks(); }

void Platform::pollInput(Input& in) {
    SDL_Event event;
    // Polling also pumps pending input, which brings the keyboard array read below up to date, so
    // the loop comes first.
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_EVENT_QUIT) in.quitRequested = true;
    }
    int count = 0;
    const bool* keys = SDL_GetKeyboardState(&count);
    // The smaller of the two sizes keeps both arrays in range; entries of in.now from n up keep
    // their old values.
    const int n = std::min(count, static_cast<int>(kScancodeCount));
    for (int i = 0; i < n; ++i) in.now[static_cast<std::size_t>(i)] = keys[i];
}

void Platform::replay(const DrawList& list) {
    SDL_Renderer* r = impl_->renderer;
    // Order matters: a colour stays set on the renderer for every clear, rectangle and text until
    // the next SetColour.
    for (const DrawCmd& c : list.commands()) {
        switch (c.op) {
            case DrawOp::SetColour: SDL_SetRenderDrawColor(r, c.colour.r, c.colour.g, c.colour.b, c.colour.a); break;
            case DrawOp::Clear: SDL_RenderClear(r); break;
            case DrawOp::FillRect: {
                const SDL_FRect rect{c.rect.x, c.rect.y, c.rect.w, c.rect.h};
                SDL_RenderFillRect(r, &rect);
                break;
            }
            case DrawOp::Text:
                // The int cast drops the fraction, so x = 12.7 draws at 12.
                SDL_RenderDebugText(r, static_cast<float>(static_cast<int>(c.rect.x)),
                                    static_cast<float>(static_cast<int>(c.rect.y)), list.textOf(c));
                break;
        }
    }
}

void Platform::present(const DrawList& list) {
    replay(list);
    SDL_RenderPresent(impl_->renderer);
}

std::vector<std::uint32_t> Platform::readPixels() const {
    SDL_Surface* shot = SDL_RenderReadPixels(impl_->renderer, nullptr);
    if (!shot) return {};
    SDL_Surface* argb = SDL_ConvertSurface(shot, SDL_PIXELFORMAT_ARGB8888);
    SDL_DestroySurface(shot);
    if (!argb) return {};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
    for (int y = 0; y < argb->h; ++y) {
        // Pitch counts bytes and may include padding: 3 pixels take 12 bytes, but with a pitch of
        // 16 the next row starts 4 later.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        std::copy(row, row + argb->w, pixels.begin() + static_cast<std::ptrdiff_t>(y) * argb->w);
    }
    SDL_DestroySurface(argb);
    return pixels;
}

const char* Platform::rendererName() const {
    const char* name = impl_->renderer ? SDL_GetRendererName(impl_->renderer) : nullptr;
    return name ? name : "";
}
