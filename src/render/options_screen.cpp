/*
 * Lays out a menu page from top to bottom as draw commands. Vertical positions all follow from top
 * and step, which the columns flag picks, and a colour holds until the next change.
 */
#include "render/options_screen.h"

namespace {

constexpr Colour kHeadingColour{0, 255, 200, 255};  // the title's
constexpr Colour kWhite{255, 255, 255, 255};
constexpr Colour kDim{150, 160, 190, 255};
constexpr Colour kNoteColour{255, 220, 50, 255};  // the high scores' heading

}  // namespace

void drawMenuPage(DrawList& out, const MenuPage& page) {
    const float top = page.columns ? 150 : 260;
    const float step = page.columns ? 26 : 36;
    const float labelX = page.columns ? 70 : 170;
    const float valueX = page.columns ? 250 : 420;
    out.setColour(kHeadingColour);
    out.text(labelX, top - 60, page.heading);
    if (page.columns) {
        out.setColour(kDim);
        out.text(valueX, top - 30, "KEY");
        out.text(440, top - 30, "PAD");
    }
    for (std::size_t i = 0; i < page.rows.size(); ++i) {
        const MenuRow& row = page.rows[i];
        const float y = top + step * static_cast<float>(i);
        const bool chosen = i == page.chosen;
        // This colour covers marker, label and value; the dimmed third column needs no reset,
        // since the next row sets its own.
        out.setColour(chosen ? kHeadingColour : kWhite);
        if (chosen) out.text(labelX - 24, y, ">");
        out.text(labelX, y, row.label);
        if (!row.value.empty()) out.text(valueX, y, row.value);
        if (!row.second.empty()) {
            out.setColour(kDim);
            out.text(440, y, row.second);
        }
    }
    // The note's space is kept even when it is empty, so the hint stays put: five plain rows give
    // 260 + 180 + 30 = 470, hint at 500.
    const float bottom = top + step * static_cast<float>(page.rows.size()) + 30;
    if (!page.note.empty()) {
        out.setColour(kNoteColour);
        out.text(labelX, bottom, page.note);
    }
    out.setColour(kDim);
    out.text(labelX, bottom + 30, page.hint);
}
