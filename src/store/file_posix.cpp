// The store's POSIX half: reading without blocking, the lock, the permission checks, the
// replace by rename and the rewrite in place. Linux and the web build (over its IndexedDB
// folder) use it.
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
#include <string>
#include <thread>

#include "store/file.h"

namespace store {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

Stamp stampOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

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

}  // namespace

// Only a regular file is opened, and without blocking, so a FIFO, a socket, a device or a
// directory put there reads as unreadable and is never waited on.
Read readFile(const std::filesystem::path& file, HighScoreReader& reader) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {failedLookup(), {}};
    if (!S_ISREG(st.st_mode)) return {};
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {failedLookup(), {}};
    Read read;
    // The name may have changed hands since the stat: check what was opened.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fcntl(fd, F_SETFL, 0) == 0 &&
        readOpenFile(fd, st.st_size, reader)) {
        read = {Found::Table, stampOf(st)};
    }
    ::close(fd);
    return read;
}

bool stampFile(const std::filesystem::path& file, Stamp& stamp) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return false;
    stamp = stampOf(st);
    return true;
}

namespace {

// ---- Saving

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
bool rewriteInPlace(const std::filesystem::path& file, const std::string& text, const Stamp& read) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool written = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && stampOf(st).device == read.device &&
        stampOf(st).identity == read.identity && ::fcntl(fd, F_SETFL, 0) == 0 && writeAll(fd, text) &&
        ::ftruncate(fd, static_cast<off_t>(text.size())) == 0) {
        written = ::fsync(fd) == 0;
    }
    ::close(fd);
    return written;
}

}  // namespace

SaveResult saveFile(const std::filesystem::path& file, const Merge& merge) {
    const FolderLock lock(file);
    if (!lock.held()) return {false, "another game's save holds the table"};
    HighScoreReader reader;
    const Read old = readFile(file, reader);
    if (old.found == Found::Unreadable) return {false, "the table could not be read"};
    // The folder's permission is enough to rename over a file; the file's own says whether we may.
    if (old.found == Found::Table && ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) {
        return {false, "the table may not be written by this user"};
    }
    const std::string text = merge(old.found == Found::Table ? finishHighScores(reader) : std::vector<int>{});

    removeStaleTemporaries(file);
    const Replaced replaced = replaceFile(file, text);
    if (replaced == Replaced::Done) return {true, {}};
    if (replaced == Replaced::FolderDenied && old.found == Found::Table && rewriteInPlace(file, text, old.stamp)) {
        return {true, {}};
    }
    return {false, "the table could not be written"};
}

}  // namespace store
