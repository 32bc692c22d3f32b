/*
 * Loads, saves and lists replay files, handing failures back as text in the result. loadReplay
 * turns each way a read can fail into a reason and leaves the bytes to replay::decode. listReplays
 * runs every matching file through it, so a listed entry has been fully decoded once, and
 * saveReplay encodes a game under a name built from its time and score.
 */
#include "app/replay_files.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "store/file.h"

namespace fs = std::filesystem;

replay::Decoded loadReplay(const fs::path& file) {
    replay::Decoded d;
    const store::Contents c = store::readFile(file, replay::kMaxFileBytes);
    // Whether the bytes are whole is settled before decoding, so a cut file is reported as too
    // large and not as damaged.
    if (c.found == store::Found::Missing) {
        d.error = "there is no such file";
    } else if (c.found != store::Found::File) {
        d.error = "it is not a file that can be read (a folder, a pipe, a device, or no permission)";
    } else if (c.cut) {
        d.error = "the file is larger than 64 MB, which no replay is";
    } else {
        d = replay::decode(c.bytes);
    }
    return d;
}

std::string replayDate(std::uint64_t seconds) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm parts{};
#ifdef _WIN32
    // The two platforms take the arguments in opposite order and signal failure differently:
    // nonzero here, a null pointer below.
    if (localtime_s(&parts, &t) != 0) return "?";
#else
    if (!localtime_r(&t, &parts)) return "?";
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
    return text;
}

SavedReplay saveReplay(const replay::Replay& r) {
    SavedReplay out;
    if (!store::makeFolder(kReplayFolder)) {
        out.error = std::string("the folder ") + kReplayFolder + " could not be made";
        return out;
    }
    const auto t = static_cast<std::time_t>(r.recordedAt);
    std::tm parts{};
#ifdef _WIN32
    localtime_s(&parts, &t);
#else
    localtime_r(&t, &parts);
#endif
    char stem[64];
    // A game of 1500 points kept at 20:30:00 on 1 January 2027 gets the base name
    // 20270101-203000-1500.
    std::strftime(stem, sizeof stem, "%Y%m%d-%H%M%S", &parts);
    const std::string base = std::string(stem) + "-" + std::to_string(r.ending.score);
    // Two kept in one second are two files.
    fs::path file;
    std::error_code ec;
    for (int n = 1;; ++n) {
        // The first try has no suffix, the next ones end in -2, -3 and so on.
        file = fs::path(kReplayFolder) / (base + (n > 1 ? "-" + std::to_string(n) : "") + replay::kExtension);
        // symlink_status does not follow links, so a link whose target is gone still counts as a
        // name in use. The limit on n keeps the loop finite.
        if (!fs::exists(fs::symlink_status(file, ec)) || n > 99) break;
    }
    const store::Written w = store::writeFile(file, replay::encode(r));
    if (!w.ok) {
        out.error = w.reason;
        return out;
    }
    out.file = file;
    return out;
}

std::vector<ReplayEntry> listReplays() {
    std::vector<ReplayEntry> found;
    std::error_code ec;
    // The error_code forms do not throw on a file system error: a folder that does not exist gives
    // an empty list, and a failure midway ends the loop with what was found so far.
    for (fs::directory_iterator it(kReplayFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() != replay::kExtension) continue;
        const replay::Decoded d = loadReplay(p);
        found.push_back({p, d.replay.recordedAt, d.replay.ending.score, d.replay.ending.wave, d.error});
    }
    std::sort(found.begin(), found.end(), [](const ReplayEntry& a, const ReplayEntry& b) {
        // Playable files go before the others; within each group the newest comes first, and the
        // path settles equal times so the order is definite.
        if (a.error.empty() != b.error.empty()) return a.error.empty();
        return a.recordedAt != b.recordedAt ? a.recordedAt > b.recordedAt : a.file > b.file;
    });
    return found;
}
