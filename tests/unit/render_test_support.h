// Reads a draw list back as plain values so the render tests can compare whole
// sequences and print readable differences.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "render/drawlist.h"

struct Cmd {
    DrawOp op;
    Colour colour{};  // SetColour; for a Painted entry, the colour in force
    Rect rect{};      // FillRect; Text uses x, y
    std::string text;
    friend bool operator==(const Cmd&, const Cmd&) = default;
};

inline Cmd setColourCmd(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return {DrawOp::SetColour, {r, g, b, a}, {}, {}};
}
inline Cmd fillCmd(float x, float y, float w, float h) { return {DrawOp::FillRect, {}, {x, y, w, h}, {}}; }
inline Cmd textCmd(float x, float y, std::string s) { return {DrawOp::Text, {}, {x, y, 0, 0}, std::move(s)}; }

inline std::vector<Cmd> commandsOf(const DrawList& list) {
    std::vector<Cmd> out;
    for (const DrawCmd& c : list.commands()) {
        Cmd cmd{c.op, {}, {}, {}};
        if (c.op == DrawOp::SetColour) cmd.colour = c.colour;
        if (c.op == DrawOp::FillRect) cmd.rect = c.rect;
        if (c.op == DrawOp::Text) {
            cmd.rect = {c.rect.x, c.rect.y, 0, 0};
            cmd.text = std::string(list.textView(c));
        }
        out.push_back(std::move(cmd));
    }
    return out;
}

// What reaches the screen: each fill or text with the colour in force when it is drawn.
inline Cmd paintedFill(Colour c, Rect r) { return {DrawOp::FillRect, c, r, {}}; }
inline Cmd paintedText(Colour c, float x, float y, std::string s) {
    return {DrawOp::Text, c, {x, y, 0, 0}, std::move(s)};
}

inline std::vector<Cmd> paintedOf(const DrawList& list) {
    std::vector<Cmd> out;
    Colour current{0, 0, 0, 0};
    for (Cmd& c : commandsOf(list)) {
        if (c.op == DrawOp::SetColour) {
            current = c.colour;
        } else if (c.op != DrawOp::Clear) {
            c.colour = current;
            out.push_back(std::move(c));
        }
    }
    return out;
}

// True when every fill and text is directly preceded by its own colour change.
inline bool everyPaintHasItsOwnColour(const DrawList& list) {
    const std::vector<DrawCmd>& cmds = list.commands();
    for (std::size_t i = 0; i < cmds.size(); ++i) {
        const bool paints = cmds[i].op == DrawOp::FillRect || cmds[i].op == DrawOp::Text;
        if (paints && (i == 0 || cmds[i - 1].op != DrawOp::SetColour)) return false;
    }
    return true;
}

inline void PrintTo(const Cmd& c, std::ostream* os) {
    constexpr const char* kOps[] = {"SetColour", "Clear", "FillRect", "Text"};
    *os << kOps[static_cast<int>(c.op)] << " rgba(" << int(c.colour.r) << ',' << int(c.colour.g) << ','
        << int(c.colour.b) << ',' << int(c.colour.a) << ") rect(" << c.rect.x << ',' << c.rect.y << ',' << c.rect.w
        << ',' << c.rect.h << ") \"" << c.text << '"';
}
