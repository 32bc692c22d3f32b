// The options screens: a heading, rows of a name and its value with the chosen one
// marked, and a line for what the player should do or what went wrong. What the rows
// say is the options menu's (app/options.h); this only lays them out.
#pragma once

#include <span>
#include <string_view>

#include "render/drawlist.h"

struct MenuRow {
    std::string_view label;
    std::string_view value;   // empty for a row that only acts
    std::string_view second;  // a third column (the pad's buttons), or empty
};

struct MenuPage {
    std::string_view heading;
    std::span<const MenuRow> rows;
    std::size_t chosen;
    std::string_view note;  // a refusal or a prompt, in the heading's colour; may be empty
    std::string_view hint;  // the keys of the page
    bool columns;           // three columns, tighter rows: the controls
};

void drawMenuPage(DrawList& out, const MenuPage& page);
