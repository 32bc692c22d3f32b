// Replaying a draw list through the renderer, and reading the picture back.
//
// Two replays give the same pixels. The plain one makes one SDL call per
// command; it is the reference. The batched one is what the game draws with:
// on a GL driver every SDL call, and every triangle the driver sets up, costs
// microseconds, so it copies each string as one quad from a texture where the
// string was drawn, glyph by glyph from an atlas, the first frame it was
// shown; it sends each run of text as one geometry call, and each run of
// fills as one call. On the software renderer the cost is per pixel instead,
// so opaque fills are copied rather than blended (the same result for an
// opaque colour), in strips that suit the renderer's fill.
#include <algorithm>
#include <string_view>

#include "platform/platform_impl.h"

namespace {

constexpr int kGlyph = 8;  // the library's font: 8 x 8 pixels, 8 pixels apart
// Only the printable ASCII range lives in the atlas; a string with any other
// byte goes through the library's call, which knows what it makes of it.
constexpr int kFirstGlyph = ' ';
constexpr int kLastGlyph = '~';
constexpr int kPerRow = 16;
constexpr int kCell = kGlyph + 2;  // a clear pixel round each glyph keeps neighbours out when scaled
constexpr int kAtlasW = kCell * kPerRow;
constexpr int kAtlasH = kCell * ((kLastGlyph - kFirstGlyph) / kPerRow + 1);

bool inAtlas(std::string_view s) {
    for (const char ch : s) {
        if (ch < kFirstGlyph || ch > kLastGlyph) return false;
    }
    return true;
}

// Top-left pixel of a glyph in the atlas.
int glyphX(char ch) { return (ch - kFirstGlyph) % kPerRow * kCell + 1; }
int glyphY(char ch) { return (ch - kFirstGlyph) / kPerRow * kCell + 1; }

// The string texture: two columns of lines, a clear gap under each line and
// after its longest string. Sizes are powers of two, so every corner of a
// line is exact in texture coordinates.
constexpr int kStringsW = 1024;
constexpr int kStringsH = 1024;
constexpr int kLineW = kStringsW / 2;
constexpr int kLinePitch = 2 * kGlyph;
static_assert(StringSlots::kMaxChars * kGlyph < kLineW);
static_assert(StringSlots::kSlots / 2 * kLinePitch <= kStringsH);

constexpr Colour kWhite{255, 255, 255, 255};

int lineX(int slot) { return slot % 2 * kLineW; }
int lineY(int slot) { return slot / 2 * kLinePitch; }

SDL_FRect frect(const Rect& r) { return {r.x, r.y, r.w, r.h}; }

// A texture the replay draws into once and copies from: blended as the library's
// own glyphs are, and sampled without smoothing.
SDL_Texture* makeTarget(SDL_Renderer* r, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    sdl::setNearestScaling(t, true);
    return t;
}

// Runs `draw` with the renderer pointed at `t`, then points it back at what it
// drew on before. False, with nothing drawn, when the renderer refuses `t`.
template <typename Draw>
bool drawInto(SDL_Renderer* r, SDL_Texture* t, Draw draw) {
    SDL_Texture* before = SDL_GetRenderTarget(r);
    const bool drawn = sdl::setTarget(r, t);
    if (drawn) draw();
    sdl::setTarget(r, before);
    return drawn;
}

}  // namespace

void BatchedReplay::open(SDL_Renderer* r) {
    renderer_ = r;
    software_ = SDL_strcmp(sdl::rendererName(r), "software") == 0;
    atlas_ = makeTarget(r, kAtlasW, kAtlasH);
    if (!atlas_) return;
    // Each glyph drawn once by the library itself, white on clear: the atlas
    // then holds exactly the pixels its text call draws, and colour comes from
    // the vertices as it comes from the colour modulation there.
    Uint8 cr = 0, cg = 0, cb = 0, ca = 0;
    SDL_GetRenderDrawColor(r, &cr, &cg, &cb, &ca);
    const bool drawn = drawInto(r, atlas_, [r] {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
        for (int ch = kFirstGlyph; ch <= kLastGlyph; ++ch) {
            const char s[2] = {static_cast<char>(ch), '\0'};
            sdl::debugText(r, glyphX(s[0]), glyphY(s[0]), s);
        }
    });
    SDL_SetRenderDrawColor(r, cr, cg, cb, ca);
    if (!drawn) {
        release();
        return;
    }
    slots_.forget();
    strings_ = makeTarget(r, kStringsW, kStringsH);  // without it, text comes from the atlas glyph by glyph
}

void BatchedReplay::release() {
    if (strings_) SDL_DestroyTexture(strings_);
    if (atlas_) SDL_DestroyTexture(atlas_);
    strings_ = atlas_ = nullptr;
}

void BatchedReplay::applyColour(Colour c) {
    if (c == sdlColour_) return;
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    sdlColour_ = c;
}

void BatchedReplay::applyBlend(SDL_BlendMode m) {
    if (m == sdlBlend_) return;
    SDL_SetRenderDrawBlendMode(renderer_, m);
    sdlBlend_ = m;
}

// Four corners in the order SDL gives a rectangle's, and the two triangles it
// makes of them, so the rasteriser sees what it sees for a fill or a copy.
void BatchedReplay::quad(const SDL_FRect& at, Colour c, const SDL_FRect& uv) {
    const sdl::VertexColour col = sdl::vertexColour(c.r, c.g, c.b, c.a);
    const float x1 = at.x + at.w, y1 = at.y + at.h;
    vertices_.push_back({{at.x, at.y}, col, {uv.x, uv.y}});
    vertices_.push_back({{x1, at.y}, col, {uv.w, uv.y}});
    vertices_.push_back({{x1, y1}, col, {uv.w, uv.h}});
    vertices_.push_back({{at.x, y1}, col, {uv.x, uv.h}});
    const std::size_t quads = vertices_.size() / 4;
    while (indices_.size() < quads * 6) {  // the pattern grows once and is kept
        const int base = static_cast<int>(indices_.size() / 6 * 4);
        for (const int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    }
}

// An opaque colour blended is the colour itself; copying skips the per-pixel blend.
bool BatchedReplay::copiesOpaque() const { return runColour_.a == 255 && drawBlend_ == SDL_BLENDMODE_BLEND; }

// The software renderer fills rows of 16 pixels and more with stores that
// bypass the cache. For the small rectangles of a frame (an enemy is 36 pixels
// wide) that is several times slower than plain stores, so an opaque
// rectangle of that size goes as strips narrower than 16 pixels. The strips
// cover exactly the pixels the renderer makes of the whole rectangle: it
// truncates position and size to whole pixels, and draws at least one.
void BatchedReplay::opaqueStrips(const Rect& r) {
    constexpr int kStrip = 15;
    constexpr int kWidest = 256;  // wider rows are mostly whole cache lines, which streaming suits
    const int x = static_cast<int>(r.x), w = std::max(static_cast<int>(r.w), 1);
    if (w <= kStrip || w >= kWidest) {
        rects_.push_back(frect(r));
        return;
    }
    const auto y = static_cast<float>(static_cast<int>(r.y));
    const auto h = static_cast<float>(std::max(static_cast<int>(r.h), 1));
    for (int left = 0; left < w; left += kStrip) {
        rects_.push_back({static_cast<float>(x + left), y, static_cast<float>(std::min(kStrip, w - left)), h});
    }
}

// The quads gathered so far in one call, from `texture` or untextured.
void BatchedReplay::drawQuads(SDL_Texture* texture) {
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(vertices_.size() / 4 * 6));
    vertices_.clear();
}

void BatchedReplay::flush() {
    switch (run_) {
        case Run::None: return;
        case Run::Rects:
            applyColour(runColour_);
            applyBlend(copiesOpaque() ? SDL_BLENDMODE_NONE : drawBlend_);
            sdl::fillRects(renderer_, rects_.data(), static_cast<int>(rects_.size()));
            rects_.clear();
            break;
        case Run::Shapes:
        case Run::Glyphs:
        case Run::Strings:
            applyBlend(drawBlend_);  // untextured triangles blend as fills do; textures blend by their own mode
            drawQuads(run_ == Run::Glyphs ? atlas_ : run_ == Run::Strings ? strings_ : nullptr);
            break;
    }
    run_ = Run::None;
}

// One quad per glyph of a printable string, from the atlas.
void BatchedReplay::glyphQuads(std::string_view s, float x, float y, Colour c) {
    for (const char ch : s) {
        const int u = glyphX(ch), v = glyphY(ch);
        quad({x, y, kGlyph, kGlyph}, c,
             {static_cast<float>(u) / kAtlasW, static_cast<float>(v) / kAtlasH,
              static_cast<float>(u + kGlyph) / kAtlasW, static_cast<float>(v + kGlyph) / kAtlasH});
        x += kGlyph;
    }
}

// Gives this frame's strings their lines, in the order of the list's text
// commands, and draws the new ones there, all in one call before the frame's
// own drawing, so that never has to leave its target. The glyphs are copied as
// they are, clear pixels too, so a line holds the atlas's pixels and nothing of
// the string it held before. Where the strings cannot be drawn, no command has
// a line and the frame draws its text glyph by glyph.
void BatchedReplay::drawNewStrings(const DrawList& list) {
    slots_.beginFrame();
    lines_.clear();
    nextLine_ = 0;
    if (!atlas_ || !strings_) return;
    for (const DrawCmd& c : list.commands()) {
        if (c.op != DrawOp::Text) continue;
        const std::string_view s = list.textView(c);
        const StringSlots::Found f = inAtlas(s) ? slots_.find(s) : StringSlots::Found{};
        lines_.push_back(f.slot);
        if (f.fresh) glyphQuads(s, static_cast<float>(lineX(f.slot)), static_cast<float>(lineY(f.slot)), kWhite);
    }
    if (vertices_.empty()) return;
    const bool drawn = drawInto(renderer_, strings_, [this] {
        SDL_SetTextureBlendMode(atlas_, SDL_BLENDMODE_NONE);
        drawQuads(atlas_);
        SDL_SetTextureBlendMode(atlas_, SDL_BLENDMODE_BLEND);
    });
    if (drawn) return;
    vertices_.clear();
    slots_.forget();  // the lines just given hold nothing
    lines_.clear();
}

// A text command joins the run of strings as one quad, or the run of glyphs
// when it has no line; text outside the atlas goes to the library.
void BatchedReplay::text(const DrawList& list, const DrawCmd& c, Colour colour) {
    const int line = nextLine_ < lines_.size() ? lines_[nextLine_] : -1;
    ++nextLine_;
    const std::string_view s = list.textView(c);
    const int x = static_cast<int>(c.rect.x), y = static_cast<int>(c.rect.y);  // whole pixels, as the plain replay
    if (!atlas_ || !inAtlas(s)) {
        flush();
        applyColour(colour);
        sdl::debugText(renderer_, x, y, list.textOf(c));
        return;
    }
    const Run kind = line >= 0 ? Run::Strings : Run::Glyphs;
    if (run_ != kind) flush();
    run_ = kind;
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    if (kind == Run::Glyphs) {
        glyphQuads(s, fx, fy, colour);
        return;
    }
    const auto w = static_cast<float>(s.size() * kGlyph);
    const auto u = static_cast<float>(lineX(line)), v = static_cast<float>(lineY(line));
    quad({fx, fy, w, kGlyph}, colour, {u / kStringsW, v / kStringsH, (u + w) / kStringsW, (v + kGlyph) / kStringsH});
}

void BatchedReplay::run(SDL_Renderer* r, const DrawList& list) {
    renderer_ = r;
    Uint8 cr = 0, cg = 0, cb = 0, ca = 0;
    SDL_GetRenderDrawColor(r, &cr, &cg, &cb, &ca);
    sdlColour_ = {cr, cg, cb, ca};
    SDL_GetRenderDrawBlendMode(r, &drawBlend_);
    sdlBlend_ = drawBlend_;
    drawNewStrings(list);
    Colour colour = sdlColour_;
    for (const DrawCmd& c : list.commands()) {
        switch (c.op) {
            case DrawOp::SetColour: colour = c.colour; break;
            case DrawOp::Clear:
                flush();
                applyColour(colour);
                SDL_RenderClear(r);
                break;
            case DrawOp::FillRect:
                if (software_) {  // one call per run of one colour
                    if (run_ != Run::Rects || !(runColour_ == colour)) flush();
                    run_ = Run::Rects;
                    runColour_ = colour;
                    if (copiesOpaque()) {
                        opaqueStrips(c.rect);
                    } else {
                        rects_.push_back(frect(c.rect));
                    }
                } else {  // one call per run, colours in the vertices
                    if (run_ != Run::Shapes) flush();
                    run_ = Run::Shapes;
                    quad(frect(c.rect), colour, {});
                }
                break;
            case DrawOp::Text: text(list, c, colour); break;
        }
    }
    flush();
    // Left as the plain replay leaves it: the last colour, the list's blend mode.
    applyColour(colour);
    applyBlend(drawBlend_);
}

void Platform::replay(const DrawList& list) { impl_->batched.run(impl_->renderer, list); }

void Platform::replayPlain(const DrawList& list) {
    SDL_Renderer* r = impl_->renderer;
    for (const DrawCmd& c : list.commands()) {
        switch (c.op) {
            case DrawOp::SetColour: SDL_SetRenderDrawColor(r, c.colour.r, c.colour.g, c.colour.b, c.colour.a); break;
            case DrawOp::Clear: SDL_RenderClear(r); break;
            case DrawOp::FillRect: sdl::fillRect(r, frect(c.rect)); break;
            case DrawOp::Text:
                // Text sits on whole pixels; floating texts are truncated, the same on both versions.
                sdl::debugText(r, static_cast<int>(c.rect.x), static_cast<int>(c.rect.y), list.textOf(c));
                break;
        }
    }
}

std::vector<std::uint32_t> Platform::readPixels() const {
    std::vector<std::uint32_t> pixels;
    if (!sdl::readArgb(impl_->renderer, pixels)) return {};
    return pixels;
}

const char* Platform::rendererName() const { return sdl::rendererName(impl_->renderer); }
