// The play field's picture ends at the divider: a rectangle crossing it is cut
// there and one past it is left out, and a floating text is moved left until it ends
// there, so nothing of the field covers the status panel, whatever the shake.
// Only the picture is cut; what the rules do with a shot there is theirs.
#pragma once

#include <cstddef>

#include "core/geometry.h"
#include "render/drawlist.h"

// The rectangle in its own colour, cut at the divider; nothing at all, not even
// the colour change, when none of it lies in the field.
inline void fillInField(DrawList& out, Colour c, Rect r) {
    if (r.x >= kFieldWidth) return;
    if (r.x + r.w > kFieldWidth) r.w = kFieldWidth - r.x;
    out.setColour(c);
    out.fillRect(r.x, r.y, r.w, r.h);
}

// Where a text of `chars` glyphs starting at x is drawn so that it ends by the divider.
inline float textXInField(float x, std::size_t chars) {
    constexpr float kGlyph = 8;  // the font's advance
    const float latest = kFieldWidth - kGlyph * static_cast<float>(chars);
    return x > latest ? latest : x;
}
