#include "store/highscores.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <functional>
#include <istream>
#include <string>
#include <thread>

namespace {

constexpr std::size_t kTableSize = 5;

// Largest first; equal values stay separate entries.
void sortDescending(std::vector<int>& table) { std::sort(table.begin(), table.end(), std::greater<>()); }

// ---- Reading

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Keeps `value` if it is among the best kHighScoresKept so far.
void keep(std::vector<int>& best, int value) {
    if (best.size() == kHighScoresKept) {
        if (value <= best.back()) return;
        best.pop_back();
    }
    best.insert(std::upper_bound(best.begin(), best.end(), value, std::greater<>()), value);
}

// Ends the token in progress at a non-digit; false when its value is out of 32-bit range.
bool endToken(HighScoreReader& r) {
    const std::int64_t limit = r.negative ? 2147483648LL : 2147483647LL;
    if (r.magnitude > limit) return false;
    keep(r.best, static_cast<int>(r.negative ? -r.magnitude : r.magnitude));
    r.at = HighScoreReader::At::Space;
    return true;
}

// One character in the middle of the text.
void step(HighScoreReader& r, char c) {
    using At = HighScoreReader::At;
    if (r.at == At::Digits) {
        if (isDigit(c)) {
            r.magnitude = r.magnitude * 10 + (c - '0');
            // Eleven digits past the leading zeros cannot be a 32-bit value: stop here rather
            // than walk a number of any length.
            if (r.magnitude != 0 && ++r.significant > 10) r.at = At::Stopped;
            return;
        }
        if (!endToken(r)) {
            r.at = At::Stopped;
            return;
        }
        // The character after the digits starts whatever comes next ("12-5" is 12 and -5).
    }
    if (r.at == At::Sign && !isDigit(c)) {
        r.at = At::Stopped;
        return;
    }
    if (r.at == At::Space) {
        if (isSpace(c)) return;
        if (c != '+' && c != '-' && !isDigit(c)) {
            r.at = At::Stopped;
            return;
        }
        r.negative = c == '-';
        r.magnitude = 0;
        r.significant = 0;
        r.at = At::Sign;
        if (!isDigit(c)) return;
    }
    r.at = At::Digits;
    r.magnitude = c - '0';
    r.significant = r.magnitude != 0 ? 1 : 0;
}

}  // namespace

bool feedHighScores(HighScoreReader& reader, std::string_view bytes) {
    for (const char c : bytes) {
        if (reader.at == HighScoreReader::At::Stopped) return false;
        step(reader, c);
    }
    return reader.at != HighScoreReader::At::Stopped;
}

std::vector<int> finishHighScores(HighScoreReader& reader) {
    if (reader.at == HighScoreReader::At::Digits) endToken(reader);
    reader.at = HighScoreReader::At::Stopped;
    std::vector<int> table = std::move(reader.best);
    if (table.size() < kTableSize) table.resize(kTableSize, 0);
    sortDescending(table);
    return table;
}

std::vector<int> readHighScores(std::istream& in) {
    HighScoreReader reader;
    std::array<char, 1 << 16> buffer;
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
        if (!feedHighScores(reader, {buffer.data(), static_cast<std::size_t>(in.gcount())})) break;
    }
    return finishHighScores(reader);
}

namespace {

// ---- The file

// What tells one version of the file from another without reading it.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const Stamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

Stamp stampOf(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim}; }

// Only a missing file is an empty table; one that is there but could not be read is not.
enum class Found { Missing, Table, Unreadable };

struct Loaded {
    Found found = Found::Unreadable;
    std::vector<int> table;
    Stamp stamp;
};

Found failedLookup() { return errno == ENOENT ? Found::Missing : Found::Unreadable; }

// Reads the open regular file, no further than the size it had when stamped, so a file that
// grows while it is read still ends.
bool readOpenFile(int fd, off_t size, HighScoreReader& reader) {
    std::array<char, 1 << 16> buffer;
    for (off_t left = size; left > 0;) {
        const ssize_t n = ::read(fd, buffer.data(), std::min<off_t>(left, buffer.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        if (!feedHighScores(reader, {buffer.data(), static_cast<std::size_t>(n)})) break;
        left -= n;
    }
    return true;
}

// Reads the table of `file`. Only a regular file is opened, and without blocking, so a FIFO,
// a socket, a device or a directory put there reads as unreadable and is never waited on.
Loaded readTableFile(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {failedLookup(), {}, {}};
    if (!S_ISREG(st.st_mode)) return {};
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {failedLookup(), {}, {}};
    Loaded loaded;
    HighScoreReader reader;
    // The name may have changed hands since the stat: check what was opened.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fcntl(fd, F_SETFL, 0) == 0 &&
        readOpenFile(fd, st.st_size, reader)) {
        loaded = {Found::Table, finishHighScores(reader), stampOf(st)};
    }
    ::close(fd);
    return loaded;
}

std::vector<int> zeros() { return std::vector<int>(kTableSize, 0); }

// The last table the screen read, served again while the file's stamp stays the same.
struct Cache {
    std::string path;
    Stamp stamp;
    std::vector<int> table;
    bool trusted = false;
};

// File systems stamp with a coarse clock (FAT to two seconds), so a same-size edit within one
// tick of a read looks unchanged; a file stamped that recently is read again every time.
bool settledBefore(const timespec& modified, const timespec& readStart) {
    return modified.tv_sec + 2 < readStart.tv_sec ||
           (modified.tv_sec + 2 == readStart.tv_sec && modified.tv_nsec < readStart.tv_nsec);
}

Cache& screenCache() {
    static Cache cache;  // the game has one thread
    return cache;
}

}  // namespace

std::vector<int> loadHighScores(const std::filesystem::path& file) {
    Cache& cache = screenCache();
    struct stat st {};
    if (cache.trusted && cache.path == file.native() && ::stat(file.c_str(), &st) == 0 && stampOf(st) == cache.stamp) {
        return cache.table;
    }
    timespec readStart{};
    ::clock_gettime(CLOCK_REALTIME, &readStart);
    Loaded loaded = readTableFile(file);
    if (loaded.found != Found::Table) {
        cache = {};
        return zeros();
    }
    cache = {file.native(), loaded.stamp, loaded.table, settledBefore(loaded.stamp.modified, readStart)};
    return loaded.table;
}

std::vector<int> loadHighScores() { return loadHighScores(kHighScoreFile); }

namespace {

// ---- Saving

// The kept table as the file holds it: one decimal value and a newline per entry.
std::string formatTable(const std::vector<int>& table) {
    std::string text;
    for (const int value : table) {
        text += std::to_string(value);
        text += '\n';
    }
    return text;
}

// Writes all of `text`, riding out interrupted and short writes.
bool writeAll(int fd, const std::string& text) {
    const char* next = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, next, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        next += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string folderName(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path().string() : std::string(".");
}

// Two games saving at once must not drop each other's scores, so load-merge-write runs under
// an advisory lock. It is taken on the folder: the table file itself is replaced by each save,
// and a lock file would need a folder we may write. A lock held elsewhere past a short wait
// skips the save; a folder that cannot be locked at all is saved to as before.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& file) {
        fd_ = ::open(folderName(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) return;
            if (std::chrono::steady_clock::now() >= deadline) {
                held_ = false;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = true;
};

// The replacement keeps a regular file's read and write bits, never set-id or sticky bits; a
// first file, or one that replaces a link, gets what a plain create would give it.
mode_t replacementMode(const std::filesystem::path& file) {
    struct stat old {};
    if (::lstat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 0666;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Fills the temporary and gets it onto the disk before it may take the old file's place.
bool fillTemporary(int fd, const std::string& text, mode_t mode) {
    return ::fchmod(fd, mode) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
}

// Makes the rename itself durable. Best effort: the new table is complete either way.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A temporary's name: the file's own with a dot before it and mkstemp's six characters after.
bool isTemporaryName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// A save killed between creating and renaming its temporary leaves it behind. Removes those
// older than a minute: regular files of this user only, and links are never followed.
void removeStaleTemporaries(const std::filesystem::path& file) {
    DIR* dir = ::opendir(folderName(file).c_str());
    if (dir == nullptr) return;
    const std::string prefix = "." + file.filename().string() + ".";
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name, prefix)) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_mtim.tv_sec + 60 < now.tv_sec) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

enum class Replaced { Done, FolderDenied, Failed };

bool deniedByFolder(int error) { return error == EACCES || error == EPERM; }

// Puts `text` in place of `file` in one step, so a crash, a full disk or a failed write leaves
// the old file whole, and a failure leaves no temporary behind. The temporary is created
// exclusively: nothing planted under its name is followed.
Replaced replaceFile(const std::filesystem::path& file, const std::string& text) {
    const std::string folder = folderName(file);
    std::string temporary = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return deniedByFolder(errno) ? Replaced::FolderDenied : Replaced::Failed;
    bool written = fillTemporary(fd, text, replacementMode(file));
    written = ::close(fd) == 0 && written;
    if (written && ::rename(temporary.c_str(), file.c_str()) == 0) {
        syncFolder(folder);
        return Replaced::Done;
    }
    const int error = errno;
    ::unlink(temporary.c_str());
    // A sticky folder lets us create a file but not replace another user's.
    return written && deniedByFolder(error) ? Replaced::FolderDenied : Replaced::Failed;
}

// The shared score file: a folder we may not write holding a file we may. The file is
// rewritten in place, the very one that was read, with no crash guarantee.
void rewriteInPlace(const std::filesystem::path& file, const std::string& text, const Stamp& read) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == read.device && st.st_ino == read.inode &&
        ::fcntl(fd, F_SETFL, 0) == 0 && writeAll(fd, text) && ::ftruncate(fd, static_cast<off_t>(text.size())) == 0) {
        ::fsync(fd);
    }
    ::close(fd);
}

}  // namespace

void saveHighScore(int score, const std::filesystem::path& file) {
    const FolderLock lock(file);
    if (!lock.held()) return;
    const Loaded old = readTableFile(file);
    if (old.found == Found::Unreadable) return;
    // The folder's permission is enough to rename over a file; the file's own says whether we may.
    if (old.found == Found::Table && ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) return;

    std::vector<int> table = old.found == Found::Table ? old.table : zeros();
    table.push_back(score);
    sortDescending(table);
    table.resize(kTableSize);
    const std::string text = formatTable(table);

    removeStaleTemporaries(file);
    if (replaceFile(file, text) == Replaced::FolderDenied && old.found == Found::Table) {
        rewriteInPlace(file, text, old.stamp);
    }
}

void saveHighScore(int score) { saveHighScore(score, kHighScoreFile); }
