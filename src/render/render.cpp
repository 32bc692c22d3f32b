#include "render/render.h"

#include "core/geometry.h"
#include "render/backdrop.h"
#include "render/screens.h"
#include "render/world_draw.h"

// Drawn for the state the frame's handler left, so a transition shows at once.
// Presenting is the platform's last step once it has replayed the list.
void renderFrame(DrawList& out, const World& w, const ScoreBoard& scores, float shakeX, float shakeY, Screen screen) {
    renderFrame(out, w, scores, shakeX, shakeY, screen, View{});
}

void drawField(DrawList& out, const World& w, const ScoreBoard&, float shakeX, float shakeY) {
    drawWorld(out, w, shakeX, shakeY);
}

bool playShowsPanelNote(GameState s) { return s == GameState::Playing || s == GameState::BossFight; }

void renderFrame(DrawList& out, const World& w, const ScoreBoard& scores, float shakeX, float shakeY, Screen screen,
                 const View& view) {
    out.clear();
    drawBackdrop(out, w, shakeX, shakeY);
    drawParticles(out, w, shakeX, shakeY);
    if (screen == drawField) {
        drawWorldViewed(out, w, shakeX, shakeY, view);
    } else {
        screen(out, w, scores, shakeX, shakeY);
    }
    drawStatusPanel(out, w);
    if (view.soundOff) {
        out.setColour(255, 180, 100);  // the panel's module heading colour
        if (playShowsPanelNote(w.state)) {
            out.text(kFieldWidth + 25, 640, "SOUND OFF");
        } else {
            out.text(10, kWindowHeight - 18, "SOUND OFF");
        }
    }
}
