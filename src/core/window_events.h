// What the window went through since the last pass of the loop, as the media layer
// saw it. The frame itself never reads this; the loop decides pause and waiting.
#pragma once

#include <cstdint>

enum class Visibility : std::uint8_t { Unchanged, Hidden, Shown };

struct WindowEvents {
    bool focusLost = false;                         // the keyboard went to another window
    bool exposed = false;                           // the picture was damaged or resized and must be drawn again
    Visibility visibility = Visibility::Unchanged;  // the last change seen, minimised counting as hidden
};
