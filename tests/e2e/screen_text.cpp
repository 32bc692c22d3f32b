// Reads the game's text back out of a screenshot, for the end-to-end tests.
//
// The reference glyphs are not typed in: the tool draws every printable
// character through the game's own draw list and platform layer (dummy video
// driver, software renderer), so the font is exactly the one the game draws
// with. A cell of the screenshot is then matched against those 8x8 masks.
//
//   screen_text read SHOT.ppm X,Y,N [X,Y,N ...]   one decoded line per triple
//   screen_text pixel SHOT.ppm X Y                the pixel as "R G B"
//   screen_text render OUT.ppm X Y TEXT           the backdrop with TEXT in white
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/world.h"
#include "platform/platform.h"
#include "render/backdrop.h"
#include "render/drawlist.h"
#include "sim/flow.h"

namespace {

constexpr int kWidth = 950;
constexpr int kHeight = 900;
constexpr int kGlyph = 8;
constexpr char kFirst = ' ';
constexpr char kLast = '~';
// Bits a cell may differ from its glyph by: a star or particle under the text. A
// picture scaled and scaled back (a window below 1x) needs more; the
// QUORIX_TEXT_TOLERANCE environment variable gives it.
int tolerance() {
    const char* v = std::getenv("QUORIX_TEXT_TOLERANCE");
    return v ? std::atoi(v) : 3;
}

struct Image {
    int w = 0;
    int h = 0;
    std::vector<std::uint32_t> px;  // 0x00RRGGBB
    std::uint32_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
    }
};

using Mask = std::uint64_t;

Image readPpm(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    Image img;
    in >> magic >> img.w >> img.h >> maxval;
    in.get();
    if (!in || magic != "P6" || maxval != 255 || img.w <= 0 || img.h <= 0) {
        std::fprintf(stderr, "screen_text: %s is not an 8-bit binary PPM\n", path);
        std::exit(2);
    }
    std::vector<unsigned char> raw(static_cast<std::size_t>(img.w) * static_cast<std::size_t>(img.h) * 3);
    in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
    img.px.resize(raw.size() / 3);
    for (std::size_t i = 0; i < img.px.size(); ++i) {
        img.px[i] = static_cast<std::uint32_t>(raw[3 * i]) << 16 | static_cast<std::uint32_t>(raw[3 * i + 1]) << 8 |
                    raw[3 * i + 2];
    }
    return img;
}

void writePpm(const char* path, const Image& img) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << img.w << ' ' << img.h << "\n255\n";
    for (std::uint32_t p : img.px) {
        const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
        out.write(rgb, 3);
    }
}

// Replays a draw list through the real platform layer off screen and reads it back.
Image drawOffscreen(const DrawList& list) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    Platform platform;
    if (!platform.open("screen_text", kWidth, kHeight)) std::exit(2);
    platform.replay(list);
    Image img{kWidth, kHeight, platform.readPixels()};
    if (img.px.empty()) std::exit(2);
    for (std::uint32_t& p : img.px) p &= 0xFFFFFFu;
    return img;
}

// The cell at (x, y) as a mask of the pixels that have colour `ink`.
Mask cellMask(const Image& img, int x, int y, std::uint32_t ink) {
    Mask m = 0;
    for (int row = 0; row < kGlyph; ++row) {
        for (int col = 0; col < kGlyph; ++col) {
            if (img.at(x + col, y + row) == ink) m |= Mask{1} << (row * kGlyph + col);
        }
    }
    return m;
}

// Every printable character drawn once by the game's own text path.
std::map<char, Mask> referenceGlyphs() {
    std::string all;
    for (char c = kFirst; c <= kLast; ++c) all += c;
    DrawList list;
    list.setColour(0, 0, 0);
    list.clearTarget();
    list.setColour(255, 255, 255);
    list.text(0, 0, all);
    const Image img = drawOffscreen(list);
    std::map<char, Mask> glyphs;
    for (std::size_t i = 0; i < all.size(); ++i) {
        glyphs[all[i]] = cellMask(img, static_cast<int>(i) * kGlyph, 0, 0xFFFFFFu);
    }
    return glyphs;
}

bool bright(std::uint32_t p) { return (p >> 16 & 0xFF) >= 128 || (p >> 8 & 0xFF) >= 128 || (p & 0xFF) >= 128; }

// The line's text colour: the most common bright colour in its strip.
std::uint32_t inkOf(const Image& img, int x, int y, int n) {
    std::map<std::uint32_t, int> counts;
    for (int row = 0; row < kGlyph; ++row) {
        for (int col = 0; col < n * kGlyph; ++col) {
            const std::uint32_t p = img.at(x + col, y + row);
            if (bright(p)) ++counts[p];
        }
    }
    std::uint32_t best = 0xFFFFFFu;
    int bestCount = 0;
    for (const auto& [colour, count] : counts) {
        if (count > bestCount) best = colour, bestCount = count;
    }
    return best;
}

// The nearest glyph within the tolerance, '?' when none is near or two tie.
char decodeCell(const std::map<char, Mask>& glyphs, Mask m) {
    char best = '?';
    static const int kTolerance = tolerance();
    int bestDistance = kTolerance + 1;
    bool tie = false;
    for (const auto& [c, g] : glyphs) {
        const int d = std::popcount(m ^ g);
        if (d < bestDistance) {
            best = c, bestDistance = d, tie = false;
        } else if (d == bestDistance) {
            tie = true;
        }
    }
    return tie ? '?' : best;
}

std::string readLine(const Image& img, const std::map<char, Mask>& glyphs, int x, int y, int n) {
    const std::uint32_t ink = inkOf(img, x, y, n);
    std::string out;
    for (int i = 0; i < n; ++i) out += decodeCell(glyphs, cellMask(img, x + i * kGlyph, y, ink));
    return out;
}

int cmdRead(int argc, char** argv) {
    const Image img = readPpm(argv[2]);
    const std::map<char, Mask> glyphs = referenceGlyphs();
    for (int i = 3; i < argc; ++i) {
        int x = 0, y = 0, n = 0;
        if (std::sscanf(argv[i], "%d,%d,%d", &x, &y, &n) != 3 || n <= 0) {
            std::fprintf(stderr, "screen_text: bad cell range %s (want X,Y,N)\n", argv[i]);
            return 2;
        }
        std::printf("%s\n", readLine(img, glyphs, x, y, n).c_str());
    }
    return 0;
}

int cmdPixel(char** argv) {
    const Image img = readPpm(argv[2]);
    const std::uint32_t p = img.at(std::atoi(argv[3]), std::atoi(argv[4]));
    std::printf("%u %u %u\n", p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
    return 0;
}

// A frame as the game would draw it: the real starfield, then the text.
int cmdRender(char** argv) {
    const World w = makeWorld();
    DrawList list;
    drawBackdrop(list, w, 0, 0);
    list.setColour(255, 255, 255);
    list.text(static_cast<float>(std::atoi(argv[3])), static_cast<float>(std::atoi(argv[4])), argv[5]);
    writePpm(argv[2], drawOffscreen(list));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "read") == 0) return cmdRead(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "pixel") == 0) return cmdPixel(argv);
    if (argc == 6 && std::strcmp(argv[1], "render") == 0) return cmdRender(argv);
    std::fprintf(stderr,
                 "usage: screen_text read SHOT.ppm X,Y,N...\n"
                 "       screen_text pixel SHOT.ppm X Y\n"
                 "       screen_text render OUT.ppm X Y TEXT\n");
    return 2;
}
