#include "render/ship_icon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/world.h"
#include "render/ship_parts.h"

namespace {

// The halo only shows with a shield; an icon shows the ship as it usually flies.
bool partShown(const ShipPart& part) { return part.kind != PartKind::Halo; }

Rect boundingBox(const Rect& ship) {
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const ShipPart& part : kShipParts) {
        if (!partShown(part)) continue;
        const Rect r = shipPartRect(part, ship);
        left = std::min(left, r.x);
        top = std::min(top, r.y);
        right = std::max(right, r.x + r.w);
        bottom = std::max(bottom, r.y + r.h);
    }
    return {left, top, right - left, bottom - top};
}

// How much of the pixel span [p, p + 1) the span [lo, hi) covers.
float overlap(float lo, float hi, int p) {
    return std::max(0.0f, std::min(hi, static_cast<float>(p + 1)) - std::max(lo, static_cast<float>(p)));
}

struct Premultiplied {
    float r = 0, g = 0, b = 0, a = 0;
};

// Paints one rectangle (already in pixels) over the picture, by area coverage.
void paint(std::vector<Premultiplied>& px, int size, const Rect& r, const Colour& c) {
    const int x0 = std::max(0, static_cast<int>(std::floor(r.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(r.y)));
    const int x1 = std::min(size, static_cast<int>(std::ceil(r.x + r.w)));
    const int y1 = std::min(size, static_cast<int>(std::ceil(r.y + r.h)));
    for (int y = y0; y < y1; ++y) {
        const float cy = overlap(r.y, r.y + r.h, y);
        for (int x = x0; x < x1; ++x) {
            const float alpha = c.a / 255.0f * cy * overlap(r.x, r.x + r.w, x);
            Premultiplied& p = px[static_cast<std::size_t>(y) * size + x];
            p.r = c.r / 255.0f * alpha + p.r * (1 - alpha);
            p.g = c.g / 255.0f * alpha + p.g * (1 - alpha);
            p.b = c.b / 255.0f * alpha + p.b * (1 - alpha);
            p.a = alpha + p.a * (1 - alpha);
        }
    }
}

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::vector<IconRect> shipIconRects() {
    const Player player;
    const Rect ship{0, 0, player.w, player.h};
    // Centred, moved by whole units so that at 64 px every edge lies on a pixel edge.
    const Rect box = boundingBox(ship);
    const float dx = std::floor((kIconCanvas - box.w) / 2) - box.x;
    const float dy = std::floor((kIconCanvas - box.h) / 2) - box.y;
    std::vector<IconRect> rects;
    for (const ShipPart& part : kShipParts) {
        if (!partShown(part)) continue;
        const Rect r = shipPartRect(part, ship);
        rects.push_back({{r.x + dx, r.y + dy, r.w, r.h}, part.colour});
    }
    return rects;
}

std::vector<std::uint8_t> rasteriseShipIcon(int size) {
    if (size <= 0) return {};
    std::vector<Premultiplied> px(static_cast<std::size_t>(size) * size);
    const float k = size / kIconCanvas;
    for (const IconRect& ir : shipIconRects()) {
        paint(px, size, {ir.rect.x * k, ir.rect.y * k, ir.rect.w * k, ir.rect.h * k}, ir.colour);
    }
    std::vector<std::uint8_t> rgba;
    rgba.reserve(px.size() * 4);
    for (const Premultiplied& p : px) {
        const float a = p.a > 0 ? p.a : 1;  // a bare pixel stays 0, 0, 0, 0
        rgba.insert(rgba.end(), {toByte(p.r / a), toByte(p.g / a), toByte(p.b / a), toByte(p.a)});
    }
    return rgba;
}
