// The high-score file on Windows: whatever lies at the table's name, a load and a save end at
// once, nothing that could not be read is written over, the read-only attribute leaves the
// table alone, a save replaces the file in one step, and two games saving at once keep both
// scores. The same table of hostile files as on Linux, with Windows' own hostile things.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../unit/file_text.h"
#include "store/file.h"
#include "store/highscores.h"

namespace fs = std::filesystem;

namespace {

using Table = std::vector<int>;
const Table kZeros{0, 0, 0, 0, 0};
const std::string k300_200_150 = "300\n200\n150\n0\n0\n";

// A fresh, empty folder for one test, removed with everything in it afterwards.
struct ScratchDir {
    fs::path path;
    ScratchDir() {
        std::random_device seed;
        while (path.empty()) {
            const fs::path candidate = fs::temp_directory_path() / ("quorix-scores-" + std::to_string(seed()));
            if (fs::create_directory(candidate)) path = candidate;
        }
    }
    ~ScratchDir() {
        for (const auto& e : fs::recursive_directory_iterator(path)) {
            SetFileAttributesW(e.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// One entry of a folder: its kind, attributes, file index and, for a file, its bytes.
struct Entry {
    char kind = '?';  // f file, d folder
    DWORD attributes = 0;
    std::uint64_t index = 0;
    std::string data;
    bool operator==(const Entry&) const = default;
};

void PrintTo(const Entry& e, std::ostream* os) {
    *os << e.kind << " attributes " << std::hex << e.attributes << std::dec << " index " << e.index << " [" << e.data
        << "]";
}

Entry entryOf(const fs::path& path) {
    const HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (!known) return {};
    Entry e{'d',
            info.dwFileAttributes & ~DWORD{FILE_ATTRIBUTE_ARCHIVE},
            std::uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow,
            {}};
    if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        e.kind = 'f';
        e.data = readFile(path);
    }
    return e;
}

// Everything under `root`, by relative path.
std::map<std::string, Entry> snapshot(const fs::path& root) {
    std::map<std::string, Entry> entries;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        entries[fs::relative(e.path(), root).string()] = entryOf(e.path());
    }
    return entries;
}

std::string asText(const Table& table) {
    std::string text;
    for (const int v : table) text += std::to_string(v) + " ";
    return text;
}

// Whatever another program holds open for the length of one case.
struct Holder {
    std::vector<HANDLE> handles;
    ~Holder() {
        for (const HANDLE h : handles) CloseHandle(h);
    }
};

// ---- Whatever lies at the table's name: nothing hangs, nothing unread is overwritten, and
// the read-only attribute decides whether it is written.

enum class After { Unchanged, Replaced };

struct Hostile {
    const char* name;
    // Builds the folder; returns the name to load and save (an empty path: cannot here).
    fs::path (*setUp)(const fs::path& dir, Holder& held);
    Table loaded;  // what the load returns
    After after;
    std::string saved;   // the file's bytes after a Replaced save
    std::string reason;  // why an Unchanged save wrote nothing
};

void PrintTo(const Hostile& c, std::ostream* os) { *os << c.name; }

fs::path storedTable(const fs::path& dir, Holder&) {
    writeFile(dir / kHighScoreFile, "300\n200\n");
    return dir / kHighScoreFile;
}

fs::path folder(const fs::path& dir, Holder&) {
    fs::create_directory(dir / kHighScoreFile);
    writeFile(dir / kHighScoreFile / "inside", "300\n");
    return dir / kHighScoreFile;
}

fs::path readOnlyAttribute(const fs::path& dir, Holder& held) {
    const fs::path file = storedTable(dir, held);
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    return file;
}

// The end of a named pipe nobody ever writes to: a FIFO's counterpart.
fs::path pipeNobodyWrites(const fs::path&, Holder& held) {
    const std::wstring name = L"\\\\.\\pipe\\quorix-test-" + std::to_wstring(GetCurrentProcessId());
    const HANDLE pipe =
        CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 4, 512, 512, 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) return {};
    held.handles.push_back(pipe);
    return name;
}

fs::path nulDevice(const fs::path&, Holder&) { return L"\\\\.\\NUL"; }
fs::path consoleInput(const fs::path&, Holder&) { return L"CONIN$"; }

// Another program has the table open and lets nobody else open it.
fs::path heldWithoutSharing(const fs::path& dir, Holder& held) {
    const fs::path file = storedTable(dir, held);
    const HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    held.handles.push_back(h);
    return file;
}

// Another program has locked the table's bytes: the file opens, and every read of it fails.
fs::path readErrorAtGameOver(const fs::path& dir, Holder& held) {
    const fs::path file = storedTable(dir, held);
    const HANDLE h =
        CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    OVERLAPPED whole{};
    if (h == INVALID_HANDLE_VALUE) return {};
    held.handles.push_back(h);
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) return {};
    // Windows refuses the locked bytes to every other handle; Wine does not enforce the lock.
    const HANDLE reader =
        CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    char byte = 0;
    DWORD n = 0;
    const bool enforced = reader != INVALID_HANDLE_VALUE && !ReadFile(reader, &byte, 1, &n, nullptr);
    if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
    return enforced ? file : fs::path{};
}

// A reader that lets others read but neither write nor replace: the save cannot go ahead,
// and must not leave anything behind.
fs::path heldByAReader(const fs::path& dir, Holder& held) {
    const fs::path file = storedTable(dir, held);
    const HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    held.handles.push_back(h);
    return file;
}

std::vector<Hostile> hostiles() {
    const Table stored{300, 200, 0, 0, 0};
    return {
        {"Folder", folder, kZeros, After::Unchanged, {}, "the table is not a regular file"},
        {"PipeNobodyWrites", pipeNobodyWrites, kZeros, After::Unchanged, {}, "the table is not a regular file"},
        {"NulDevice", nulDevice, kZeros, After::Unchanged, {}, "the table is not a regular file"},
        {"ConsoleInput", consoleInput, kZeros, After::Unchanged, {}, "the table could not be read"},
        {"HeldWithoutSharing", heldWithoutSharing, kZeros, After::Unchanged, {}, "the table could not be read"},
        {"ReadErrorAtGameOver", readErrorAtGameOver, kZeros, After::Unchanged, {}, "the table could not be read"},
        {"ReadOnlyAttribute", readOnlyAttribute, stored, After::Unchanged, {}, "the table is read only"},
        {"HeldByAReader", heldByAReader, stored, After::Unchanged, {}, "the new table could not be written"},
        {"WritableFile", storedTable, stored, After::Replaced, k300_200_150, {}},
    };
}

struct HighScoreFile : ::testing::Test {
    ScratchDir dir;
    fs::path file = dir.path / kHighScoreFile;
};

struct HostileFile : HighScoreFile, ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileFile, LoadsAndSavesAtOnceAndOverwritesNothingUnread) {
    const Hostile& c = GetParam();
    Holder held;
    const fs::path target = c.setUp(dir.path, held);
    if (target.empty()) GTEST_SKIP() << "this system cannot set the case up";
    const auto before = snapshot(dir.path);

    // Bounded time: a load or a save that waits on what it found fails here, not at the
    // test's time limit.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(asText(loadHighScores(target)), asText(c.loaded));
    const SaveResult result = saveHighScore(150, target);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the load or the save waited";
    EXPECT_EQ(result.saved, c.after == After::Replaced) << result.reason;
    EXPECT_EQ(result.reason, c.reason);

    auto after = snapshot(dir.path);
    const std::string name = target.filename().string();
    if (c.after == After::Unchanged) {
        EXPECT_EQ(after, before);
        return;
    }
    ASSERT_TRUE(after.count(name));
    EXPECT_EQ(after[name].kind, 'f');
    EXPECT_EQ(after[name].data, c.saved);
    EXPECT_NE(after[name].index, before.at(name).index) << "not replaced in one step";
    after.erase(name);
    auto others = before;
    others.erase(name);
    EXPECT_EQ(after, others) << "something beside the file changed";
}

INSTANTIATE_TEST_SUITE_P(HighScores, HostileFile, ::testing::ValuesIn(hostiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The first save and the round trip, through the wide paths of this system.

TEST_F(HighScoreFile, SavesAndReadsBackUnderANameOutsideTheCodePage) {
    const fs::path wide = dir.path / L"\u00e9\u0444\u6f22" / kHighScoreFile;
    fs::create_directory(wide.parent_path());
    EXPECT_TRUE(saveHighScore(150, wide).saved);
    EXPECT_TRUE(saveHighScore(300, wide).saved);
    EXPECT_EQ(readFile(wide), "300\n150\n0\n0\n0\n");
    EXPECT_EQ(asText(loadHighScores(wide)), "300 150 0 0 0 ");
    EXPECT_EQ(snapshot(dir.path).size(), 2u) << "no temporary left beside the table";
}

// ---- Temporaries left by a save that was killed are cleared by the next one.

void ageBy(const fs::path& p, std::chrono::seconds age) {
    const HANDLE h = CreateFileW(p.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << p;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const std::uint64_t then = (std::uint64_t{now.dwHighDateTime} << 32 | now.dwLowDateTime) -
                               static_cast<std::uint64_t>(age.count()) * 10'000'000;
    const FILETIME stamp{static_cast<DWORD>(then), static_cast<DWORD>(then >> 32)};
    EXPECT_TRUE(SetFileTime(h, nullptr, nullptr, &stamp));
    CloseHandle(h);
}

TEST_F(HighScoreFile, SaveRemovesOnlyItsOwnOldTemporaries) {
    struct Left {
        const char* name;
        bool isFolder;
        std::chrono::seconds age;
        bool removed;
    };
    const Left cases[] = {
        {".highscores.dat.a1B2c3", false, std::chrono::seconds(120), true},
        {".highscores.dat.Zz9yY8", false, std::chrono::seconds(10), false},  // a save running now
        {".highscores.dat.a1B2c", false, std::chrono::seconds(120), false},  // five characters
        {".highscores.dat.a1-2c3", false, std::chrono::seconds(120), false},
        {".other.dat.a1B2c3", false, std::chrono::seconds(120), false},
        {".highscores.dat.folder", true, std::chrono::seconds(120), false},
    };
    for (const Left& l : cases) {
        if (l.isFolder) {
            fs::create_directory(dir.path / l.name);
        } else {
            writeFile(dir.path / l.name, "1\n");
            SetFileAttributesW((dir.path / l.name).c_str(), FILE_ATTRIBUTE_HIDDEN);  // as a save makes them
        }
        ageBy(dir.path / l.name, l.age);
    }
    ASSERT_TRUE(saveHighScore(150, file).saved);
    for (const Left& l : cases) EXPECT_EQ(fs::exists(dir.path / l.name), !l.removed) << l.name;
    EXPECT_EQ(readFile(file), "150\n0\n0\n0\n0\n");
}

// ---- A save's temporary is hidden for as long as it is one; the table it becomes is not.

TEST_F(HighScoreFile, TemporaryIsHiddenAndTheTableIsNot) {
    std::atomic<bool> stop{false};
    std::atomic<int> hidden{0}, shown{0};
    // Wine makes a file first and gives it its attributes a moment later, so a temporary
    // seen without the attribute is watched until it has it (hidden) or is gone without
    // ever having had it (shown).
    std::thread watcher([&] {
        const std::wstring pattern = (dir.path / L".highscores.dat.*").wstring();
        while (!stop) {
            WIN32_FIND_DATAW found{};
            const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
            if (search == INVALID_HANDLE_VALUE) continue;
            FindClose(search);
            DWORD attributes = found.dwFileAttributes;
            while (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_HIDDEN)) {
                attributes = GetFileAttributesW((dir.path / found.cFileName).c_str());
            }
            ++(attributes == INVALID_FILE_ATTRIBUTES ? shown : hidden);
        }
    });
    // Saves until the watcher has caught a temporary: how many that takes is the machine's.
    for (int score = 1; hidden + shown == 0; ++score) {
        const SaveResult result = saveHighScore(score, file);
        if (!result.saved) ADD_FAILURE() << result.reason;
        if (!result.saved) break;
    }
    stop = true;
    watcher.join();
    EXPECT_GT(hidden, 0);
    EXPECT_EQ(shown, 0) << "a temporary came and went without the hidden attribute";
    const DWORD attributes = GetFileAttributesW(file.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(attributes & FILE_ATTRIBUTE_HIDDEN) << "the table is hidden";
    EXPECT_EQ(snapshot(dir.path).size(), 1u) << "a temporary was left beside the table";
}

// ---- Two games saving at once keep each other's scores.

// Runs quorix_store_saver (built beside this program) for each score; all of them wait for
// one event, so their saves start at the same moment.
std::vector<DWORD> saveAtOnce(const fs::path& file, const std::vector<int>& scores) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const fs::path saver = fs::path(self).parent_path() / L"quorix_store_saver.exe";
    const std::wstring eventName = L"quorix-test-go-" + std::to_wstring(GetCurrentProcessId());
    const HANDLE go = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
    std::vector<PROCESS_INFORMATION> games;
    for (const int score : scores) {
        std::wstring command =
            L"\"" + saver.wstring() + L"\" \"" + file.wstring() + L"\" " + std::to_wstring(score) + L" " + eventName;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION game{};
        if (CreateProcessW(saver.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                           &game)) {
            games.push_back(game);
        }
    }
    // Each saver has its event open before it waits on it; give them that moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    SetEvent(go);
    std::vector<DWORD> codes;
    for (const PROCESS_INFORMATION& game : games) {
        DWORD code = 99;
        if (WaitForSingleObject(game.hProcess, 20000) == WAIT_OBJECT_0) GetExitCodeProcess(game.hProcess, &code);
        codes.push_back(code);
        CloseHandle(game.hThread);
        CloseHandle(game.hProcess);
    }
    CloseHandle(go);
    return codes;
}

// Two games end at the same moment, round after round; both scores of every round are the best
// so far, so both must be in the table after it.
TEST_F(HighScoreFile, TwoGamesSavingAtOnceKeepBothScores) {
    constexpr int kRounds = 15;
    std::vector<std::string> lost;
    for (int round = 1; round <= kRounds; ++round) {
        const std::vector<DWORD> codes = saveAtOnce(file, {10 * round, 10 * round + 1});
        ASSERT_EQ(codes, (std::vector<DWORD>{0, 0})) << "a game failed, hung or did not save";
        const Table table = loadHighScores(file);
        if (table[0] != 10 * round + 1 || table[1] != 10 * round) {
            lost.push_back("round " + std::to_string(round) + ": " + asText(table));
        }
    }
    EXPECT_EQ(lost, std::vector<std::string>{}) << "scores dropped by a save made at the same time";
    EXPECT_EQ(snapshot(dir.path).size(), 1u);
}

// A save that holds the table's lock while it merges, until let go (or destroyed): the
// other game of the lock tests. Its merge writes back what the table held.
class LockHeldElsewhere {
public:
    explicit LockHeldElsewhere(const fs::path& file) {
        slow_ = std::thread([this, file] {
            store::Update update(file, kHighScoreReadLimit, kHighScoreLockWait);
            SetEvent(merging_);
            WaitForSingleObject(release_, 10000);
            update.put("300\n200\n");
        });
    }
    ~LockHeldElsewhere() {
        letGo();
        CloseHandle(merging_);
        CloseHandle(release_);
    }
    LockHeldElsewhere(const LockHeldElsewhere&) = delete;
    LockHeldElsewhere& operator=(const LockHeldElsewhere&) = delete;

    bool held() { return WaitForSingleObject(merging_, 10000) == WAIT_OBJECT_0; }
    void letGo() {
        SetEvent(release_);
        if (slow_.joinable()) slow_.join();
    }

private:
    HANDLE merging_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread slow_;
};

TEST_F(HighScoreFile, SaveSkipsRatherThanWaitsForALockHeldElsewhere) {
    writeFile(file, "300\n200\n");
    LockHeldElsewhere other(file);
    ASSERT_TRUE(other.held());
    const auto start = std::chrono::steady_clock::now();
    const SaveResult skipped = saveHighScore(150, file);
    const auto waited = std::chrono::steady_clock::now() - start;
    other.letGo();
    EXPECT_FALSE(skipped.saved);
    EXPECT_EQ(skipped.reason, "another game's save held the table for a second");
    EXPECT_LT(waited, std::chrono::seconds(5)) << "the save waited on the lock";
    EXPECT_EQ(readFile(file), "300\n200\n");

    EXPECT_TRUE(saveHighScore(150, file).saved) << "the lock is free again";
    EXPECT_EQ(readFile(file), k300_200_150);
}

// The folder is held while a save runs: nobody can swap it (or a folder above it) for
// another meanwhile, so the save ends in the folder it began in.
TEST_F(HighScoreFile, TheTablesFolderCannotBeSwappedWhileASaveRuns) {
    const fs::path games = dir.path / L"games";
    fs::create_directory(games);
    writeFile(games / kHighScoreFile, "300\n200\n");
    {
        LockHeldElsewhere other(games / kHighScoreFile);
        ASSERT_TRUE(other.held());
        EXPECT_FALSE(MoveFileW(games.c_str(), (dir.path / L"moved").c_str())) << "the folder was moved mid-save";
        EXPECT_FALSE(MoveFileW(dir.path.c_str(), (dir.path.wstring() + L"-moved").c_str()))
            << "a folder above was moved mid-save";
    }
    EXPECT_TRUE(MoveFileW(games.c_str(), (dir.path / L"moved").c_str())) << "the folder stays held after the save";
    EXPECT_EQ(readFile(dir.path / L"moved" / kHighScoreFile), "300\n200\n");
}

// A lock's name comes from the folder, not from how the path is spelt.
TEST_F(HighScoreFile, TheLockIsTheFoldersHoweverItIsNamed) {
    writeFile(file, "300\n200\n");
    LockHeldElsewhere other(file);
    ASSERT_TRUE(other.held());
    std::wstring upper = file.wstring();
    CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
    const fs::path spellings[] = {upper, dir.path / L"." / kHighScoreFile, dir.path / L"sub" / L".." / kHighScoreFile};
    fs::create_directory(dir.path / L"sub");
    for (const fs::path& spelt : spellings) {
        EXPECT_EQ(saveHighScore(150, spelt).reason, "another game's save held the table for a second") << spelt;
    }
}

}  // namespace
