// The media layer: the only code that knows SDL. One implementation for SDL 2 and
// SDL 3 (platform.cpp, replay.cpp); the calls that differ sit in sdl_shim.h.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/input.h"
#include "render/drawlist.h"

class Platform {
public:
    Platform();
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Video, the window and its default renderer, in that order. On a failure it
    // logs one line, releases what it had made and returns false. SDL's log lines
    // go to stderr bare, one per line. No display means a failed start, unless the
    // off-screen driver was asked for by name.
    bool open(const char* title, int width, int height);
    // Renderer, window, library: the reverse of open. Safe to call twice.
    void close();

    std::uint64_t ticks() const;  // milliseconds since the library started

    // Drains the event queue (only the window's close request counts) and copies
    // the held-key snapshot into in.now.
    void pollInput(Input& in);

    // Replays the list and presents the picture.
    void present(const DrawList& list);
    // Replays the list without presenting (pixel tests read the target back), in
    // few SDL calls: runs of fills and of text (from a glyph atlas) batched.
    void replay(const DrawList& list);
    // The same pixels with one SDL call per command: the reference the batched
    // replay is checked against.
    void replayPlain(const DrawList& list);

    // The render target as 0xAARRGGBB pixels, row by row; empty on failure.
    std::vector<std::uint32_t> readPixels() const;

    // Vsync on (as open asks) or off: benchmarks time frames without the wait.
    void setVSync(bool on);

    // The renderer SDL chose, as SDL names it ("software", "opengl", ...).
    const char* rendererName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
