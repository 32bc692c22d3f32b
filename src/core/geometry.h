// The window and the play field every area of the game measures against, and the
// one rectangle type of collisions and drawing alike.
#pragma once

struct Rect {
    float x, y, w, h;
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr float kWindowWidth = 950;
inline constexpr float kWindowHeight = 900;
inline constexpr float kFieldWidth = 700;  // the play field, left of the divider
inline constexpr float kWallMargin = 20;   // the ship and the enemies keep this far from the sides
