#include "sim/stars.h"

#include "core/geometry.h"

namespace {

struct StarClass {
    int layer;
    float size;
};

// Layers by creation index: 90 far, 50 middle, 40 near.
StarClass starClass(int i) {
    if (i < 90) return {1, 1.0f};
    if (i < 140) return {2, 2.0f};
    return {3, 3.5f};
}

Colour starColour(int i) {
    if (i % 5 == 0) return {100, 180, 255};
    if (i % 7 == 0) return {120, 100, 220};
    return {255, 255, 255};
}

// A star's column or row: a whole number across the field or down the window.
float randomBelow(Rng& rng, float size) { return static_cast<float>(rng.next() % static_cast<int>(size)); }

}  // namespace

void createStarfield(World& w) {
    for (int i = 0; i < kStarCount; ++i) {
        const StarClass cls = starClass(i);
        const Colour c = starColour(i);
        const float x = randomBelow(w.rng, kFieldWidth);
        const float y = randomBelow(w.rng, kWindowHeight);
        w.stars.push_back({.x = x,
                           .y = y,
                           .speed = 45.0f * static_cast<float>(cls.layer),
                           .size = cls.size,
                           .layer = cls.layer,
                           .colour = c});
    }
}

void scrollStars(World& w, float dt) {
    for (Star& s : w.stars) {
        s.y = s.y + dt * s.speed;
        if (s.y > kWindowHeight) {
            s.y = 0;  // the overshoot is dropped
            s.x = randomBelow(w.rng, kFieldWidth);
        }
    }
}
