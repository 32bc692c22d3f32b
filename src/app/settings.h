// The player's settings: how the game is shown, heard and played, never what happens in
// it. Kept in settings.ini in the working folder as `key = value` lines a person can edit;
// a file of defaults, or none at all, leaves the game exactly as it is without one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/controls.h"
#include "render/view.h"

enum class ShakeLevel : std::uint8_t { Full, Third, Off };
enum class Scaling : std::uint8_t { Smooth, Whole };  // any size filtered, or whole multiples only

inline constexpr int kMaxVolume = 10;

struct Settings {
    int musicVolume = kMaxVolume;  // 0..10
    int effectsVolume = kMaxVolume;
    ShakeLevel shake = ShakeLevel::Full;
    HitBlink blink = HitBlink::Hide;
    PaletteChoice palette = PaletteChoice::Rules;
    Scaling scaling = Scaling::Smooth;
    bool fullscreen = false;
    Bindings keys = defaultBindings();
    bool operator==(const Settings&) const = default;
};

// The file's text for these settings, every key on its own line.
std::string formatSettings(const Settings& s);

// Reads the file's text: unknown keys and lines that are no `key = value` are passed over,
// and a key whose value cannot be read keeps its default and is named in `bad`.
Settings parseSettings(std::string_view text, std::vector<std::string>& bad);

// The screen shake the player sees: the rules' offset, a third of it (rounded), or none.
float shakeSeen(ShakeLevel level, float offset);

// A volume as the mixer's gain: 10 is exactly 1, each step down about 2 dB less loud.
float volumeGain(int volume);

inline constexpr const char* kSettingsFile = "settings.ini";
inline constexpr std::size_t kSettingsLimit = 64 * 1024;

// Reads the file once at start. A missing file is the defaults, silently; a file that is
// no regular file, cannot be read or is over the limit is the defaults with one line on
// `log`; each bad value one line naming its key. Never waits, never fails.
Settings loadSettings(const std::filesystem::path& file, std::FILE* log);

// Writes the file in one step (the old one or the new one, whole); false with a line on
// `log` when it could not.
bool saveSettings(const std::filesystem::path& file, const Settings& s, std::FILE* log);
