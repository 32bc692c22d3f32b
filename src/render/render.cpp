#include "render/render.h"

#include "render/backdrop.h"
#include "render/screens.h"
#include "render/world_draw.h"

// Drawn for the state the frame's handler left, so a transition shows at once.
// Presenting is the platform's last step once it has replayed the list.
void renderFrame(DrawList& out, const World& w, const ScoreBoard& scores, float shakeX, float shakeY, Screen screen) {
    out.clear();
    drawBackdrop(out, w, shakeX, shakeY);
    drawParticles(out, w, shakeX, shakeY);
    screen(out, w, scores, shakeX, shakeY);
    drawStatusPanel(out, w);
}
