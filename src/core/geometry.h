// The window and the play field every area of the game measures against.
#pragma once

inline constexpr float kWindowWidth = 950;
inline constexpr float kWindowHeight = 900;
inline constexpr float kFieldWidth = 700;  // the play field, left of the divider
inline constexpr float kWallMargin = 20;   // the ship and the enemies keep this far from the sides
