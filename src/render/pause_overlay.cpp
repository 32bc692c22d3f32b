#include "render/pause_overlay.h"

#include <string_view>

#include "core/geometry.h"

namespace {

constexpr float kGlyph = 8;  // the debug font's cell
constexpr std::string_view kHeading = "PAUSED";
constexpr std::string_view kHint = "PRESS P TO RESUME";

// x of a line centred in the play field.
constexpr float centred(std::string_view text) { return (kFieldWidth - static_cast<float>(text.size()) * kGlyph) / 2; }

}  // namespace

void drawPauseOverlay(DrawList& out) {
    out.setColour(0, 0, 0, 200);  // the field behind the words is dimmed, not hidden
    out.fillRect(0, 400, kFieldWidth, 90);
    out.setColour(0, 255, 200);  // the title's heading colour
    out.text(centred(kHeading), 425, kHeading);
    out.setColour(255, 255, 255);
    out.text(centred(kHint), 455, kHint);
}
