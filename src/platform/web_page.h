// The page's half of the browser build, in web/library.js.
#pragma once

#ifdef __EMSCRIPTEN__
extern "C" {
void quorix_web_toggle_fullscreen();
void quorix_web_pass_begin();
void quorix_web_pass_done(int drew, int inPlay, int screen);
void quorix_web_save_storage();
}
#endif
