// The render pass's output: a flat list of drawing commands that the platform
// replays one SDL call each. Storage is kept between frames, so a steady frame
// allocates nothing once the lists have grown to their working size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/colour.h"
#include "core/geometry.h"

enum class DrawOp : std::uint8_t { SetColour, Clear, FillRect, Text };

struct DrawCmd {
    DrawOp op;
    Colour colour;            // SetColour
    Rect rect;                // FillRect; Text uses x, y
    std::uint32_t textBegin;  // Text: span in DrawList::chars
    std::uint32_t textSize;
};

class DrawList {
public:
    void clear() {
        cmds_.clear();
        chars_.clear();
    }
    void setColour(Colour c) { cmds_.push_back({DrawOp::SetColour, c, {}, 0, 0}); }
    void setColour(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        setColour(Colour{r, g, b, a});
    }
    void clearTarget() { cmds_.push_back({DrawOp::Clear, {}, {}, 0, 0}); }
    void fillRect(float x, float y, float w, float h) { cmds_.push_back({DrawOp::FillRect, {}, {x, y, w, h}, 0, 0}); }
    // Text is drawn at whole pixels; floating texts are truncated like every other position.
    void text(float x, float y, std::string_view s) {
        const auto begin = static_cast<std::uint32_t>(chars_.size());
        chars_.insert(chars_.end(), s.begin(), s.end());
        chars_.push_back('\0');
        cmds_.push_back({DrawOp::Text, {}, {x, y, 0, 0}, begin, static_cast<std::uint32_t>(s.size())});
    }

    const std::vector<DrawCmd>& commands() const { return cmds_; }
    // The text of a Text command, NUL-terminated for the platform's C API.
    const char* textOf(const DrawCmd& c) const { return chars_.data() + c.textBegin; }
    std::string_view textView(const DrawCmd& c) const { return {textOf(c), c.textSize}; }

private:
    std::vector<DrawCmd> cmds_;
    std::vector<char> chars_;
};
