#include "render/render.h"

#include "render/backdrop.h"

void renderFrame(DrawList& out, const World& w, float shakeX, float shakeY) {
    out.clear();
    drawBackdrop(out, w, shakeX, shakeY);
    // Particles, the world, the screens and the status panel arrive with the screens work.
}
