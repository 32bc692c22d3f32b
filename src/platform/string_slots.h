// Which line of the replay's string texture holds which string. A string is
// drawn into a free line the first frame it is shown and copied from there as
// one quad for as long as it keeps being shown; the line unused the longest
// goes to the next new string. Fixed capacity: nothing is allocated after
// construction, and a line used in the current frame is never taken, so every
// string of a frame keeps the line it was given in it.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

class StringSlots {
public:
    static constexpr int kSlots = 128;
    static constexpr std::size_t kMaxChars = 63;

    struct Found {
        int slot = -1;       // -1: too long, or every line is taken by this frame's strings
        bool fresh = false;  // the line was just given to this string: draw it there first
    };

    void beginFrame() { ++frame_; }

    Found find(std::string_view s) {
        if (s.size() > kMaxChars) return {};
        const std::uint64_t h = hash(s);
        int oldest = -1;
        for (int i = 0; i < kSlots; ++i) {
            Slot& slot = slots_[static_cast<std::size_t>(i)];
            if (slot.used != 0 && slot.hash == h && slot.size == s.size() &&
                std::memcmp(slot.text.data(), s.data(), s.size()) == 0) {
                slot.used = frame_;
                return {i, false};
            }
            if (slot.used < frame_ && (oldest < 0 || slot.used < slots_[static_cast<std::size_t>(oldest)].used)) {
                oldest = i;
            }
        }
        if (oldest < 0) return {};
        Slot& slot = slots_[static_cast<std::size_t>(oldest)];
        slot.hash = h;
        slot.used = frame_;
        slot.size = static_cast<std::uint8_t>(s.size());
        std::memcpy(slot.text.data(), s.data(), s.size());
        return {oldest, true};
    }

    // The texture lost its contents: every string is drawn again when next shown.
    void forget() { slots_ = {}; }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::uint64_t used = 0;  // the frame that last showed it; 0 for a line never given
        std::uint8_t size = 0;
        std::array<char, kMaxChars> text{};
    };

    static std::uint64_t hash(std::string_view s) {  // FNV-1a
        std::uint64_t h = 14695981039346656037ull;
        for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return h;
    }

    std::array<Slot, kSlots> slots_{};
    std::uint64_t frame_ = 1;  // above every line's "never"
};
