#include "render/backdrop.h"

void drawBackdrop(DrawList& out, const World& w, float shakeX, float shakeY) {
    out.setColour(6, 8, 18);
    out.clearTarget();
    out.setColour(45, 60, 100);
    out.fillRect(kFieldWidth, 0, 3, kWindowHeight);  // the divider never shakes
    for (const Star& s : w.stars) {
        const float k = static_cast<float>(s.layer) * 0.3f;
        // The sky is not the field: a star by the divider, or one shaken across it,
        // is drawn whole over it, and only the field's objects are cut there.
        out.setColour(s.colour);
        out.fillRect(s.x + k * shakeX, s.y + k * shakeY, s.size, s.size);
    }
}
