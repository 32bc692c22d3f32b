// The options screens, opened from the title with O (the pad's Back). They sit in
// front of the title as the pause sits in front of play: the World goes on with the
// title's frames but gets none of the keys, so nothing the rules do depends on them.
// Escape leaves them (it never quits from here); keys still held on leaving stay out of
// the rules until let go, so the Return or Escape that closed the screen does nothing more.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "app/settings.h"
#include "core/input.h"
#include "core/world.h"
#include "render/drawlist.h"

struct OptionsChange {
    bool settings = false;          // the player changed a setting: apply it and keep it
    bool toggleFullscreen = false;  // the fullscreen row was changed
};

class OptionsMenu {
public:
    bool isOpen() const { return open_; }

    // Runs before the rules see the pass's keys: opens the screen from the title (not
    // while paused), runs it while it is open, and takes its keys out of `in`.
    // `fullscreen` is whether the window is fullscreen now.
    OptionsChange takeKeys(Input& in, GameState state, bool paused, Settings& s, bool fullscreen);

    // The page as it stands, drawn over the title's backdrop.
    void drawPage(DrawList& out, const Settings& s, bool fullscreen);

private:
    enum class Page { Main, Controls };
    void close(Input& in);
    OptionsChange act(int direction, Settings& s, bool fullscreen, Input& in);
    void capture(Input& in, Settings& s);
    bool hit(const Input& in, Key k) const;

    bool open_ = false;
    Page page_ = Page::Main;
    std::size_t chosen_ = 0;
    bool capturing_ = false;
    std::string note_;
    std::array<bool, kScancodeCount> seen_{};        // the keys held at the last pass, as the media layer saw them
    std::array<bool, kScancodeCount> swallowed_{};   // held when the screen closed, not yet let go
    std::array<std::string, kActionCount> keyText_;  // the controls page's key column
};
