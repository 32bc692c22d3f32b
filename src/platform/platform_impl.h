// What the media layer's files share: the handles Platform owns.
#pragma once

#include <string_view>
#include <vector>

#include "core/input.h"
#include "core/window_events.h"
#include "platform/platform.h"
#include "platform/sdl_shim.h"
#include "platform/string_slots.h"

// The replay that draws a list in few SDL calls and gives the plain replay's
// pixels: text from a glyph atlas that the library's own text call drew once,
// whole strings kept in a second texture and copied as one quad each, each run
// of text as one geometry call, runs of fills as one call. Its buffers keep
// their storage between frames, so a steady frame allocates nothing.
class BatchedReplay {
public:
    // Draws the atlas and looks at the renderer. Without an atlas (no target
    // textures) text goes through the library's call, still in order.
    void open(SDL_Renderer* r);
    void release();
    void run(SDL_Renderer* r, const DrawList& list);

private:
    enum class Run { None, Rects, Shapes, Glyphs, Strings };

    void flush();
    bool copiesOpaque() const;
    void opaqueStrips(const Rect& r);
    void applyColour(Colour c);
    void applyBlend(SDL_BlendMode m);
    void quad(const SDL_FRect& at, Colour c, const SDL_FRect& uv);
    void drawQuads(SDL_Texture* texture);
    void glyphQuads(std::string_view s, float x, float y, Colour c);
    void drawNewStrings(const DrawList& list);
    void text(const DrawList& list, const DrawCmd& c, Colour colour);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* atlas_ = nullptr;
    SDL_Texture* strings_ = nullptr;
    StringSlots slots_;
    std::vector<int> lines_;  // each text command's line this frame, -1 for none
    std::size_t nextLine_ = 0;
    bool software_ = false;  // fills pay per pixel there, and blending costs more than copying
    // The replay's state: the kind of run being gathered, and what SDL has been told.
    Run run_ = Run::None;
    Colour runColour_{};
    Colour sdlColour_{};
    SDL_BlendMode drawBlend_ = SDL_BLENDMODE_BLEND;  // the mode the list is drawn in
    SDL_BlendMode sdlBlend_ = SDL_BLENDMODE_BLEND;
    std::vector<SDL_FRect> rects_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;  // 0 1 2 0 2 3 per quad, as SDL orders a rectangle's two triangles
};

struct Platform::Impl {
    bool initialised = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    BatchedReplay batched;
    void remakeTextures();          // after SDL reports a renderer reset
    std::vector<SDL_Event> handed;  // taken from SDL's queue, not yet read by pollInput
    void noteEvent(const SDL_Event& e, Input& in, WindowEvents& ev);

    // window.cpp: the picture keeps its logical size in a window of any size.
    int logicalW = 0;
    int logicalH = 0;
    bool wholeScaling = false;
    KeyMap keys;
    SDL_Texture* picture = nullptr;  // made the first time the window is not 1x
    void fitToScreen();
    bool beginScaledPicture();  // false at 1x: the list is drawn straight to the window
    void endScaledPicture();
    void releasePicture();
    static void noteWindowEvent(const SDL_Event& e, WindowEvents& ev);

    // gamepad.cpp: every pad plugged in, read into the key snapshot each frame.
    std::vector<sdl::Pad*> pads;
    void notePadEvent(const SDL_Event& e);
    static void notePadKeys(const SDL_Event& e, Input& in);
    void applyPads(Input& in) const;
    void closePads();
};
