/*
 * Queues clear, divider and stars, in that order, as clearing wipes anything drawn earlier.
 */
#include "render/backdrop.h"

#include "render/field_clip.h"

void drawBackdrop(DrawList& out, const World& w, float shakeX, float shakeY) {
    out.setColour(6, 8, 18);
    out.clearTarget();
    out.setColour(45, 60, 100);
    out.fillRect(kFieldWidth, 0, 3, kWindowHeight);  // the divider never shakes
    for (const Star& s : w.stars) {
        // Layer 2 gives 0.6, so a 5-pixel shake moves it 3.
        const float k = static_cast<float>(s.layer) * 0.3f;
        fillInField(out, s.colour, {s.x + k * shakeX, s.y + k * shakeY, s.size, s.size});  // a near star shakes across
    }
}
