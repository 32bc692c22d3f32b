// Feeds arbitrary bytes to the replay reader: as they come, and again with their last four
// bytes made the right checksum, so the parts behind it are reached too; and to the
// frames' code alone. A file the reader takes must come back byte for byte when written
// again, and its frames must add up to the count it names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "replay/replay.h"

namespace {

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        c ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

void check(const std::string& bytes) {
    const replay::Decoded d = replay::decode(bytes);
    if (d.error.find('\n') != std::string::npos) std::abort();
    if (!d.error.empty()) return;
    if (replay::encode(d.replay) != bytes) std::abort();
    replay::FrameReader frames(d.replay.frames);
    replay::Frame f;
    while (frames.next(f)) {
        if (replay::deltaOf(f) > replay::kMaxDeltaMs) std::abort();
    }
    if (frames.bad() || frames.read() != d.replay.ending.frames) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    check(bytes);
    if (bytes.size() >= 4) {
        const std::uint32_t c = crc32(std::string_view(bytes).substr(0, bytes.size() - 4));
        for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<char>((c >> (8 * i)) & 0xff);
        check(bytes);
    }
    replay::FrameReader frames(std::string_view(reinterpret_cast<const char*>(data), size));
    replay::Frame f;
    for (std::uint64_t n = 0; frames.next(f) && n < replay::kMaxFrames; ++n) {
    }
    return 0;
}
