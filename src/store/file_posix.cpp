// The store's POSIX half: reading without blocking, the replace by rename, and the table's
// update: its folder walked once, the lock, the permission checks and the rewrite in place.
// Linux and the web build (over its IndexedDB folder) use it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#if defined(__linux__)
#include <sys/xattr.h>
#endif
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <deque>
#include <random>
#include <string>
#include <system_error>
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

// Reads the open regular file from where it stands (its start), at most `limit` bytes and no further than the
// size it had when stamped, so a file that grows while it is read still ends.
bool readOpenFile(int fd, const struct stat& st, std::size_t limit, Contents& contents) {
    const auto size = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
    contents.cut = size > limit;
    contents.bytes.resize(std::min(size, limit));
    std::size_t done = 0;
    while (done < contents.bytes.size()) {
        const ssize_t n = ::read(fd, contents.bytes.data() + done, contents.bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;  // shrunk meanwhile
        done += static_cast<std::size_t>(n);
    }
    contents.bytes.resize(done);
    contents.found = Found::File;
    contents.stamp = stampOf(st);
    return true;
}

}  // namespace

// Only a regular file is opened, and without blocking, so a FIFO, a socket, a device or a
// directory put there reads as unreadable and is never waited on.
Contents readFile(const std::filesystem::path& file, std::size_t limit) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {failedLookup(), {}, {}, false};
    if (!S_ISREG(st.st_mode)) return {};
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {failedLookup(), {}, {}, false};
    Contents contents;
    // The name may have changed hands since the stat: check what was opened.
    if (!(::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fcntl(fd, F_SETFL, 0) == 0 &&
          readOpenFile(fd, st, limit, contents))) {
        contents = {};
    }
    ::close(fd);
    return contents;
}

bool stampFile(const std::filesystem::path& file, Stamp& stamp) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return false;
    stamp = stampOf(st);
    return true;
}

namespace {

// ---- Writing

namespace fs = std::filesystem;

Written failed(std::string reason) { return {false, std::move(reason)}; }

// The reason with the system's words for `error` after it.
Written failed(const char* what, int error) {
    if (error == 0) return {false, what};
    return {false, std::string(what) + ": " + std::system_category().message(error)};
}

// Writes all of `text` at `offset`, riding out interrupted and short writes.
bool writeAllAt(int fd, std::string_view text, off_t offset) {
    while (!text.empty()) {
        const ssize_t n = ::pwrite(fd, text.data(), text.size(), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return true;
}

fs::path folderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// Makes the renames in `folder` durable. Best effort: the new file is complete either way.
void syncFolder(int folder) {
    const Fd fd(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

// The start of a temporary's name: the file's own between two dots. (Appended piece by
// piece: g++ 12 warns wrongly on "." + string in a Release build.)
std::string temporaryPrefix(const std::string& name) {
    std::string prefix = ".";
    prefix += name;
    prefix += '.';
    return prefix;
}

// A temporary's name: the file's own with a dot before it and six letters or digits after.
bool isTemporaryName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// A new file in `folder` beside `name`, created exclusively under a temporary's name
// (nothing planted there is followed), with `mode` less the umask; -1 when the folder takes
// none.
int createTemporary(int folder, const std::string& name, mode_t mode, std::string& temporary) {
    static constexpr char kLetters[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static thread_local std::mt19937_64 pick{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporaryPrefix(name);
        for (int i = 0; i < 6; ++i) temporary += kLetters[pick() % (sizeof kLetters - 1)];
        const int fd =
            ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

Written writeFile(const fs::path& file, std::string_view bytes) {
    const Fd folder(::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return failed("its folder could not be opened", errno);
    const std::string name = file.filename().string();
    struct stat old {};
    const bool replacing = ::fstatat(folder.get(), name.c_str(), &old, 0) == 0;
    if (replacing && !S_ISREG(old.st_mode)) return failed("not a regular file");
    std::string temporary;
    const int fd = createTemporary(folder.get(), name, 0666, temporary);
    if (fd < 0) return failed("no new file could be made beside it", errno);
    bool written =
        (!replacing || ::fchmod(fd, old.st_mode & 0666) == 0) && writeAllAt(fd, bytes, 0) && ::fsync(fd) == 0;
    int error = errno;
    written = ::close(fd) == 0 && written;
    if (written && ::renameat(folder.get(), temporary.c_str(), folder.get(), name.c_str()) == 0) {
        syncFolder(folder.get());
        return {true, {}};
    }
    if (written) error = errno;
    ::unlinkat(folder.get(), temporary.c_str(), 0);
    return failed("it could not be written", error);
}

bool makeFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// ---- The table's folder, walked once

constexpr int kMostLinks = 40;  // the kernel's own limit

// A folder is opened only to look things up in it: no read permission needed (a folder may
// be writable but not readable, mode 0333), and never through a link.
#ifdef O_PATH
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#else
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#endif

// Where the table lies: a folder opened once, and a name in it that is not a link. Every
// later step (the lock, the temporary, the rename, the checks) is made relative to that
// folder, so a part of the path swapped meanwhile changes nothing the save does.
struct Place {
    Fd folder;
    std::string name;
};

std::deque<std::string> partsOf(const fs::path& path) {
    std::deque<std::string> parts;
    for (const fs::path& part : path.relative_path()) {
        if (!part.empty()) parts.push_back(part.string());
    }
    return parts;
}

int openStart(const fs::path& path) { return ::open(path.is_absolute() ? "/" : ".", (kFolderFlags & ~O_NOFOLLOW)); }

bool readLinkAt(int folder, const std::string& name, std::string& target) {
    for (std::size_t size = 256; size <= 65536; size *= 4) {
        target.resize(size);
        const ssize_t n = ::readlinkat(folder, name.c_str(), target.data(), size);
        if (n < 0) return false;
        if (static_cast<std::size_t>(n) < size) {
            target.resize(static_cast<std::size_t>(n));
            return true;
        }
    }
    return false;
}

// Walks `file`'s path a part at a time from the root (or the working folder), opening each
// folder without following links. A link on the way, at the table's name or as a folder,
// leads on only when this user or root made it; anyone else's could send the write to any
// file this user may write (the kernel's own link protection covers world-writable sticky
// folders only). Null when found; otherwise why not.
const char* findTable(const fs::path& file, Place& place, int& error) {
    place.folder.reset(openStart(file));
    std::deque<std::string> parts = partsOf(file);
    if (place.folder.get() < 0 || parts.empty()) {
        error = errno;
        return "the table's folder could not be opened";
    }
    for (int links = 0; !parts.empty();) {
        const std::string part = parts.front();
        parts.pop_front();
        struct stat st {};
        if (::fstatat(place.folder.get(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
            if (++links > kMostLinks) return "too many links lead to the table";
            if (st.st_uid != ::geteuid() && st.st_uid != 0) {
                return parts.empty() ? "the table is behind another user's link"
                                     : "a folder on the table's path is another user's link";
            }
            std::string target;
            if (!readLinkAt(place.folder.get(), part, target)) return "the table's link could not be read";
            const std::deque<std::string> more = partsOf(target);
            parts.insert(parts.begin(), more.begin(), more.end());
            if (fs::path(target).is_absolute()) place.folder.reset(openStart(target));
            if (place.folder.get() < 0 || parts.empty()) {
                error = errno;
                return "the table's folder could not be opened";
            }
            continue;
        }
        if (parts.empty()) {
            place.name = part;
            return nullptr;
        }
        const int next = ::openat(place.folder.get(), part.c_str(), kFolderFlags);
        if (next < 0) {
            error = errno;
            return "the table's folder could not be opened";
        }
        place.folder.reset(next);
    }
    return "the table's folder could not be opened";
}

// ---- The lock

// The table, opened and locked for one save.
struct Locked {
    int fd = -1;
    struct stat st {};
    bool created = false;   // there was no table: this empty one stands in for it
    bool unlocked = false;  // another program held the lock past the wait
};

// Between none and a quarter of a second, different for each save.
std::chrono::milliseconds unlockedDelay() {
    static thread_local std::mt19937 pick{std::random_device{}()};
    return std::chrono::milliseconds(pick() % 250);
}

// Two games saving at once must not drop each other's scores, so read-merge-write runs under
// an advisory lock on the table itself: it needs no permission that a save does not need
// anyway (a folder may be writable but not readable, mode 0333, and then gives no lock). A
// missing table is created empty to have something to lock. Each save puts a new file in
// place, so a lock won on a file that has been replaced meanwhile is let go and taken again
// on the file now there. Any reader of the table can take this lock and keep it, so a lock
// held past the wait is given up on: the save goes ahead without it, by a replace only (one
// step, whole), after a moment of its own, and gives way (Replaced::Changed) to a save that
// replaced the table since it was read; only two saves whose renames meet can lose one of
// their scores. A file system that cannot lock at all is saved to unlocked too.
Written lockTable(const Place& place, std::chrono::milliseconds wait, Locked& locked) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    const int folder = place.folder.get();
    // Each replacement is another game's finished save; past the wait, unlocked saves can
    // follow one another quickly, and each new file is tried at once.
    constexpr int kMostReplaced = 1000;
    bool pastTheWait = false;
    for (int replaced = 0;;) {
        Locked l;
        l.fd = ::openat(folder, place.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (l.fd < 0 && errno == ENOENT) {
            l.fd = ::openat(folder, place.name.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                            0666);
            if (l.fd < 0 && errno == EEXIST) continue;  // another game made it first
            if (l.fd < 0) return failed("the table could not be created", errno);
            l.created = true;
        }
        if (l.fd < 0) return failed("the table could not be read", errno);
        if (::fstat(l.fd, &l.st) != 0 || !S_ISREG(l.st.st_mode)) {
            ::close(l.fd);
            return failed("the table is not a regular file");
        }
        while (::flock(l.fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                // Games that began waiting together would go on together: a moment of
                // their own each, and a save that finishes first is seen by the other.
                if (!pastTheWait) std::this_thread::sleep_for(unlockedDelay());
                pastTheWait = true;
                if (::flock(l.fd, LOCK_EX | LOCK_NB) == 0) break;
                l.unlocked = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        struct stat now {};
        if (::fstatat(folder, place.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(now, l.st)) {
            locked = l;
            return {true, {}};
        }
        ::close(l.fd);  // replaced while we waited: lock the new one
        if (++replaced > kMostReplaced) return failed("the table kept changing while it was saved");
    }
}

// The empty stand-in of a save that failed goes again, if it is still ours.
void removeStandIn(const Place& place, const Locked& locked) {
    struct stat now {};
    if (locked.created && place.folder.get() >= 0 &&
        ::fstatat(place.folder.get(), place.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(now, locked.st)) {
        ::unlinkat(place.folder.get(), place.name.c_str(), 0);
    }
}

// Reads the locked file, no further than the size it had when stamped, so a file that grows
// while it is read still ends.
bool readLocked(const Locked& locked, std::size_t limit, Contents& contents) {
    return ::fcntl(locked.fd, F_SETFL, 0) == 0 && readOpenFile(locked.fd, locked.st, limit, contents);
}

// ---- Who may write what

// A table the saver cannot read, or may not write, is left alone. A table with no write bit
// at all was frozen by its owner, and root leaves it alone too.
const char* refusal(const Place& place, const Locked& locked) {
    if (locked.created) return nullptr;
    if ((locked.st.st_mode & 0222) == 0) return "the table is read only";
    if (::faccessat(place.folder.get(), place.name.c_str(), W_OK, AT_EACCESS) != 0) {
        return "this user may not write the table";
    }
    return nullptr;
}

// The table stays its owner's. A save by root in a folder with no table yet makes the
// folder's owner the table's, or the first game root plays there would lock the owner out.
struct Owner {
    uid_t user;
    gid_t group;
};

Owner ownerFor(const Place& place, const Locked& locked) {
    struct stat folder {};
    if (!locked.created || ::geteuid() != 0 || ::fstat(place.folder.get(), &folder) != 0) {
        return {locked.st.st_uid, locked.st.st_gid};
    }
    return {folder.st_uid, folder.st_gid};
}

// Makes `fd` belong to `owner`, where it does not already.
bool giveTo(int fd, const Owner& owner) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    return (st.st_uid == owner.user && st.st_gid == owner.group) || ::fchown(fd, owner.user, owner.group) == 0;
}

// Extended attributes (an access list is one) that a new file would not have: the system's
// own security label excepted, which the folder gives a new file as it gave the old one.
bool hasAttributesToKeep(int fd) {
#if defined(__linux__)
    std::string names(4096, '\0');
    ssize_t n = ::flistxattr(fd, names.data(), names.size());
    if (n < 0 && errno == ERANGE) {
        names.resize(65536);
        n = ::flistxattr(fd, names.data(), names.size());
    }
    if (n < 0) return errno == ERANGE;  // more than any list we could carry
    names.resize(static_cast<std::size_t>(n));
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        if (std::string_view(names.c_str() + at) != "security.selinux") return true;
    }
#else
    (void)fd;
#endif
    return false;
}

// ---- Putting the new text in place

// A save killed between creating and renaming its temporary leaves it behind. Removes those
// older than a minute: regular files of this user only, and links are never followed. A
// folder that may not be listed keeps them.
void removeStaleTemporaries(const Place& place) {
    const int listed = ::openat(place.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return;
    DIR* dir = ::fdopendir(listed);
    if (dir == nullptr) {
        ::close(listed);
        return;
    }
    const std::string prefix = temporaryPrefix(place.name);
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

// How the replace by rename went: done, refused where the table is (the folder's
// permission, or an owner the saver cannot give), failed with the table left as it was, or,
// saving without the lock, given up because another save replaced the table meanwhile.
enum class Replaced { Done, Refused, Failed, Changed };

// Whether the file at the name is still the one that was read, as it was read.
bool unchangedSinceRead(const Place& place, const Locked& locked) {
    struct stat now {};
    return ::fstatat(place.folder.get(), place.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
           sameFile(now, locked.st) && now.st_size == locked.st.st_size &&
           now.st_mtim.tv_sec == locked.st.st_mtim.tv_sec && now.st_mtim.tv_nsec == locked.st.st_mtim.tv_nsec;
}

bool refusedByFolder(int error) { return error == EACCES || error == EPERM; }

// Puts `text` in place of the table in one step, so a crash, a full disk or a failed write
// leaves the old file whole, and a failure leaves no temporary behind. The temporary is
// created exclusively in the table's own folder, given the table's owner and its read and
// write bits (never set-id bits), and synced first.
Replaced replaceFile(const Place& place, std::string_view text, const Locked& locked, const Owner& owner, int& error) {
    const int folder = place.folder.get();
    std::string temporary;
    const int fd = createTemporary(folder, place.name, 0600, temporary);
    if (fd < 0) {
        error = errno;
        return refusedByFolder(error) ? Replaced::Refused : Replaced::Failed;
    }
    const bool given = giveTo(fd, owner);
    bool written = given && ::fchmod(fd, locked.st.st_mode & 0666) == 0 && writeAllAt(fd, text, 0) && ::fsync(fd) == 0;
    error = errno;
    written = ::close(fd) == 0 && written;
    // Without the lock, a save finished since this one read the table would be lost by the
    // rename: the update is made again instead, on the table now there.
    if (written && locked.unlocked && !locked.created && !unchangedSinceRead(place, locked)) {
        ::unlinkat(folder, temporary.c_str(), 0);
        return Replaced::Changed;
    }
    if (written && ::renameat(folder, temporary.c_str(), folder, place.name.c_str()) == 0) {
        syncFolder(folder);
        return Replaced::Done;
    }
    if (written) error = errno;
    ::unlinkat(folder, temporary.c_str(), 0);
    // A sticky folder lets us create a file but not replace another user's.
    return !given || (written && refusedByFolder(error)) ? Replaced::Refused : Replaced::Failed;
}

// Ends the new text within the file: the reader stops at the first character that cannot
// start a value, so whatever lies after it is never read.
constexpr char kEndMark = '#';

// The table where it is: a folder we may not write holding a file we may, a file whose owner
// a new file could not have, or one with an access list. The very file that was read and
// locked is rewritten, in an order that leaves it reading as the old table or the new one
// wherever a crash or a failed write stops it:
// 1. A file shorter than the new text and its end mark is first padded with whitespace at its
//    end (the old table still reads the same). A write refused there (a full disk) is undone.
// 2. The new text and the end mark go over the start in one write: at most 61 bytes for a
//    table, within one page and one disk sector, which Linux writes whole or not at all.
//    Should it be cut short anyway, the old bytes go back before anything else is written.
// 3. Synced, the file is cut to the new text, and synced again. A crash before the cut leaves
//    the new text with the end mark, which reads as the new table.
bool rewriteInPlace(const Place& place, std::string_view text, const Locked& locked, const std::string& old,
                    int& error) {
    const Fd fd(
        ::openat(place.folder.get(), place.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || ::fcntl(fd.get(), F_SETFL, 0) != 0) {
        error = errno;
        return false;
    }
    if (!sameFile(st, locked.st) || st.st_nlink > 1) {
        error = ESTALE;  // not the file that was read, or not its only name
        return false;
    }
    std::string commit(text);
    commit += kEndMark;
    const off_t oldSize = st.st_size;
    const auto need = static_cast<off_t>(commit.size());
    if (oldSize < need && !writeAllAt(fd.get(), std::string(static_cast<std::size_t>(need - oldSize), '\n'), oldSize)) {
        error = errno;
        ::ftruncate(fd.get(), oldSize);
        return false;
    }
    // One write, not a loop of them: cut short, the old bytes go back at once.
    ssize_t n = 0;
    do {
        n = ::pwrite(fd.get(), commit.data(), commit.size(), 0);
    } while (n < 0 && errno == EINTR);
    if (n != static_cast<ssize_t>(commit.size())) {
        error = n < 0 ? errno : ENOSPC;
        const std::size_t back = std::min(old.size(), commit.size());
        writeAllAt(fd.get(), std::string_view(old).substr(0, back), 0);
        ::ftruncate(fd.get(), oldSize);
        return false;
    }
    if (::fsync(fd.get()) != 0) {
        error = errno;
        return false;
    }
    // Cut short of the cut, the end mark still ends the table: it is saved all the same.
    if (::ftruncate(fd.get(), static_cast<off_t>(text.size())) == 0) ::fsync(fd.get());
    error = 0;
    return true;
}

}  // namespace

struct Update::State {
    Place place;
    Locked locked;
    Contents contents;
    Written opened;
    bool put = false;
};

namespace {

Written openUpdate(const fs::path& file, std::size_t limit, std::chrono::milliseconds wait, Update::State& s) {
    // Through links of any kind, what is there must be a regular file or nothing.
    struct stat named {};
    const bool exists = ::stat(file.c_str(), &named) == 0;
    if (!exists && errno != ENOENT) return failed("the table could not be read", errno);
    if (exists && !S_ISREG(named.st_mode)) return failed("the table is not a regular file");

    int error = 0;
    if (const char* refused = findTable(file, s.place, error)) return failed(refused, error);
    const Written locked = lockTable(s.place, wait, s.locked);
    if (!locked.ok) return locked;
    if (!readLocked(s.locked, limit, s.contents)) return failed("the table could not be read", errno);
    if (s.locked.created) s.contents = {Found::Missing, {}, {}, false};
    if (const char* refused = refusal(s.place, s.locked)) return failed(refused);
    return {true, {}};
}

Written putLocked(const Update::State& s, std::string_view text) {
    const Owner owner = ownerFor(s.place, s.locked);
    if (s.locked.created && !giveTo(s.locked.fd, owner)) {
        return failed("the new table could not be given its owner", errno);
    }
    removeStaleTemporaries(s.place);
    int error = 0;
    // A replacement would lose what the old file carries beyond its bytes and mode.
    const bool keepInPlace = !s.locked.created && hasAttributesToKeep(s.locked.fd);
    if (!keepInPlace) {
        const Replaced replaced = replaceFile(s.place, text, s.locked, owner, error);
        if (replaced == Replaced::Done) return {true, {}};
        if (replaced == Replaced::Changed) return failed(std::string(kChangedSinceRead));
        if (replaced == Replaced::Failed || s.locked.created)
            return failed("the new table could not be written", error);
    }
    // Only the table that was read, locked and has no other name is rewritten where it is.
    if (s.locked.unlocked) return failed("another program held the table's lock past the wait");
    if (s.locked.st.st_nlink > 1) return failed("the table has other names (hard links)");
    if (rewriteInPlace(s.place, text, s.locked, s.contents.bytes, error)) return {true, {}};
    return failed("the new table could not be written", error);
}

}  // namespace

Update::Update(const fs::path& file, std::size_t limit, std::chrono::milliseconds wait)
    : state_(std::make_unique<State>()) {
    state_->opened = openUpdate(file, limit, wait, *state_);
}

Update::~Update() {
    if (!state_->put) removeStandIn(state_->place, state_->locked);
    if (state_->locked.fd >= 0) ::close(state_->locked.fd);  // closing lets the lock go
}

const Written& Update::opened() const { return state_->opened; }
const Contents& Update::contents() const { return state_->contents; }

Written Update::put(std::string_view bytes) {
    if (!state_->opened.ok) return state_->opened;
    if (state_->put) return failed("the table was already written");
    const Written written = putLocked(*state_, bytes);
    state_->put = written.ok;
    return written;
}

}  // namespace store
