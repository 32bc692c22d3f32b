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

// ---- Saving

namespace fs = std::filesystem;

Written failed(std::string reason) { return {false, std::move(reason)}; }

// The reason with the system's words for `error` after it.
Written failed(const char* what, int error) {
    if (error == 0) return {false, what};
    return {false, std::string(what) + ": " + std::system_category().message(error)};
}

// Writes all of `text`, riding out interrupted and short writes.
bool writeAll(int fd, std::string_view text) {
    const char* next = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, next, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        next += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

fs::path folderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

constexpr int kMostLinks = 40;  // the kernel's own limit

// Where a save writes: `file`, or the end of the links there. A link leads a save only when
// this user or root made it; anyone else's could send the write to any file this user may
// write (the kernel's own link protection covers world-writable sticky folders only).
struct Target {
    fs::path path;
    const char* refused = nullptr;  // why nothing may be written there
};

Target writeTarget(fs::path file) {
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {file};
        if (st.st_uid != ::geteuid() && st.st_uid != 0) return {file, "the table is behind another user's link"};
        std::error_code error;
        const fs::path to = fs::read_symlink(file, error);
        if (error) return {file, "the table's link could not be read"};
        file = to.is_absolute() ? to : folderOf(file) / to;
    }
    return {file, "too many links lead to the table"};
}

// The table, opened and locked for one save.
struct Locked {
    int fd = -1;
    struct stat st {};
    bool created = false;  // there was no table: this empty one stands in for it
};

// Two games saving at once must not drop each other's scores, so read-merge-write runs under
// an advisory lock on the table itself: it needs no permission that a save does not need
// anyway (a folder may be writable but not readable, mode 0333, and then gives no lock). A
// missing table is created empty to have something to lock. Each save puts a new file in
// place, so a lock won on a file that has been replaced meanwhile is let go and taken again
// on the file now there. A lock held elsewhere past a short wait fails the save; a file
// system that cannot lock at all is saved to unlocked.
Written lockTable(const fs::path& file, std::chrono::milliseconds wait, Locked& locked) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    const char* const held = "another game's save held the table for a second";
    for (;;) {
        if (std::chrono::steady_clock::now() >= deadline) return failed(held);
        Locked l;
        l.fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (l.fd < 0 && errno == ENOENT) {
            l.fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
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
                ::close(l.fd);
                return failed(held);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        struct stat now {};
        if (::lstat(file.c_str(), &now) == 0 && sameFile(now, l.st)) {
            locked = l;
            return {true, {}};
        }
        ::close(l.fd);  // replaced while we waited: lock the new one
    }
}

// The empty stand-in of a save that failed goes again, if it is still ours.
void removeStandIn(const fs::path& file, const Locked& locked) {
    struct stat now {};
    if (locked.created && ::lstat(file.c_str(), &now) == 0 && sameFile(now, locked.st)) ::unlink(file.c_str());
}

// Reads the locked file, no further than the size it had when stamped, so a file that grows
// while it is read still ends.
bool readLocked(const Locked& locked, std::size_t limit, Contents& contents) {
    return ::fcntl(locked.fd, F_SETFL, 0) == 0 && readOpenFile(locked.fd, locked.st, limit, contents);
}

// A table the saver cannot read, or may not write, is left alone. A table with no write bit
// at all was frozen by its owner, and root leaves it alone too.
const char* refusal(const fs::path& file, const Locked& locked) {
    if (locked.created) return nullptr;
    if ((locked.st.st_mode & 0222) == 0) return "the table is read only";
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) return "this user may not write the table";
    return nullptr;
}

// The table stays its owner's. A save by root in a folder with no table yet makes the
// folder's owner the table's, or the first game root plays there would lock the owner out.
struct Owner {
    uid_t user;
    gid_t group;
};

Owner ownerFor(const fs::path& file, const Locked& locked) {
    if (!locked.created || ::geteuid() != 0) return {locked.st.st_uid, locked.st.st_gid};
    struct stat folder {};
    if (::stat(folderOf(file).c_str(), &folder) != 0) return {locked.st.st_uid, locked.st.st_gid};
    return {folder.st_uid, folder.st_gid};
}

// Makes `fd` belong to `owner`, where it does not already.
bool giveTo(int fd, const Owner& owner) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    return (st.st_uid == owner.user && st.st_gid == owner.group) || ::fchown(fd, owner.user, owner.group) == 0;
}

// Makes the rename itself durable. Best effort: the new table is complete either way.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The start of a temporary's name: the file's own between two dots. (Appended piece by
// piece: g++ 12 warns wrongly on "." + string in a Release build.)
std::string temporaryPrefix(const fs::path& file) {
    std::string prefix = ".";
    prefix += file.filename().string();
    prefix += '.';
    return prefix;
}

// A temporary's name: the file's own with a dot before it and mkstemp's six characters after.
bool isTemporaryName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// A save killed between creating and renaming its temporary leaves it behind. Removes those
// older than a minute: regular files of this user only, and links are never followed.
void removeStaleTemporaries(const fs::path& file) {
    DIR* dir = ::opendir(folderOf(file).c_str());
    if (dir == nullptr) return;
    const std::string prefix = temporaryPrefix(file);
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
// permission, or an owner the saver cannot give), or failed with the table left as it was.
enum class Replaced { Done, Refused, Failed };

bool refusedByFolder(int error) { return error == EACCES || error == EPERM; }

// Puts `text` in place of `file` in one step, so a crash, a full disk or a failed write leaves
// the old file whole, and a failure leaves no temporary behind. The temporary is created
// exclusively in the table's own folder (nothing planted under its name is followed), given
// the table's owner and its read and write bits (never set-id bits), and synced first.
Replaced replaceFile(const fs::path& file, std::string_view text, const Locked& locked, const Owner& owner,
                     int& error) {
    std::string temporary = (folderOf(file) / (temporaryPrefix(file) + "XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = errno;
        return refusedByFolder(error) ? Replaced::Refused : Replaced::Failed;
    }
    const bool given = giveTo(fd, owner);
    bool written = given && ::fchmod(fd, locked.st.st_mode & 0666) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    error = errno;
    written = ::close(fd) == 0 && written;
    if (written && ::rename(temporary.c_str(), file.c_str()) == 0) {
        syncFolder(folderOf(file));
        return Replaced::Done;
    }
    if (written) error = errno;
    ::unlink(temporary.c_str());
    // A sticky folder lets us create a file but not replace another user's.
    return !given || (written && refusedByFolder(error)) ? Replaced::Refused : Replaced::Failed;
}

// The table where it is: a folder we may not write holding a file we may, or a file whose
// owner a new file could not have. The very file that was read and locked is rewritten, with
// no crash guarantee; a link put there meanwhile is not followed.
bool rewriteInPlace(const fs::path& file, std::string_view text, const Locked& locked, int& error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    struct stat st {};
    const bool same = ::fstat(fd, &st) == 0 && sameFile(st, locked.st);
    const bool written = same && ::fcntl(fd, F_SETFL, 0) == 0 && writeAll(fd, text) &&
                         ::ftruncate(fd, static_cast<off_t>(text.size())) == 0 && ::fsync(fd) == 0;
    error = !same ? ESTALE : written ? 0 : errno;  // ESTALE: not the file that was read
    ::close(fd);
    return written;
}

// A new file beside `file`, created exclusively under a temporary's name (nothing planted
// there is followed), with `mode` less the umask; -1 when the folder takes none.
int createTemporary(const fs::path& file, mode_t mode, std::string& name) {
    static constexpr char kLetters[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static thread_local std::mt19937_64 pick{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(6, '0');
        for (char& c : suffix) c = kLetters[pick() % (sizeof kLetters - 1)];
        name = (folderOf(file) / (temporaryPrefix(file) + suffix)).string();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

Written writeFile(const fs::path& file, std::string_view bytes) {
    struct stat old {};
    const bool replacing = ::stat(file.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) return failed("not a regular file");
    std::string temporary;
    const int fd = createTemporary(file, 0666, temporary);
    if (fd < 0) return failed("no new file could be made beside it", errno);
    bool written = (!replacing || ::fchmod(fd, old.st_mode & 0666) == 0) && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    written = ::close(fd) == 0 && written;
    if (written && ::rename(temporary.c_str(), file.c_str()) == 0) {
        syncFolder(folderOf(file));
        return {true, {}};
    }
    if (written) error = errno;
    ::unlink(temporary.c_str());
    return failed("it could not be written", error);
}

bool makeFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

struct Update::State {
    fs::path target;  // the file the name leads to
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

    const Target target = writeTarget(file);
    if (target.refused) return failed(target.refused);
    s.target = target.path;
    const Written locked = lockTable(s.target, wait, s.locked);
    if (!locked.ok) return locked;
    // Links change hands too: what the name leads to must be the very file the save locked.
    if (::stat(file.c_str(), &named) != 0 || !sameFile(named, s.locked.st)) {
        return failed("the table changed while it was saved");
    }
    if (!readLocked(s.locked, limit, s.contents)) return failed("the table could not be read", errno);
    if (s.locked.created) s.contents = {Found::Missing, {}, {}, false};
    if (const char* refused = refusal(s.target, s.locked)) return failed(refused);
    return {true, {}};
}

Written putLocked(const Update::State& s, std::string_view text) {
    const Owner owner = ownerFor(s.target, s.locked);
    if (s.locked.created && !giveTo(s.locked.fd, owner))
        return failed("the new table could not be given its owner", errno);

    removeStaleTemporaries(s.target);
    int error = 0;
    const Replaced replaced = replaceFile(s.target, text, s.locked, owner, error);
    if (replaced == Replaced::Done) return {true, {}};
    if (replaced == Replaced::Refused && !s.locked.created && rewriteInPlace(s.target, text, s.locked, error)) {
        return {true, {}};
    }
    return failed("the new table could not be written", error);
}

}  // namespace

Update::Update(const fs::path& file, std::size_t limit, std::chrono::milliseconds wait)
    : state_(std::make_unique<State>()) {
    state_->opened = openUpdate(file, limit, wait, *state_);
}

Update::~Update() {
    if (!state_->put) removeStandIn(state_->target, state_->locked);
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
