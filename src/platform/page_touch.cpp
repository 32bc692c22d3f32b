// The page's fingers and touch buttons (web/index.html reports them between passes);
// elsewhere no one reports any, and the snapshot is left as the keyboard and pads made it.
#include "core/touch.h"
#include "platform/platform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

TouchState& pageTouch() {
    static TouchState touch;
    return touch;
}

}  // namespace

// In the game's pixels: the page maps the finger through the canvas's shown size.
extern "C" EMSCRIPTEN_KEEPALIVE void quorix_web_touch_field(int phase, float x, float y) {
    switch (phase) {
        case 0: pageTouch().fingerDown(x, y); break;
        case 1: pageTouch().fingerMoved(x, y); break;
        default: pageTouch().fingerUp(); break;
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void quorix_web_touch_button(int index, int down) {
    if (index >= 0) pageTouch().button(static_cast<std::size_t>(index), down != 0);
}

void Platform::applyTouch(const World& world, Input& in) { ::applyTouch(pageTouch(), world, in); }

#else

void Platform::applyTouch(const World&, Input&) {}

#endif
