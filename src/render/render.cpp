#include "render/render.h"

#include "render/backdrop.h"
#include "render/screens.h"
#include "render/world_draw.h"

namespace {

bool showsPlayField(GameState s) { return s == GameState::Playing || s == GameState::BossFight; }

}  // namespace

// Drawn for the state the frame's handler left, so a transition shows at once.
// Presenting is the platform's last step once it has replayed the list.
void renderFrame(DrawList& out, const World& w, float shakeX, float shakeY) {
    out.clear();
    drawBackdrop(out, w, shakeX, shakeY);
    drawParticles(out, w, shakeX, shakeY);
    if (showsPlayField(w.state)) {
        drawWorld(out, w, shakeX, shakeY);
    } else {
        drawScreen(out, w);
    }
    drawStatusPanel(out, w);
}
