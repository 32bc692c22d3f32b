// The one colour of the game: of a star, a particle, a floating text and every draw command.
#pragma once

#include <cstdint>

struct Colour {
    std::uint8_t r, g, b;
    std::uint8_t a = 255;  // opaque unless a fade or a flicker says otherwise
    friend bool operator==(const Colour&, const Colour&) = default;
};
