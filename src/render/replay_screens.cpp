/*
 * Appends replay text to a draw list: a boxed marker, a scrolling list of kept replays and a
 * one-line note. The list draws its own note through the same function a screen can call alone.
 * Text is copied into the draw list, so local line buffers may be reused at once.
 */
#include "render/replay_screens.h"

#include <cstdio>
#include <string_view>

#include "core/geometry.h"

namespace {

constexpr float kGlyph = 8;  // the debug font's cell
// x of a line centred in the play field, on the font's grid, so the screen's words sit
// in the cells a reader of the picture expects.
constexpr float centred(std::string_view text) {
    const int cells = static_cast<int>(kFieldWidth / kGlyph) - static_cast<int>(text.size());
    // An odd number of spare cells rounds down, half a cell left of true centre; text wider than
    // the field starts at 0.
    return cells > 0 ? static_cast<float>(cells / 2) * kGlyph : 0;
}

constexpr Colour kWhite{255, 255, 255, 255};
constexpr Colour kMarker{255, 220, 60, 255};
constexpr Colour kHeading{0, 255, 200, 255};  // the title's
constexpr std::size_t kRowsShown = 12;

}  // namespace

void drawReplayMarker(DrawList& out, bool paused, bool fast) {
    const std::string_view text = paused ? "REPLAY  PAUSED" : fast ? "REPLAY  4X" : "REPLAY";
    out.setColour(0, 0, 0, 160);
    // The box fits the text with 8 px on each side: "REPLAY" gives 6 * 8 + 16 = 64.
    out.fillRect(12, 12, static_cast<float>(text.size()) * kGlyph + 16, 24);
    out.setColour(kMarker);
    out.text(20, 20, text);
}

void drawReplayList(DrawList& out, std::span<const ReplayRow> rows, std::size_t chosen, const std::string& note) {
    out.setColour(kHeading);
    out.text(centred("SAVED REPLAYS"), 150, "SAVED REPLAYS");
    out.setColour(kWhite);
    if (rows.empty()) out.text(centred("NONE YET: PRESS S ON GAME OVER"), 260, "NONE YET: PRESS S ON GAME OVER");
    // The chosen row stays in sight in a long list.
    const std::size_t first = chosen < kRowsShown ? 0 : chosen - kRowsShown + 1;
    // With chosen 14, first is 3 and rows 3 to 14 show, the chosen one last at y = 550.
    for (std::size_t i = first; i < rows.size() && i < first + kRowsShown; ++i) {
        char line[96];
        if (rows[i].problem.empty()) {
            std::snprintf(line, sizeof line, "%s %-16s SCORE %07d  WAVE %d", i == chosen ? ">" : " ",
                          rows[i].when.c_str(), static_cast<int>(rows[i].score), static_cast<int>(rows[i].wave));
        } else {
            // The problem text is cut at 66 characters, so with the two-character marker it fits
            // the buffer.
            std::snprintf(line, sizeof line, "%s %.66s", i == chosen ? ">" : " ", rows[i].problem.c_str());
        }
        out.setColour(i == chosen ? kMarker : kWhite);
        out.text(110, 220 + 30 * static_cast<float>(i - first), line);
    }
    out.setColour(kWhite);
    constexpr std::string_view kKeys = "UP/DOWN CHOOSE   RETURN WATCH   R BACK";
    out.text(centred(kKeys), 640, kKeys);
    if (!note.empty()) drawReplayNote(out, note);
}

void drawReplayNote(DrawList& out, const std::string& note) {
    out.setColour(kMarker);
    // At most 80 characters, 640 px, are drawn on the single line.
    const std::string_view text = std::string_view(note).substr(0, 80);
    out.text(centred(text), 680, text);
}

// Empty on purpose: it has the Screen signature, so renderFrame can call it between the particles
// and the status panel.
void drawListBackdrop(DrawList&, const World&, const ScoreBoard&, float, float) {}
