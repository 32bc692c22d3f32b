/*
 * Turns settings into `key = value` text and back, and carries that text to and from disk. Loading
 * reads the file, parses it line by line into a Settings that starts at its defaults, then checks
 * the key bindings as a set, since one binding can only be judged beside the others. Saving goes
 * through the same word tables, so both directions agree on the spelling. The small readers write
 * their output only on success, which is how a bad value leaves standing what was there before.
 */
#include "app/settings.h"

#include <array>
#include <charconv>
#include <cmath>
#include <iterator>

#include "store/file.h"

namespace {

// The result is a view into the caller's characters, so it lives no longer than they do. Dropping
// '\r' lets a file with Windows line ends parse like any other.
std::string_view trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

template <typename E>
struct Word {
    E value;
    std::string_view word;
};

// In each of these tables the first row is the setting's default and also what wordOf falls back
// on, so the order of the rows matters.
constexpr Word<ShakeLevel> kShakeWords[] = {
    {ShakeLevel::Full, "full"}, {ShakeLevel::Third, "third"}, {ShakeLevel::Off, "off"}};
constexpr Word<HitBlink> kBlinkWords[] = {{HitBlink::Hide, "hide"}, {HitBlink::Dim, "dim"}};
constexpr Word<PaletteChoice> kPaletteWords[] = {{PaletteChoice::Rules, "standard"},
                                                 {PaletteChoice::ColourSafe, "colour-blind"}};
constexpr Word<Scaling> kScalingWords[] = {{Scaling::Smooth, "smooth"}, {Scaling::Whole, "whole"}};
constexpr Word<bool> kYesNo[] = {{false, "no"}, {true, "yes"}};

template <typename E, std::size_t N>
std::string_view wordOf(const Word<E> (&words)[N], E value) {
    for (const auto& w : words) {
        if (w.value == value) return w.word;
    }
    return words[0].word;
}

// The match is exact, case included: "Full" is not "full". On false, out keeps what it held.
template <typename E, std::size_t N>
bool readWord(const Word<E> (&words)[N], std::string_view text, E& out) {
    for (const auto& w : words) {
        if (w.word == text) {
            out = w.value;
            return true;
        }
    }
    return false;
}

bool readVolume(std::string_view text, int& out) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use, so the end is checked too: "7x"
    // yields 7 but leaves the x and is refused, as are an empty value, "11" and a number too big
    // for an int.
    if (ec != std::errc{} || end != text.data() + text.size() || v < 0 || v > kMaxVolume) return false;
    out = v;
    return true;
}

// One or two key names, comma separated, none of them twice.
bool readKeys(std::string_view text, ActionKeys& out) {
    ActionKeys keys{};
    std::size_t n = 0;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::uint16_t code = keyFromName(trim(text.substr(0, comma)));
        // The count is tested before the store, so one name too many fails instead of writing past
        // the array. The names gather in a local, so a bad second name does not leave out half
        // changed.
        if (code == 0 || n == keys.size() || (n == 1 && keys[0] == code)) return false;
        keys[n++] = code;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    out = keys;
    return true;
}

// Every action's keys must stay apart from the others' on the same screen and from the
// game's own keys, as the controls screen keeps them. The first action found breaking that,
// or kActionCount when none does.
std::size_t firstClash(const Bindings& keys) {
    // The bindings are rebuilt here one key at a time, with bindKey judging each key against those
    // already placed.
    Bindings check;
    for (std::size_t i = 0; i < kActionCount; ++i) {
        for (std::uint16_t code : keys.keys[i]) {
            if (code == 0) continue;
            Action holder{};
            const ActionKeys before = check.keys[i];
            if (bindKey(check, static_cast<Action>(i), code, holder) != BindResult::Bound) return i;
            // bindKey's own change to this action's keys is undone and the code placed by hand in
            // the first free slot: keys {A, B} fill slots 0 and 1 in turn, while {0, B} puts B in
            // slot 0.
            check.keys[i] = before;
            check.keys[i][before[0] == 0 ? 0 : 1] = code;
        }
    }
    return kActionCount;
}

void appendKeys(std::string& out, const ActionKeys& keys) {
    std::array<char, 12> spare{};
    bool first = true;
    for (std::uint16_t code : keys) {
        if (code == 0) continue;
        if (!first) out += ", ";
        // The name is appended at once because the next call is handed the same buffer.
        out += keyName(code, spare);
        first = false;
    }
}

}  // namespace

std::string formatSettings(const Settings& s) {
    std::string out = "# Quorix settings: key = value, one a line; a missing line keeps its default.\n";
    out += "music_volume = " + std::to_string(s.musicVolume) + "\n";
    out += "effects_volume = " + std::to_string(s.effectsVolume) + "\n";
    out += "screen_shake = " + std::string(wordOf(kShakeWords, s.shake)) + "\n";
    out += "hit_blink = " + std::string(wordOf(kBlinkWords, s.blink)) + "\n";
    out += "palette = " + std::string(wordOf(kPaletteWords, s.palette)) + "\n";
    out += "scaling = " + std::string(wordOf(kScalingWords, s.scaling)) + "\n";
    out += "fullscreen = " + std::string(wordOf(kYesNo, s.fullscreen)) + "\n";
    for (std::size_t i = 0; i < kActionCount; ++i) {
        out += actionRow(static_cast<Action>(i)).settingKey;
        out += " = ";
        appendKeys(out, s.keys.keys[i]);
        out += "\n";
    }
    return out;
}

Settings parseSettings(std::string_view text, std::vector<std::string>& bad) {
    Settings s;
    // Bindings are gathered apart and reach s only after the checks below have settled them.
    Bindings keys = s.keys;
    std::array<bool, kActionCount> keyBad{};
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        const std::string_view line = trim(text.substr(0, eol));
        // The newline goes with its line; a last line without one takes the rest of the text,
        // which ends the loop.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        const std::size_t eq = line.find('=');
        // A '#' or ';' opens a comment only at the start of a line: in `music_volume = 5 # loud`
        // the value is "5 # loud", which readVolume refuses.
        if (line.empty() || line.front() == '#' || line.front() == ';' || eq == std::string_view::npos) continue;
        const std::string_view key = trim(line.substr(0, eq));
        const std::string_view value = trim(line.substr(eq + 1));
        bool ok = true;
        bool known = true;
        if (key == "music_volume") {
            ok = readVolume(value, s.musicVolume);
        } else if (key == "effects_volume") {
            ok = readVolume(value, s.effectsVolume);
        } else if (key == "screen_shake") {
            ok = readWord(kShakeWords, value, s.shake);
        } else if (key == "hit_blink") {
            ok = readWord(kBlinkWords, value, s.blink);
        } else if (key == "palette") {
            ok = readWord(kPaletteWords, value, s.palette);
        } else if (key == "scaling") {
            ok = readWord(kScalingWords, value, s.scaling);
        } else if (key == "fullscreen") {
            ok = readWord(kYesNo, value, s.fullscreen);
        } else {
            known = false;
            for (std::size_t i = 0; i < kActionCount; ++i) {
                if (key != actionRow(static_cast<Action>(i)).settingKey) continue;
                known = true;
                ok = readKeys(value, keys.keys[i]);
                if (!ok) keyBad[i] = true;
            }
        }
        if (known && !ok) bad.emplace_back(key);
    }
    // Defaults go back in before the clash test, so that they too are tested against the keys the
    // file gave other actions.
    for (std::size_t i = 0; i < kActionCount; ++i) {
        if (keyBad[i]) keys.keys[i] = actionRow(static_cast<Action>(i)).defaults;
    }
    // An action on a key another has (or the game keeps) gets its default keys back; where
    // that still clashes, every action does.
    for (std::size_t round = 0; round <= kActionCount; ++round) {
        const std::size_t clash = firstClash(keys);
        if (clash == kActionCount) break;
        bad.emplace_back(actionRow(static_cast<Action>(clash)).settingKey);
        keys.keys[clash] = actionRow(static_cast<Action>(clash)).defaults;
        if (round == kActionCount) keys = defaultBindings();
    }
    s.keys = keys;
    return s;
}

float shakeSeen(ShakeLevel level, float offset) {
    switch (level) {
        case ShakeLevel::Full: return offset;
        // Rounding keeps the offset whole: 4 becomes 1, 5 becomes 2, and 1 vanishes.
        case ShakeLevel::Third: return std::round(offset / 3);
        case ShakeLevel::Off: return 0;
    }
    // Reached only by a value outside the enum, which is treated as Full.
    return offset;
}

float volumeGain(int volume) {
    if (volume >= kMaxVolume) return 1;
    // Silence needs its own case, as the formula below would still give 0.1 at volume 0.
    if (volume <= 0) return 0;
    // Amplitude falls by a factor of 10 every 20 dB, hence a tenth in the exponent for each step:
    // volume 9 gives about 0.79 and volume 5 about 0.32.
    return std::pow(10.0f, -0.1f * static_cast<float>(kMaxVolume - volume));  // 2 dB a step
}

Settings loadSettings(const std::filesystem::path& file, std::FILE* log) {
    const store::Contents read = store::readFile(file, kSettingsLimit);
    const std::string name = file.filename().string();
    if (read.found == store::Found::Missing) return {};
    if (read.found != store::Found::File) {
        std::fprintf(log, "%s: not a regular file that can be read; the default settings are used\n", name.c_str());
        return {};
    }
    // A cut text is not parsed, since its last line could be broken and still read as valid: "10"
    // cut after its first digit would pass as volume 1.
    if (read.cut) {
        std::fprintf(log, "%s: longer than %zu KB; the default settings are used\n", name.c_str(),
                     kSettingsLimit / 1024);
        return {};
    }
    std::vector<std::string> bad;
    Settings s = parseSettings(read.bytes, bad);
    for (const std::string& key : bad) {
        std::fprintf(log, "%s: the value of %s cannot be read; its default is used\n", name.c_str(), key.c_str());
    }
    return s;
}

bool saveSettings(const std::filesystem::path& file, const Settings& s, std::FILE* log) {
    const store::Written w = store::writeFile(file, formatSettings(s));
    if (!w.ok) std::fprintf(log, "%s: not saved: %s\n", file.filename().string().c_str(), w.reason.c_str());
    return w.ok;
}
