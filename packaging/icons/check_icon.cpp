// Install check: the icon files against what the icon is, the ship's part table.
//   quorix_check_icon svg RECTS      RECTS: one line per <rect> of the installed SVG, as an
//                                    XML reader found it: x y width height fill fill-opacity
//                                    ("-" for an attribute that is absent)
//   quorix_check_icon png SIZE RGBA  RGBA: an installed PNG decoded by another program
// A PNG is read only where every rasteriser agrees: each pixel that no part touches must
// be clear, and each pixel that every part touching it covers whole must show those
// parts laid over each other in order. Pixels on a part's edge are anti-aliased each
// library its own way and are not read. Prints what differs; exit status 1 if anything does.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "render/ship_icon.h"

namespace {

int failures = 0;

void fail(const std::string& what) {
    std::fprintf(stderr, "FAIL: %s\n", what.c_str());
    ++failures;
}

std::string hexColour(const Colour& c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

bool sameNumber(const std::string& text, float want) {
    char* end = nullptr;
    const float got = std::strtof(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && got == want;
}

void checkSvg(const char* rectsFile) {
    std::ifstream in(rectsFile);
    const std::vector<IconRect> parts = shipIconRects();
    std::string line;
    std::size_t i = 0;
    for (; std::getline(in, line); ++i) {
        if (i >= parts.size()) {
            fail("the SVG has more rectangles than the ship has parts: " + line);
            continue;
        }
        std::istringstream fields(line);
        std::string x, y, w, h, fill, opacity;
        fields >> x >> y >> w >> h >> fill >> opacity;
        const IconRect& p = parts[i];
        const std::string where = "SVG rectangle " + std::to_string(i + 1) + " (" + line + ")";
        if (!sameNumber(x, p.rect.x) || !sameNumber(y, p.rect.y) || !sameNumber(w, p.rect.w) ||
            !sameNumber(h, p.rect.h)) {
            fail(where + ": the part is at " + std::to_string(p.rect.x) + " " + std::to_string(p.rect.y) + ", " +
                 std::to_string(p.rect.w) + " x " + std::to_string(p.rect.h));
        }
        if (fill != hexColour(p.colour)) fail(where + ": the part's colour is " + hexColour(p.colour));
        const bool opaque = p.colour.a == 255;
        if (opaque ? opacity != "-" : std::abs(std::strtof(opacity.c_str(), nullptr) - p.colour.a / 255.0f) > 0.002f)
            fail(where + ": the part's alpha is " + std::to_string(p.colour.a));
    }
    if (i < parts.size())
        fail("the SVG has " + std::to_string(i) + " rectangles for " + std::to_string(parts.size()) + " parts");
}

struct Pixel {
    float r = 0, g = 0, b = 0, a = 0;  // straight colour, 0..255, and alpha 0..1
};

// Source-over: the part laid on what is below it.
Pixel over(const Pixel& below, const Colour& c) {
    const float a = c.a / 255.0f;
    Pixel out;
    out.a = a + below.a * (1 - a);
    if (out.a > 0) {
        out.r = (c.r * a + below.r * below.a * (1 - a)) / out.a;
        out.g = (c.g * a + below.g * below.a * (1 - a)) / out.a;
        out.b = (c.b * a + below.b * below.a * (1 - a)) / out.a;
    }
    return out;
}

void checkPng(int size, const char* rgbaFile) {
    std::ifstream in(rgbaFile, std::ios::binary);
    const std::vector<unsigned char> rgba{std::istreambuf_iterator<char>(in), {}};
    if (rgba.size() != static_cast<std::size_t>(size) * size * 4) {
        fail("the " + std::to_string(size) + " px icon decodes to " + std::to_string(rgba.size()) + " bytes");
        return;
    }
    const std::vector<IconRect> parts = shipIconRects();
    std::vector<int> readInside(parts.size(), 0);
    const float unit = kIconCanvas / static_cast<float>(size);  // one pixel in canvas units
    int read = 0;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const float x0 = px * unit, y0 = py * unit, x1 = x0 + unit, y1 = y0 + unit;
            Pixel want;
            bool edge = false;
            std::vector<std::size_t> covering;
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const Rect& r = parts[i].rect;
                const bool touches = r.x < x1 && r.x + r.w > x0 && r.y < y1 && r.y + r.h > y0;
                const bool covers = r.x <= x0 && r.x + r.w >= x1 && r.y <= y0 && r.y + r.h >= y1;
                if (touches && !covers) edge = true;
                if (covers) {
                    want = over(want, parts[i].colour);
                    covering.push_back(i);
                }
            }
            if (edge) continue;
            ++read;
            const unsigned char* got = &rgba[(static_cast<std::size_t>(py) * size + px) * 4];
            const std::string at =
                std::to_string(size) + " px icon at (" + std::to_string(px) + ", " + std::to_string(py) + "): ";
            if (covering.empty()) {
                if (got[3] != 0) fail(at + "outside every part, but alpha " + std::to_string(got[3]));
                continue;
            }
            for (std::size_t i : covering) ++readInside[i];
            const float wantA = want.a * 255;
            const bool close = std::abs(got[3] - wantA) <= 1 && std::abs(got[0] - want.r) <= 1 &&
                               std::abs(got[1] - want.g) <= 1 && std::abs(got[2] - want.b) <= 1;
            if (!close) {
                char buf[160];
                std::snprintf(buf, sizeof buf, "%d %d %d %d, where the parts give %.0f %.0f %.0f %.0f", got[0], got[1],
                              got[2], got[3], want.r, want.g, want.b, wantA);
                fail(at + buf);
            }
        }
    }
    // From 64 px up every part's edges lie on pixel edges, so each part is read inside.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (size >= kIconCanvas && readInside[i] == 0)
            fail("the " + std::to_string(size) + " px icon: no whole pixel of part " + std::to_string(i + 1));
    }
    std::printf("%d px icon: %d of %d pixels read, the rest on a part's edge\n", size, read, size * size);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "svg" && argc == 3) {
        checkSvg(argv[2]);
    } else if (mode == "png" && argc == 4) {
        checkPng(std::atoi(argv[2]), argv[3]);
    } else {
        std::fprintf(stderr, "usage: %s svg RECTS | png SIZE RGBA\n", argv[0]);
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
