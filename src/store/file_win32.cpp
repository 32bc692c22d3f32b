// The store's Win32 half: the same promises as the POSIX half (store/file.h) in Windows'
// terms. Reading opens only a disk file; the lock is a named mutex for the table's folder;
// the read-only attribute and the file's own access rights say "may not be written"; the
// replace is a flushed temporary moved over the table with MoveFileExW, write-through.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "store/file.h"

namespace store {

namespace {

// FILETIME counts 100 ns steps from 1601; a Stamp counts nanoseconds from 1970.
constexpr std::int64_t kFiletimeAt1970 = 116444736000000000LL;

std::int64_t nanosecondsOf(const FILETIME& t) {
    const std::int64_t ticks = static_cast<std::int64_t>(std::uint64_t{t.dwHighDateTime} << 32 | t.dwLowDateTime);
    return (ticks - kFiletimeAt1970) * 100;
}

Stamp stampOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return {info.dwVolumeSerialNumber, std::uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow,
            static_cast<std::int64_t>(std::uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow),
            nanosecondsOf(info.ftLastWriteTime)};
}

bool isMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// Closes a handle when it goes out of scope.
class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (valid()) CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept : h_(other.h_) { other.h_ = INVALID_HANDLE_VALUE; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    HANDLE get() const { return h_; }

private:
    HANDLE h_;
};

// Others may read, replace or delete the table while it is open here: a save elsewhere must
// never fail because this game is looking at the file.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// An open disk file and what it is; false for a folder, a pipe, a device or a console.
bool regularFile(HANDLE h, BY_HANDLE_FILE_INFORMATION& info) {
    return GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Reads the open file from its start, at most `limit` bytes and no further than the size it
// had when stamped.
bool readOpenFile(HANDLE h, const Stamp& stamp, std::size_t limit, Contents& contents) {
    const auto size = static_cast<std::size_t>(std::max<std::int64_t>(stamp.size, 0));
    contents.cut = size > limit;
    contents.bytes.resize(std::min(size, limit));
    std::size_t done = 0;
    while (done < contents.bytes.size()) {
        DWORD n = 0;
        const auto want = static_cast<DWORD>(std::min<std::size_t>(contents.bytes.size() - done, 1 << 20));
        if (!ReadFile(h, contents.bytes.data() + done, want, &n, nullptr)) return false;
        if (n == 0) break;
        done += n;
    }
    contents.bytes.resize(done);
    contents.found = Found::File;
    contents.stamp = stamp;
    return true;
}

}  // namespace

// Only a disk file is read: a folder, or a name that reaches a device or a pipe, reads as
// unreadable, and so does a file another program holds without letting others read it.
Contents readFile(const std::filesystem::path& file, std::size_t limit) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return {isMissing(GetLastError()) ? Found::Missing : Found::Unreadable, {}, {}, false};
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {};
    const Handle h(CreateFileW(file.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!h.valid()) return {isMissing(GetLastError()) ? Found::Missing : Found::Unreadable, {}, {}, false};
    BY_HANDLE_FILE_INFORMATION info{};
    if (!regularFile(h.get(), info)) return {};
    Contents contents;
    if (!readOpenFile(h.get(), stampOf(info), limit, contents)) return {};
    return contents;
}

bool stampFile(const std::filesystem::path& file, Stamp& stamp) {
    // No access asked for: the stamp is read even while another program holds the file.
    const Handle h(
        CreateFileW(file.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!h.valid() || !GetFileInformationByHandle(h.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return false;
    }
    stamp = stampOf(info);
    return true;
}

namespace {

// ---- Saving

std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(L".");
}

// Two games saving at once must not drop each other's scores, so load-merge-write runs under
// a lock: a mutex named after the folder's full path (case folded, as Windows compares
// names), since the table itself is replaced by each save. It serves the games of this
// session, which is who shares a folder of scores. A lock held elsewhere past the wait
// skips the save; a lock that cannot be made at all leaves the save to go ahead as before.
class FolderLock {
public:
    FolderLock(const std::filesystem::path& file, std::chrono::milliseconds wait) {
        std::wstring full(32768, L'\0');
        const DWORD n = GetFullPathNameW(folderOf(file).c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0 || n >= full.size()) return;
        full.resize(n);
        while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
        CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
        // A mutex name may not hold a backslash and has a length limit: name it by a hash.
        std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
        for (const wchar_t c : full) hash = (hash ^ static_cast<std::uint16_t>(c)) * 1099511628211ULL;
        wchar_t name[64];
        swprintf(name, 64, L"Local\\quorix-highscores-%016llx", static_cast<unsigned long long>(hash));
        mutex_ = CreateMutexW(nullptr, FALSE, name);
        if (mutex_ == nullptr) return;
        const DWORD waited = WaitForSingleObject(mutex_, static_cast<DWORD>(wait.count()));
        // An abandoned lock was held by a game that ended mid-save: the table is whole (the
        // replace is one step), so the lock is simply taken over.
        owned_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
        held_ = owned_;
    }
    ~FolderLock() {
        if (owned_) ReleaseMutex(mutex_);
        if (mutex_ != nullptr) CloseHandle(mutex_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return held_; }

private:
    HANDLE mutex_ = nullptr;
    bool owned_ = false;
    bool held_ = true;
};

// The read-only attribute means what it says, and so does an access list that refuses
// this user: either way the table is left alone. Null when the table may be written.
const char* whyNotWritable(const std::filesystem::path& file) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return "the table is read only";
    const Handle h(CreateFileW(file.c_str(), FILE_WRITE_DATA, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    return h.valid() || GetLastError() != ERROR_ACCESS_DENIED ? nullptr : "this user may not write the table";
}

// Whether what lies at the name is something other than a file on a disk.
bool notAFile(const std::filesystem::path& file) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
    const Handle h(CreateFileW(file.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    return h.valid() && GetFileType(h.get()) != FILE_TYPE_DISK;
}

bool writeAll(HANDLE h, std::string_view text) {
    const char* next = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        DWORD n = 0;
        if (!WriteFile(h, next, static_cast<DWORD>(std::min<std::size_t>(left, 1 << 20)), &n, nullptr) || n == 0) {
            return false;
        }
        next += n;
        left -= n;
    }
    return true;
}

// A temporary's name: the file's own with a dot before it and six letters or digits after.
bool isTemporaryName(std::wstring_view name, std::wstring_view prefix) {
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](wchar_t c) {
        return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
    });
}

std::wstring temporaryPrefix(const std::filesystem::path& file) { return L"." + file.filename().wstring() + L"."; }

// A save killed between creating and moving its temporary leaves it behind. Removes plain
// files of that name older than a minute; links and folders are left alone.
void removeStaleTemporaries(const std::filesystem::path& file) {
    const std::filesystem::path folder = folderOf(file);
    const std::wstring prefix = temporaryPrefix(file);
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder / (prefix + L"*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    do {
        if (!isTemporaryName(found.cFileName, prefix)) continue;
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        if (nanosecondsOf(found.ftLastWriteTime) + 60'000'000'000LL < nanosecondsOf(now)) {
            DeleteFileW((folder / found.cFileName).c_str());
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Six letters or digits, different for each try, each game and each moment.
std::wstring uniqueSuffix(unsigned attempt) {
    static constexpr wchar_t kLetters[] = L"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    std::uint64_t x = static_cast<std::uint64_t>(counter.QuadPart) ^ (std::uint64_t{GetCurrentProcessId()} << 32) ^
                      (std::uint64_t{GetCurrentThreadId()} << 16) ^ attempt * 0x9E3779B97F4A7C15ULL;
    std::wstring suffix;
    for (int i = 0; i < 6; ++i) {
        x ^= x >> 33;
        x *= 0xFF51AFD7ED558CCDULL;
        x ^= x >> 33;
        suffix += kLetters[x % 62];
    }
    return suffix;
}

enum class Replaced { Done, FolderDenied, Failed };

// Puts `text` in place of `file` in one step, so a crash, a full disk or a failed write leaves
// the old file whole, and a failure leaves no temporary behind. The temporary is created
// new: nothing planted under its name is opened. It is hidden while it is one, as a dot name
// is elsewhere, so one that a killed save leaves is not in the player's way until the next
// save clears it; once it is the table it is shown again, with the attributes a new file gets.
Replaced replaceFile(const std::filesystem::path& file, std::string_view text) {
    const std::filesystem::path folder = folderOf(file);
    for (unsigned attempt = 0; attempt < 16; ++attempt) {
        const std::filesystem::path temporary = folder / (temporaryPrefix(file) + uniqueSuffix(attempt));
        const HANDLE h =
            CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
            return error == ERROR_ACCESS_DENIED ? Replaced::FolderDenied : Replaced::Failed;
        }
        bool written = writeAll(h, text) && FlushFileBuffers(h);
        written = CloseHandle(h) && written;
        if (written &&
            MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_ARCHIVE);  // the scores are saved either way
            return Replaced::Done;
        }
        const DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        return written && error == ERROR_ACCESS_DENIED ? Replaced::FolderDenied : Replaced::Failed;
    }
    return Replaced::Failed;
}

// Writes all of `text` at `offset`.
bool writeAllAt(HANDLE h, std::string_view text, std::int64_t offset) {
    LARGE_INTEGER at{};
    at.QuadPart = offset;
    return SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && writeAll(h, text);
}

bool cutAt(HANDLE h, std::int64_t size) {
    LARGE_INTEGER at{};
    at.QuadPart = size;
    return SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && SetEndOfFile(h);
}

// Ends the new text within the file: the reader stops at the first character that cannot
// start a value, so whatever lies after it is never read.
constexpr char kEndMark = '#';

// A folder we may not write holding a file we may: the very file that was read is rewritten
// in place, in the POSIX half's order, so a crash or a refused write leaves it reading as the
// old table or the new one: a short file padded with whitespace first (undone if refused),
// then the new text and an end mark in one write over the start (the old bytes put back if it
// is cut short), flushed, then the file cut to the new text. A file with other names (hard
// links) is left alone: rewriting it would change those files too.
const char* rewriteInPlace(const std::filesystem::path& file, std::string_view text, const Contents& read) {
    const char* const failed = "the new table could not be written";
    const Handle h(CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!h.valid() || !regularFile(h.get(), info)) return failed;
    const Stamp now = stampOf(info);
    if (now.device != read.stamp.device || now.identity != read.stamp.identity) return failed;
    if (info.nNumberOfLinks > 1) return "the table has other names (hard links)";
    std::string commit(text);
    commit += kEndMark;
    const std::int64_t oldSize = now.size;
    const auto need = static_cast<std::int64_t>(commit.size());
    if (oldSize < need && !writeAllAt(h.get(), std::string(static_cast<std::size_t>(need - oldSize), '\n'), oldSize)) {
        cutAt(h.get(), oldSize);
        return failed;
    }
    DWORD n = 0;
    if (!SetFilePointerEx(h.get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN) ||
        !WriteFile(h.get(), commit.data(), static_cast<DWORD>(commit.size()), &n, nullptr) || n != commit.size()) {
        writeAllAt(h.get(), std::string_view(read.bytes).substr(0, std::min(read.bytes.size(), commit.size())), 0);
        cutAt(h.get(), oldSize);
        return failed;
    }
    if (!FlushFileBuffers(h.get())) return failed;
    // Cut short of the cut, the end mark still ends the table: it is saved all the same.
    if (cutAt(h.get(), static_cast<std::int64_t>(text.size()))) FlushFileBuffers(h.get());
    return nullptr;
}

// The table's folder and every folder above it, held open for the save without delete
// sharing, so no one can rename, move or replace any of them while the save waits and
// writes: the save ends in the folder it began in. A folder that cannot be opened (no right
// to list it, or no folder at all: a device's name) is not held; what the save then finds at
// the name says why it cannot go ahead, if it cannot.
std::vector<Handle> holdFolders(const std::filesystem::path& file) {
    std::vector<Handle> held;
    std::error_code error;
    std::filesystem::path folder = std::filesystem::absolute(folderOf(file), error);
    if (error) return held;
    for (;;) {
        held.emplace_back(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!held.back().valid()) held.pop_back();
        if (!folder.has_relative_path() || folder.parent_path() == folder) return held;
        folder = folder.parent_path();
    }
}

}  // namespace

Written writeFile(const std::filesystem::path& file, std::string_view bytes) {
    if (notAFile(file)) return {false, "not a regular file"};
    switch (replaceFile(file, bytes)) {
        case Replaced::Done: return {true, {}};
        case Replaced::FolderDenied: return {false, "the folder refused a new file"};
        case Replaced::Failed: break;
    }
    return {false, "it could not be written"};
}

bool makeFolder(const std::filesystem::path& folder) {
    CreateDirectoryW(folder.c_str(), nullptr);
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

struct Update::State {
    State(const std::filesystem::path& f, std::chrono::milliseconds wait)
        : file(f), folders(holdFolders(f)), lock(f, wait) {}
    std::filesystem::path file;
    std::vector<Handle> folders;
    FolderLock lock;
    Contents contents;
    Written opened;
    bool put = false;
};

namespace {

Written openUpdate(Update::State& s, std::size_t limit) {
    if (!s.lock.held()) return {false, "another game's save held the table for a second"};
    s.contents = readFile(s.file, limit);
    if (s.contents.found == Found::Unreadable) {
        return {false, notAFile(s.file) ? "the table is not a regular file" : "the table could not be read"};
    }
    if (s.contents.found == Found::File) {
        if (const char* why = whyNotWritable(s.file)) return {false, why};
    }
    return {true, {}};
}

}  // namespace

// Only this user's own programs can hold the folder's mutex (it lives in the session's
// namespace), so a save does not wait long for it, and one held past that is skipped.
constexpr std::chrono::milliseconds kMostLockWait{1000};

Update::Update(const std::filesystem::path& file, std::size_t limit, std::chrono::milliseconds wait)
    : state_(std::make_unique<State>(file, std::min(wait, kMostLockWait))) {
    state_->opened = openUpdate(*state_, limit);
}

Update::~Update() = default;

const Written& Update::opened() const { return state_->opened; }
const Contents& Update::contents() const { return state_->contents; }

Written Update::put(std::string_view bytes) {
    State& s = *state_;
    if (!s.opened.ok) return s.opened;
    if (s.put) return {false, "the table was already written"};
    removeStaleTemporaries(s.file);
    const Replaced replaced = replaceFile(s.file, bytes);
    if (replaced == Replaced::Done) {
        s.put = true;
        return {true, {}};
    }
    if (replaced != Replaced::FolderDenied || s.contents.found != Found::File) {
        return {false, "the new table could not be written"};
    }
    if (const char* why = rewriteInPlace(s.file, bytes, s.contents)) return {false, why};
    s.put = true;
    return {true, {}};
}

}  // namespace store
