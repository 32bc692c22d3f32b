// The media layer: the only code that knows SDL. One implementation for SDL 2 and
// SDL 3 (platform.cpp, replay.cpp, window.cpp, gamepad.cpp); the calls that differ
// sit in sdl_shim.h. The sound device is audio.h's.
#pragma once

#include <string>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/controls.h"
#include "core/input.h"
#include "core/window_events.h"
#include "render/drawlist.h"

union SDL_Event;
struct World;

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

    // Makes the window a desktop one: shrunk to the screen's usable area where that
    // cannot hold it (same shape), then resizable. The picture keeps its size. In the
    // browser it does nothing: the page fits the canvas to the tab.
    void fitToScreen();
    // Gamepads plugged in now or later feed the key snapshot; without the subsystem, none do.
    void openGamepads();

    // Drains the event queue: the window's close request, what happened to the
    // window (into ev), gamepads coming and going, and every key or pad button that
    // went down (latched into in, so the shortest tap counts). Then copies the
    // held-key snapshot into in.now and ORs every gamepad into it. Events handed over
    // by takeEvent come first, in their order. A page cannot close its tab: in the
    // browser Escape (which leaves the browser's fullscreen) and the close request
    // reach no further, and leaving the page is the browser's to do.
    void pollInput(Input& in, WindowEvents& ev);
    void pollInput(Input& in);  // the same, ignoring the window's events
    // After pollInput: ORs the touch screen into in (web/index.html reports it), read
    // against the World (a finger steers toward itself). Without touches, nothing.
    void applyTouch(const World& world, Input& in);
    // Blocks until an event is waiting, leaving it queued for pollInput. With
    // padsWake a pad's button ends the wait too; the pads are then read 30 times a
    // second, where SDL itself would poll them every millisecond (some 6 % of a
    // core). Without it they go unread: nobody plays a window they cannot see.
    // A player who set SDL's own hint for updating the pads keeps what they set.
    // Returns at once with an event handed over and not yet read, and always in the
    // browser, which calls again at its next frame anyway, and not while the tab is hidden.
    void waitForEvents(bool padsWake);
    // An event SDL took out of its queue to hand to the program (its main callbacks
    // do): the next pollInput reads it as if it were still queued.
    void takeEvent(const SDL_Event& event);

    // Desktop fullscreen on or off; the picture is letterboxed either way. In the
    // browser, the page's fullscreen, which holds the canvas and scales it.
    void toggleFullscreen();
    void setFullscreen(bool on);
    bool fullscreen() const;

    // Only whole multiples of the picture, crisp (smaller windows still get it filtered),
    // or any size that fits, filtered where it is not whole.
    void setWholeScaling(bool whole);

    // The player's keys onto the rules': pollInput reads every key through it.
    void setKeyMap(const KeyMap& map);

    // The game has written its files (the table, say): the browser keeps its folder in
    // IndexedDB and writes it back now; a desktop's disk needs nothing more.
    void filesWritten();

    // A replay kept: the browser offers the file as a download; a desktop has it on disk.
    void offerFile(const std::string& path);
    // A file dropped on the page since the last call, put where `path` says (the browser's);
    // false when none was.
    bool takeDroppedFile(std::string& path);

    // Replays the list and presents the picture,
    // letterboxed into the window when that is not exactly the size opened.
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
