// The page's half of the browser build, in web/library.js.
#pragma once

#ifdef __EMSCRIPTEN__
extern "C" {
void quorix_web_toggle_fullscreen();
void quorix_web_pass_begin();
void quorix_web_pass_done(int drew, int inPlay, int screen);
void quorix_web_save_storage();
void quorix_web_offer_file(const char* path);
int quorix_web_take_dropped();
void quorix_web_set_whole_scaling(int whole);
}
// Where the page puts a file dropped on it, outside the folder it keeps.
inline constexpr const char* kWebDroppedFile = "/tmp/quorix-dropped.qrp";
#endif
