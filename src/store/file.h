// What the game's files need from the system, and nothing more: one half per system
// implements these (file_posix.cpp, file_win32.cpp), the way SQLite keeps a unix and a win32
// file layer under one face. The halves move bytes; what the bytes mean (the table's format,
// its merge, the settings' keys) is the callers'. Nothing here knows any file's format, and
// nothing here calls back into the code above it.
//
// Each half keeps the same promises:
// - Only a regular file is read, and opening it never waits (a FIFO, a device, a socket or a
//   folder at the name is Unreadable, at once); no more than the caller's limit is read.
// - A write replaces the file in one step (a new file beside it, created exclusively, flushed,
//   renamed over it): a crash or a full disk leaves the old file or the new one, whole, and a
//   failed write leaves no temporary behind.
// - An Update (the high-score table's read-merge-write) adds: only a missing file is empty,
//   and a file that is there but cannot be read is never written over; the file stays its
//   owner's, and one that no one may write (no write bit at all, a read-only attribute) is
//   left alone by every saver, administrators too; a link leads the write only when the saver
//   or the system made it; where the folder refuses the replace, or a replacement would lose
//   something the old file has (its owner, its access list), the very file that was read is
//   rewritten in place; two updates at once do not lose each other's bytes (a lock); and an
//   update that writes nothing says why, in a few words.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace store {

// What tells one version of a file from another without reading it.
struct Stamp {
    std::uint64_t device = 0;
    std::uint64_t identity = 0;  // inode, or the file index of a volume
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;  // since 1970, on the clock of std::chrono::system_clock
    bool operator==(const Stamp&) const = default;
};

enum class Found : std::uint8_t { Missing, File, Unreadable };

struct Contents {
    Found found = Found::Unreadable;
    Stamp stamp;        // when found is File
    std::string bytes;  // at most the limit asked for
    bool cut = false;   // the file was longer than the limit: its tail was not read
};

// Reads at most `limit` bytes of the regular file `file`, and no further than the size it had
// when it was stamped (a file that grows while it is read still ends).
Contents readFile(const std::filesystem::path& file, std::size_t limit);

// The stamp `file` has now; false when there is no regular file to stamp.
bool stampFile(const std::filesystem::path& file, Stamp& stamp);

struct Written {
    bool ok = false;
    std::string reason;  // why nothing was written, in a few words for the log
};

inline constexpr std::string_view kChangedSinceRead = "the table changed since it was read";

// Puts `bytes` in place of `file` in one step. A new file gets the mode a plain write would
// give it; a replaced one keeps its mode (never set-id bits).
Written writeFile(const std::filesystem::path& file, std::string_view bytes);

// Creates the folder `folder` (its parent must exist; only its owner may enter it, on POSIX)
// if it is missing; true when a folder is there afterwards.
bool makeFolder(const std::filesystem::path& folder);

// One read-merge-write of a file that other games may be updating at the same moment: the
// high-score table. Made, it holds the file's lock and has read it; put() writes the new
// bytes; destroyed, it lets the lock go.
class Update {
public:
    // Finds `file`, locks it (waiting at most `wait` for another update to end), and reads at
    // most `limit` bytes of it. A missing file is created empty to hold the lock, and removed
    // again when nothing is put.
    Update(const std::filesystem::path& file, std::size_t limit, std::chrono::milliseconds wait);
    ~Update();
    Update(const Update&) = delete;
    Update& operator=(const Update&) = delete;

    // Whether the file may be written: ok, or why not (it could not be read, it is read only,
    // it is behind another user's link, another update held it, ...).
    const Written& opened() const;

    // What was read: Missing when there was no file, File otherwise (when opened()).
    const Contents& contents() const;

    // Puts `bytes` in place of the file read, in one step where it can. Once only. Made
    // without the lock (held elsewhere past the wait), it writes nothing if another update
    // replaced the file since it was read, and says kChangedSinceRead: the update may be made
    // again, on the file now there.
    Written put(std::string_view bytes);

    struct State;  // the half's own

private:
    std::unique_ptr<State> state_;
};

}  // namespace store
