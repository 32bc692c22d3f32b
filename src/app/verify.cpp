/*
 * Replays a recorded game without pacing and checks that it ends as recorded. The file is decoded,
 * its frames run through a Watch, and the resulting score, wave, frame count and World hash are
 * compared with the stored ending. The exit code is the verdict.
 */
#include "app/verify.h"

#include <memory>

#include "app/replay_files.h"
#include "app/watch.h"
#include "replay/world_hash.h"

replay::Ending playReplay(const replay::Replay& r) {
    auto watch = std::make_unique<Watch>();  // a World and an Input: large for a stack
    beginWatch(*watch, r, 0);
    // A broken frame code yields an empty ending rather than the state reached so far.
    if (!playToEnd(*watch)) return {};
    const World& w = watch->world;
    return {watch->played, w.score, w.wave, hashWorld(w)};
}

int verifyReplayFile(const std::string& file, std::FILE* out, std::FILE* err) {
    const replay::Decoded d = loadReplay(file);
    if (!d.error.empty()) {
        std::fprintf(err, "quorix: %s: %s\n", file.c_str(), d.error.c_str());
        return 1;
    }
    const replay::Ending want = d.replay.ending;
    const replay::Ending got = playReplay(d.replay);
    const bool match = got == want;
    // The mismatch text is a temporary string that lives until fprintf returns, so passing its
    // c_str() is valid.
    std::fprintf(out, "score %d, wave %d, %llu frames, World %016llx: %s\n", static_cast<int>(got.score),
                 static_cast<int>(got.wave), static_cast<unsigned long long>(got.frames),
                 static_cast<unsigned long long>(got.worldHash),
                 match ? "matches the file"
                       : ("does not match the file's (score " + std::to_string(want.score) + ", wave " +
                          std::to_string(want.wave) + ", " + std::to_string(want.frames) + " frames, World " +
                          [&] {
                              // Holds 16 hex digits and the terminating zero.
                              char h[20];
                              std::snprintf(h, sizeof h, "%016llx", static_cast<unsigned long long>(want.worldHash));
                              return std::string(h);
                          }() +
                          ")")
                             .c_str());
    return match ? 0 : 1;
}
