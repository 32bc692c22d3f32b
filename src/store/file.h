// What the table's rules (highscores.cpp) need from the system, and nothing more: one half
// per system implements these (file_posix.cpp; a Win32 half beside it), the way SQLite keeps
// a unix and a win32 file layer under one face. Nothing here knows the table's format, and
// nothing outside src/store includes this.
//
// Each half keeps the same promises:
// - Only a regular file is read, and opening it never waits (a FIFO, a device, a socket or a
//   folder at the name is Unreadable, at once).
// - Only a missing file is an empty table; a file that is there but cannot be read is never
//   written over.
// - A save replaces the file in one step (a crash or a full disk leaves the old table or the
//   new one, whole) and leaves no temporary behind when it fails; where the folder refuses the
//   replace, or the new file could not have the old one's owner, a file the saver may write
//   is rewritten in place, the very file that was read.
// - The table stays its owner's, and a table that no one may write (no write permission at
//   all, a read-only attribute) is left alone by every saver, administrators too.
// - A link leads a save only when the saver or the system made it; the table it leads to is
//   the one saved, in its own folder.
// - Two saves at once do not lose each other's scores: the read, the merge and the write run
//   under a lock that works in any folder a save works in, waited for a second at most.
// - A save that writes nothing says why, in a few words (SaveResult::reason).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The table's reader and a save's result are the table's (store/highscores.h); this face
// only names them, so the table's header does not come back to it through here.
struct HighScoreReader;
struct SaveResult;

namespace store {

// What tells one version of a file from another without reading it.
struct Stamp {
    std::uint64_t device = 0;
    std::uint64_t identity = 0;  // inode, or the file index of a volume
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;  // since 1970, on the clock of std::chrono::system_clock
    bool operator==(const Stamp&) const = default;
};

enum class Found : std::uint8_t { Missing, Table, Unreadable };

struct Read {
    Found found = Found::Unreadable;
    Stamp stamp;  // when found is Table
};

// Feeds the bytes of `file` to `reader`, no further than the size it had when it was stamped
// and no further than the reader wants.
Read readFile(const std::filesystem::path& file, HighScoreReader& reader);

// The stamp `file` has now; false when there is no regular file to stamp.
bool stampFile(const std::filesystem::path& file, Stamp& stamp);

// The new text of the table, made from the table the save found (none for a missing file).
using Merge = std::function<std::string(const std::vector<int>& found)>;

// Under the lock: reads `file`, calls `merge` once when the table may be written, and puts
// its text in place. The reason says in a few words why nothing was written.
SaveResult saveFile(const std::filesystem::path& file, const Merge& merge);

// ---- Whole files for the game's other files (settings, replays), with the same distrust.

// What readFile found: the bytes of a regular file, at most `limit` of them.
struct Contents {
    Found found = Found::Unreadable;  // Table: a regular file was read
    Stamp stamp;
    std::string bytes;
    bool cut = false;  // the file was longer than the limit; nothing past it was read
};

// Only a regular file, opened without waiting (a FIFO, a device, a folder: Unreadable).
Contents readFile(const std::filesystem::path& file, std::size_t limit);

struct Written {
    bool ok = false;
    std::string reason;  // why not, in a few words
};

// Puts `bytes` in place of `file` in one step: a new file beside it, created exclusively,
// flushed and renamed over it; a failure leaves the old file as it was and no temporary.
Written writeFile(const std::filesystem::path& file, std::string_view bytes);

// Creates the one folder (mode 700 on POSIX) where it is missing; true when a folder is
// there afterwards.
bool makeFolder(const std::filesystem::path& folder);

}  // namespace store
