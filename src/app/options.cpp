/*
 * Filters each pass's input for the options screens and draws their current page. takeKeys drives
 * it: it withholds keys left over from the last close, then opens the screen, feeds a key capture
 * or moves through the rows, and last blanks the screen's keys. act applies a direction to the
 * chosen row, capture finishes a rebinding on a later pass, and close hands the keys still down to
 * swallowed_. Both pages share chosen_, so each change of page sets it again. The returned
 * OptionsChange tells the caller what to apply.
 */
#include "app/options.h"

#include <iterator>

#include "render/options_screen.h"

namespace {

// The values are row indices: act casts chosen_ to MainRow, and drawPage lists its rows in the
// same order. Count stays last because it gives the number of rows.
enum class MainRow : std::size_t { Music, Effects, Shake, Blink, Palette, Scaling, Fullscreen, Controls, Back, Count };
constexpr std::size_t kMainRows = static_cast<std::size_t>(MainRow::Count);
constexpr std::size_t kControlRows = kActionCount + 2;  // the actions, RESET, BACK
constexpr std::size_t kResetRow = kActionCount;

// Keys the loop and the media layer read for themselves, on every screen.
bool passesThrough(std::size_t code) {
    // Return is not here because it passes only together with Alt, which takeKeys tests for
    // itself.
    return code == static_cast<std::size_t>(Key::F11) || code == static_cast<std::size_t>(Key::M) ||
           code == static_cast<std::size_t>(Key::LeftAlt) || code == static_cast<std::size_t>(Key::RightAlt);
}

bool altDown(const Input& in) {
    const auto down = [&in](Key k) {
        // wentDown also counts an Alt that was pressed and let go within the pass.
        return in.now[static_cast<std::size_t>(k)] || in.wentDown[static_cast<std::size_t>(k)];
    };
    return down(Key::LeftAlt) || down(Key::RightAlt);
}

// Wraps both ways through enumerators that must run from 0 to count - 1. Adding count keeps the
// remainder from going negative: value 0, direction -1, count 3 gives (0 - 1 + 3) % 3 = 2.
template <typename E>
E step(E value, int direction, int count) {
    const int v = (static_cast<int>(value) + direction + count) % count;
    return static_cast<E>(v);
}

int clampVolume(int v) { return v < 0 ? 0 : (v > kMaxVolume ? kMaxVolume : v); }

const char* shakeText(ShakeLevel l) {
    // Indexed by the enumerator's value, so the texts must keep ShakeLevel's order and number.
    constexpr const char* kText[] = {"FULL", "A THIRD", "OFF"};
    return kText[static_cast<std::size_t>(l)];
}

std::string keysText(const ActionKeys& keys) {
    std::string out;
    std::array<char, 12> spare{};
    for (std::uint16_t code : keys) {
        // Code 0 is an empty slot. Two bound keys read "A / B", none at all reads "-".
        if (code == 0) continue;
        if (!out.empty()) out += " / ";
        out += keyName(code, spare);
    }
    return out.empty() ? "-" : out;
}

}  // namespace

// Went down since the last pass. The snapshot the rules see is emptied while the screen is
// open, so the screen keeps the one it saw.
bool OptionsMenu::hit(const Input& in, Key k) const {
    const auto i = static_cast<std::size_t>(k);
    // The second half finds a key that is down now and was up at the last pass, even if wentDown
    // was not set for it.
    return in.wentDown[i] || (in.now[i] && !seen_[i]);
}

OptionsChange OptionsMenu::takeKeys(Input& in, GameState state, bool paused, Settings& s, bool fullscreen) {
    // Copied before anything below blanks `in`, so seen_ gets the real keys and not the emptied
    // ones.
    const std::array<bool, kScancodeCount> seen = in.now;
    // Writes seen_ on every way out, the early returns included. Until then seen_ still holds the
    // previous pass, which hit and capture compare with.
    struct Keep {
        std::array<bool, kScancodeCount>& to;
        const std::array<bool, kScancodeCount>& from;
        ~Keep() { to = from; }
    } keep{seen_, seen};
    // What closed the screen stays out of the rules until it is let go.
    for (std::size_t k = 0; k < kScancodeCount; ++k) {
        // Runs before the O test below, so an O that closed the screen cannot open it again while
        // it is held. A key is freed on the first pass that finds it neither down nor newly
        // pressed.
        if (!swallowed_[k]) continue;
        if (in.now[k] || in.wentDown[k]) {
            in.now[k] = false;
            in.wentDown[k] = false;
        } else {
            swallowed_[k] = false;
        }
    }
    OptionsChange change;
    bool capturedThisPass = false;  // the key taken is the action's, not also the game's own
    if (!open_) {
        // After opening, control goes on to the blanking loop at the end, so the O that opened the
        // screen does not reach the rules either.
        if (state != GameState::Title || paused || !hit(in, Key::O)) return change;
        open_ = true;
        page_ = Page::Main;
        chosen_ = 0;
        capturing_ = false;
        note_.clear();
    } else if (capturing_) {
        capturedThisPass = true;
        const Bindings before = s.keys;
        capture(in, s);
        change.settings = !(s.keys == before);  // a key put back on its own action changes nothing
    } else {
        const std::size_t rows = page_ == Page::Main ? kMainRows : kControlRows;
        if (hit(in, Key::Escape) || hit(in, Key::O)) {
            if (page_ == Page::Main) {
                // close blanks the keys itself, so returning here skips nothing.
                close(in);
                return change;
            }
            page_ = Page::Main;
            chosen_ = static_cast<std::size_t>(MainRow::Controls);
            note_.clear();
        } else if (hit(in, Key::Up)) {
            // Adding rows - 1 steps up without taking the unsigned index below zero: with 9 rows,
            // row 0 goes to (0 + 8) % 9 = 8, the last.
            chosen_ = (chosen_ + rows - 1) % rows;
            note_.clear();
        } else if (hit(in, Key::Down)) {
            chosen_ = (chosen_ + 1) % rows;
            note_.clear();
        } else if (hit(in, Key::Left)) {
            change = act(-1, s, fullscreen, in);
        } else if (hit(in, Key::Right) || ((hit(in, Key::Return) || hit(in, Key::Space)) && !altDown(in))) {
            change = act(1, s, fullscreen, in);
        }
    }
    // act may have closed the screen from the BACK row; close has then already dealt with the
    // keys.
    if (!open_) return change;
    // The rules get none of the screen's keys; a window's close request still ends the game.
    for (std::size_t k = 0; k < kScancodeCount; ++k) {
        const bool gamesOwn = passesThrough(k) || (k == static_cast<std::size_t>(Key::Return) && altDown(in));
        // During a capture even F11, M and Alt are blanked, so pressing one as an answer does not
        // also set off its usual effect.
        if (gamesOwn && !capturedThisPass) continue;
        in.now[k] = false;
        in.wentDown[k] = false;
    }
    return change;
}

void OptionsMenu::close(Input& in) {
    open_ = false;
    capturing_ = false;
    for (std::size_t k = 0; k < kScancodeCount; ++k) {
        // Remembers what is down at this moment; takeKeys goes on blanking those keys on later
        // passes. Pass-through keys are neither marked nor blanked here.
        if (!passesThrough(k) && (in.now[k] || in.wentDown[k])) swallowed_[k] = true;
        if (swallowed_[k]) {
            in.now[k] = false;
            in.wentDown[k] = false;
        }
    }
}

// Left is -1; right, Return and the pad's A are +1.
OptionsChange OptionsMenu::act(int direction, Settings& s, bool fullscreen, Input& in) {
    OptionsChange change;
    note_.clear();
    if (page_ == Page::Controls) {
        if (chosen_ < kActionCount) {
            // On this page Left does nothing on any row; only +1 starts a capture, resets or goes
            // back.
            if (direction > 0) {
                capturing_ = true;
                note_ =
                    std::string("PRESS A KEY FOR ") + actionRow(static_cast<Action>(chosen_)).label + " (ESC CANCELS)";
            }
        } else if (chosen_ == kResetRow) {
            // Bindings that are already the defaults report no change, so nothing is applied or
            // kept for them.
            if (direction > 0 && !(s.keys == defaultBindings())) {
                s.keys = defaultBindings();
                change.settings = true;
                note_ = "EVERY KEY IS BACK AS IT WAS";
            }
        } else if (direction > 0) {
            page_ = Page::Main;
            chosen_ = static_cast<std::size_t>(MainRow::Controls);
        }
        return change;
    }
    // Assumed true, then taken back by the rows that alter no setting and by a volume already at
    // its limit.
    change.settings = true;
    switch (static_cast<MainRow>(chosen_)) {
        case MainRow::Music: {
            // At kMaxVolume a further +1 is clamped to the same value, so v equals the old volume
            // and no change is reported.
            const int v = clampVolume(s.musicVolume + direction);
            change.settings = v != s.musicVolume;
            s.musicVolume = v;
            break;
        }
        case MainRow::Effects: {
            const int v = clampVolume(s.effectsVolume + direction);
            change.settings = v != s.effectsVolume;
            s.effectsVolume = v;
            break;
        }
        // The last argument must match the number of enumerators. With 2, either direction flips
        // the value: (0 - 1 + 2) % 2 and (0 + 1) % 2 are both 1.
        case MainRow::Shake: s.shake = step(s.shake, direction, 3); break;
        case MainRow::Blink: s.blink = step(s.blink, direction, 2); break;
        case MainRow::Palette: s.palette = step(s.palette, direction, 2); break;
        case MainRow::Scaling: s.scaling = step(s.scaling, direction, 2); break;
        case MainRow::Fullscreen:
            // Flips the window's present state and not the stored setting, so the row still does
            // what it shows when the two differ. Left and Right both toggle.
            s.fullscreen = !fullscreen;
            change.toggleFullscreen = true;
            break;
        case MainRow::Controls:
            change.settings = false;
            if (direction > 0) {
                page_ = Page::Controls;
                chosen_ = 0;
            }
            break;
        case MainRow::Back:
        // chosen_ stays below kMainRows, so Count is not reached; it is listed to complete the
        // switch.
        case MainRow::Count:
            change.settings = false;
            if (direction > 0) close(in);
            break;
    }
    return change;
}

// The first key that went down this pass goes on the chosen action; Escape gives up.
void OptionsMenu::capture(Input& in, Settings& s) {
    // Starts at 1 because code 0 means an empty slot. If several keys went down in one pass, the
    // lowest scancode is taken, not the earliest press.
    for (std::size_t k = 1; k < kScancodeCount; ++k) {
        // The Return that began the capture is in seen_ by now, so holding it does not bind it.
        if (!(in.wentDown[k] || (in.now[k] && !seen_[k]))) continue;
        // Cleared before the outcome is known: a taken or reserved key ends the capture too, and
        // the row must be chosen again.
        capturing_ = false;
        std::array<char, 12> spare{};
        const std::string name(keyName(static_cast<std::uint16_t>(k), spare));
        // Tested before bindKey, so Escape always cancels and is never offered as a binding.
        if (k == static_cast<std::size_t>(Key::Escape)) {
            note_ = "KEPT AS IT WAS";
            return;
        }
        Action holder{};
        // A valid action, since act starts a capture only on rows below kActionCount and the
        // cursor cannot move while one runs.
        const Action a = static_cast<Action>(chosen_);
        switch (bindKey(s.keys, a, static_cast<std::uint16_t>(k), holder)) {
            case BindResult::Bound: note_.clear(); return;
            case BindResult::Taken: note_ = name + " IS ALREADY ON " + actionRow(holder).label; return;
            case BindResult::Reserved: note_ = name + " IS KEPT BY THE GAME"; return;
        }
    }
    // Reached when no new key was found: the capture stays on and the prompt stays up.
    note_ = "PRESS A KEY FOR " + std::string(actionRow(static_cast<Action>(chosen_)).label) + " (ESC CANCELS)";
}

void OptionsMenu::drawPage(DrawList& out, const Settings& s, bool fullscreen) {
    if (page_ == Page::Main) {
        // Named locals, so the text is still alive when drawMenuPage reads the rows.
        const std::string music = std::to_string(s.musicVolume);
        const std::string effects = std::to_string(s.effectsVolume);
        const MenuRow rows[] = {
            {"MUSIC VOLUME", music, {}},
            {"EFFECTS VOLUME", effects, {}},
            {"SCREEN SHAKE", shakeText(s.shake), {}},
            {"HIT BLINK", s.blink == HitBlink::Hide ? "HIDE THE SHIP" : "DIM THE SHIP", {}},
            {"PALETTE", s.palette == PaletteChoice::Rules ? "STANDARD" : "COLOUR-BLIND SAFE", {}},
            {"SCALING", s.scaling == Scaling::Smooth ? "ANY SIZE, SMOOTH" : "WHOLE MULTIPLES, CRISP", {}},
            {"FULLSCREEN", fullscreen ? "ON" : "OFF", {}},
            {"CONTROLS", {}, {}},
            {"BACK", {}, {}},
        };
        // Checks the number of rows only; their order has to be kept in step with MainRow by hand.
        static_assert(std::size(rows) == kMainRows);
        drawMenuPage(out, {"--- OPTIONS ---", rows, chosen_, note_,
                           "UP/DOWN: CHOOSE  LEFT/RIGHT/ENTER: CHANGE  ESC OR O: BACK", false});
        return;
    }
    std::array<MenuRow, kControlRows> rows{};
    for (std::size_t i = 0; i < kActionCount; ++i) {
        const ActionRow& a = actionRow(static_cast<Action>(i));
        // Kept in a member so that each row's key text outlives the loop step that built it.
        keyText_[i] = keysText(s.keys.keys[i]);
        rows[i] = {a.label, keyText_[i], a.pad};
    }
    rows[kResetRow] = {"RESET", {}, {}};
    rows[kResetRow + 1] = {"BACK", {}, {}};
    drawMenuPage(out, {"--- CONTROLS ---", rows, chosen_, note_, "ENTER, THEN A KEY: REBIND  ESC: BACK", true});
}
