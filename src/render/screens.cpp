#include "render/screens.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <iterator>
#include <span>

#include "core/geometry.h"
#include "sim/armory.h"

namespace {

constexpr Colour kWhite{255, 255, 255, 255};
constexpr std::size_t kScoreRows = 5;

struct Line {
    float x, y;
    const char* text;
};

// A heading in its own colour; the white that follows serves every line after it.
void drawHeading(DrawList& out, Colour c, const Line& heading) {
    out.setColour(c);
    out.text(heading.x, heading.y, heading.text);
}

void drawLines(DrawList& out, std::span<const Line> lines) {
    for (const Line& l : lines) out.text(l.x, l.y, l.text);
}

// The C99 format rules, which MinGW's printf attribute does not mean (it means Microsoft's)
// and clang names printf (it does not know gnu_printf).
#if defined(__MINGW32__)
#define C99_PRINTF gnu_printf
#else
#define C99_PRINTF printf
#endif

// One line with a value, formatted in full first: widths pad and never cut digits.
[[gnu::format(C99_PRINTF, 4, 5)]] void drawFormatted(DrawList& out, float x, float y, const char* format, ...) {
    char line[96];  // the longest line with a 20-digit value still fits
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out.text(x, y, line);
}

// A menu screen: its heading in its own colour, then white lines, the first of
// them showing the player's credits where the screen has one.
struct MenuScreen {
    Colour headingColour;
    Line heading;
    const Line* credits;  // text is a format taking the credits, or no such line
    std::span<const Line> lines;
};

constexpr Line kTitleLines[] = {
    {240, 410, "PRESS ENTER TO START"},      {250, 460, "PRESS H FOR HIGHSCORES"},
    {260, 510, "MOVE: A / D | FIRE: SPACE"}, {270, 550, "BOMB: B"},
    {270, 600, "O OPTIONS   V REPLAYS"},  // the screens added around the rules
};

// The offers come from the shop itself, between the credits and these lines.
constexpr Line kArmoryCredits{220, 310, "CREDITS AVAILABLE: %05d CR"};
constexpr Line kArmoryLines[] = {
    {210, 650, "PRESS SPACE TO SKIP SHOP"},
};

// The continue's line, priced by the continue itself, comes before these.
constexpr Line kGameOverCredits{220, 430, "SAVED CREDITS: %05d CR"};
constexpr Line kGameOverLines[] = {
    {240, 530, "PRESS R TO RESTART MENU"},
};

constexpr MenuScreen kTitle{{0, 255, 200, 255}, {240, 300, "ZORVAK: MASTER RELEASE"}, nullptr, kTitleLines};
constexpr MenuScreen kArmory{
    {100, 255, 200, 255}, {260, 260, "--- INTERMISSION ARMORY ---"}, &kArmoryCredits, kArmoryLines};
constexpr MenuScreen kGameOver{{255, 50, 50, 255}, {300, 380, "GAME OVER"}, &kGameOverCredits, kGameOverLines};

// Heading, one change to white, then the credits line (if any).
void drawMenuTop(DrawList& out, const MenuScreen& screen, int credits) {
    drawHeading(out, screen.headingColour, screen.heading);
    out.setColour(kWhite);
    if (screen.credits) drawFormatted(out, screen.credits->x, screen.credits->y, screen.credits->text, credits);
}

void drawMenu(DrawList& out, const MenuScreen& screen, int credits) {
    drawMenuTop(out, screen, credits);
    drawLines(out, screen.lines);
}

// One line per offer, numbered by the key that buys it, 50 px apart.
void drawArmory(DrawList& out, int credits) {
    drawMenuTop(out, kArmory, credits);
    const std::span<const ShopOffer> offers = shopOffers();
    for (std::size_t i = 0; i < offers.size(); ++i) {
        drawFormatted(out, 190, 380.0f + 50.0f * static_cast<float>(i), "[%zu] %s (%d CR)", i + 1, offers[i].label,
                      offers[i].cost);
    }
    drawLines(out, kArmory.lines);
}

// Unknown classes show as the first one.
const char* weaponClassName(WeaponClass c) {
    constexpr const char* kNames[] = {"SPREAD", "LASER", "HOMING", "PIERCING"};
    static_assert(std::size(kNames) == kWeaponClassCount, "one name per WeaponClass");
    const int i = static_cast<int>(c);
    return i >= 0 && i < kWeaponClassCount ? kNames[i] : kNames[0];
}

constexpr float kPanelX = kFieldWidth + 25;  // ten-character labels put every value at x = 805

}  // namespace

void drawTitleScreen(DrawList& out, const World& w, float, float) { drawMenu(out, kTitle, w.player.credits); }
void drawHighScoresScreen(DrawList& out, const World&, const ScoreBoard& scores, float, float) {
    drawHighScores(out, scores.table);
}
void drawArmoryScreen(DrawList& out, const World& w, float, float) { drawArmory(out, w.player.credits); }
void drawGameOverScreen(DrawList& out, const World& w, const ScoreBoard& scores, float, float) {
    drawGameOver(out, w.player.credits, scores.lastSaveFailed);
}

void drawGameOver(DrawList& out, int credits, bool scoreNotSaved) {
    drawMenuTop(out, kGameOver, credits);
    drawFormatted(out, 210, 480, "[C] CONTINUE / REVIVE (%d CR)", kContinueCost);
    drawLines(out, kGameOver.lines);
    // Only a failed save adds a line: under the prompt, in the heading's red.
    if (scoreNotSaved) drawHeading(out, kGameOver.headingColour, {240, 580, "SCORE NOT SAVED"});
}

void drawHighScores(DrawList& out, const std::vector<int>& scores) {
    drawHeading(out, {255, 220, 50, 255}, {290, 250, "HIGH SCORES"});
    // The five a save keeps: rows 320 to 480, clear of the return line at 560,
    // however long a hand-edited file is.
    std::array<int, kScoreRows> best{};
    const auto end = std::partial_sort_copy(scores.begin(), scores.end(), best.begin(), best.end(), std::greater<>());
    for (auto it = best.begin(); it != end; ++it) {
        drawFormatted(out, 300, 320.0f + 40.0f * static_cast<float>(it - best.begin()), "%06d", *it);
    }
    out.setColour(kWhite);
    out.text(250, 560, "PRESS R TO RETURN");
}

void drawStatusPanel(DrawList& out, const World& w) {
    const Player& p = w.player;
    drawHeading(out, {200, 220, 255, 255}, {kPanelX, 40, "--- PILOT STATUS ---"});
    out.setColour(kWhite);
    drawFormatted(out, kPanelX, 90, "SCORE:    %06d", w.score);
    drawFormatted(out, kPanelX, 125, "CREDITS:  %05d CR", p.credits);
    drawFormatted(out, kPanelX, 160, "COMBO:    %dx", w.combo);
    drawFormatted(out, kPanelX, 195, "LIVES:    %d", p.lives);
    drawFormatted(out, kPanelX, 230, "BOMBS:    %d", p.bombs);
    drawFormatted(out, kPanelX, 265, "WAVE:     %d (INF)", w.wave);
    drawHeading(out, {100, 255, 200, 255}, {kPanelX, 330, "--- WEAPON RIG ---"});
    out.setColour(kWhite);
    drawFormatted(out, kPanelX, 375, "CLASS:    %s", weaponClassName(p.weaponClass));
    drawFormatted(out, kPanelX, 410, "POWER LVL:%d/%d", p.powerLevel, kMaxPowerLevel);
    drawHeading(out, {255, 180, 100, 255}, {kPanelX, 475, "--- SHIP MODULES ---"});
    out.setColour(kWhite);
    drawFormatted(out, kPanelX, 520, "THRUSTERS:LV %d", p.thrusterLevel);
    drawFormatted(out, kPanelX, 555, "CAPACITOR:LV %d", p.capacitorLevel);
    drawFormatted(out, kPanelX, 590, "DRONES:   %zu/%zu", p.drones.size(), kMaxDrones);
}
