// The high-score file: lenient reading of bad files, saves that cannot be made, round trips
// through the working directory, and the one-step replace of the old file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "file_text.h"
#include "read_fault.h"
#include "store/highscores.h"

namespace fs = std::filesystem;

namespace {

using Table = std::vector<int>;
const Table kZeros{0, 0, 0, 0, 0};

// A fresh, empty folder for one test, removed with everything in it afterwards.
struct ScratchDir {
    fs::path path;
    ScratchDir() {
        std::string name = (fs::temp_directory_path() / "quorix-scores-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path = name;
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
};

// One entry of a folder as lstat sees it; a regular file's bytes are read, nothing else is
// opened, so a FIFO in the folder cannot hang the test.
struct Entry {
    char kind = '?';  // f file, d folder, l link, p FIFO, s socket, c character device
    unsigned mode = 0;
    ino_t inode = 0;
    std::string data;  // a file's bytes or a link's target
    uid_t owner = 0;
    gid_t group = 0;
    nlink_t links = 0;
    std::string attributes;  // every extended attribute (an access list is one), name=value
    bool operator==(const Entry&) const = default;
};

// A file's extended attributes, in name order, without following a link.
std::string attributesOf(const fs::path& path) {
    std::string names(4096, '\0');
    const ssize_t n = ::llistxattr(path.c_str(), names.data(), names.size());
    if (n <= 0) return {};
    names.resize(static_cast<std::size_t>(n));
    std::map<std::string, std::string> values;
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const std::string name = names.c_str() + at;
        std::string value(4096, '\0');
        const ssize_t m = ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
        value.resize(m > 0 ? static_cast<std::size_t>(m) : 0);
        values[name] = value;
    }
    std::string text;
    for (const auto& [name, value] : values) text += name + "=" + value + ";";
    return text;
}

void PrintTo(const Entry& e, std::ostream* os) {
    *os << e.kind << " " << std::oct << e.mode << std::dec << " inode " << e.inode << " owner " << e.owner << ":"
        << e.group << " links " << e.links << " [" << e.data << "] attributes " << e.attributes.size() << " bytes";
}

Entry entryOf(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    Entry e{'?',         static_cast<unsigned>(st.st_mode & 07777),
            st.st_ino,   {},
            st.st_uid,   st.st_gid,
            st.st_nlink, attributesOf(path)};
    if (S_ISREG(st.st_mode)) {
        e.kind = 'f';
        e.data = readFile(path);
    }
    if (S_ISDIR(st.st_mode)) e.kind = 'd';
    if (S_ISLNK(st.st_mode)) {
        e.kind = 'l';
        e.data = fs::read_symlink(path).string();
    }
    if (S_ISFIFO(st.st_mode)) e.kind = 'p';
    if (S_ISSOCK(st.st_mode)) e.kind = 's';
    if (S_ISCHR(st.st_mode)) e.kind = 'c';
    return e;
}

// Everything under `root`, by relative path.
std::map<std::string, Entry> snapshot(const fs::path& root) {
    std::map<std::string, Entry> entries;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        // lexically: fs::relative would follow a link to name what it points at
        entries[e.path().lexically_relative(root).string()] = entryOf(e.path());
    }
    return entries;
}

struct HighScoreFile : ::testing::Test {
    ScratchDir dir;
    fs::path file = dir.path / kHighScoreFile;
};

// ---- Bad input: every file reads without a crash and the next save keeps what was read.

struct BadInput {
    const char* name;
    std::optional<std::string> content;  // no value: there is no file at all
    Table table;                         // what the reader returns
    std::string saved;                   // the file after saving 150
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

// Random bytes behind a valid first value; the NUL right after it ends the reading.
std::string binaryAfter42() {
    std::mt19937 gen(7);
    std::string bytes = std::string("42") + '\0';
    for (int i = 0; i < 4096; ++i) bytes += static_cast<char>(gen() & 0xff);
    return bytes;
}

std::vector<BadInput> badInputs() {
    const std::string zerosAnd150 = "150\n0\n0\n0\n0\n";
    return {
        {"MissingFile", std::nullopt, kZeros, zerosAnd150},
        {"EmptyFile", "", kZeros, zerosAnd150},
        {"OnlyWhitespace", " \t\n\r\n\v\f  \n", kZeros, zerosAnd150},
        {"WordBetweenNumbers", "100\nabc\n200", {100, 0, 0, 0, 0}, "150\n100\n0\n0\n0\n"},
        {"DecimalPoint", "12.5\n34\n", {12, 0, 0, 0, 0}, "150\n12\n0\n0\n0\n"},
        {"NegativeNumbers", "-5\n10\n-20\n", {10, 0, 0, -5, -20}, "150\n10\n0\n0\n-5\n"},
        {"Signs", "+7 -0 007", {7, 7, 0, 0, 0}, "150\n7\n7\n0\n0\n"},
        {"LimitsOf32Bits",
         "2147483647\n-2147483648\n",
         {2147483647, 0, 0, 0, -2147483648},
         "2147483647\n150\n0\n0\n0\n"},
        {"AboveInt32", "100\n2147483648\n200\n", {100, 0, 0, 0, 0}, "150\n100\n0\n0\n0\n"},
        {"BelowInt32", "-2147483649\n200\n", kZeros, zerosAnd150},
        {"FarBeyond64Bits", "300\n99999999999999999999999\n1\n", {300, 0, 0, 0, 0}, "300\n150\n0\n0\n0\n"},
        {"MoreThanFive", "1\n2\n3\n4\n5\n6\n7\n", {7, 6, 5, 4, 3, 2, 1}, "150\n7\n6\n5\n4\n"},
        {"CrlfLineEnds", "300\r\n100\r\n200\r\n", {300, 200, 100, 0, 0}, "300\n200\n150\n100\n0\n"},
        {"RandomBinaryBytes", binaryAfter42(), {42, 0, 0, 0, 0}, "150\n42\n0\n0\n0\n"},
    };
}

struct BadInputFile : HighScoreFile, ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputFile, ReadsWhatItCanAndTheNextSaveWritesAWholeTable) {
    const BadInput& c = GetParam();
    if (c.content) writeFile(file, *c.content);
    EXPECT_EQ(loadHighScores(file), c.table);

    saveHighScore(150, file);
    EXPECT_EQ(readFile(file), c.saved);
    EXPECT_EQ(snapshot(dir.path).size(), 1u) << "a temporary was left beside the file";
}

INSTANTIATE_TEST_SUITE_P(HighScores, BadInputFile, ::testing::ValuesIn(badInputs()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Files of several megabytes: made only by the test that reads them. Reading keeps the
// best values that can be drawn, and looks at no more than the first few megabytes: what lies
// past them is garbage, like the tail after a bad token, even a value the limit cuts in two.

struct LargeInput {
    const char* name;
    std::string (*make)();
    Table kept;         // what the reader returns, largest first
    std::string saved;  // the file after saving 150
};

void PrintTo(const LargeInput& c, std::ostream* os) { *os << c.name; }

std::string hugeNumber() { return std::string(5 << 20, '9'); }
std::string hugeZeroRun() { return std::string(5 << 20, '0') + "17\n"; }
std::string badTokenBeforeMegabytes() { return "3\n1\nx" + std::string(5 << 20, '7'); }
// A value that starts before the limit and ends after it, behind small ones.
std::string valueAcrossTheLimit() { return std::string(kHighScoreReadLimit - 3, ' ') + "1\n" + "999999\n"; }

// The values 0 to 999999, one per line: about 6.9 MB.
std::string millionValues() {
    std::string text;
    for (int i = 0; i < 1'000'000; ++i) text += std::to_string(i) + "\n";
    return text;
}

// The best fifteen of the values whose line ends within the limit, counted from the text.
Table bestOfMillionWithinTheLimit() {
    const std::string text = millionValues().substr(0, kHighScoreReadLimit);
    const std::size_t end = text.rfind('\n');
    const std::size_t start = text.rfind('\n', end - 1) + 1;
    const int last = std::stoi(text.substr(start, end - start));
    Table best;
    for (int v = last; v > last - static_cast<int>(kHighScoresKept); --v) best.push_back(v);
    return best;
}

std::string firstFive(const Table& t) {
    std::string text;
    for (std::size_t i = 0; i < 5; ++i) text += std::to_string(t[i]) + "\n";
    return text;
}

struct LargeInputFile : HighScoreFile, ::testing::WithParamInterface<LargeInput> {};

TEST_P(LargeInputFile, KeepsTheBestValuesWithinTheLimitAndTheNextSaveKeepsFive) {
    const LargeInput& c = GetParam();
    writeFile(file, c.make());
    readfault::countReadsOf(file);
    const Table table = loadHighScores(file);
    const long bytes = readfault::bytesCounted();
    readfault::stop();
    EXPECT_EQ(table, c.kept);
    EXPECT_LE(bytes, static_cast<long>(kHighScoreReadLimit)) << "the file was read on past the limit";

    readfault::countReadsOf(file);
    saveHighScore(150, file);
    EXPECT_LE(readfault::bytesCounted(), static_cast<long>(kHighScoreReadLimit)) << "the save read past the limit";
    readfault::stop();
    EXPECT_EQ(readFile(file), c.saved);
    EXPECT_EQ(snapshot(dir.path).size(), 1u) << "a temporary was left beside the file";
}

INSTANTIATE_TEST_SUITE_P(
    HighScores, LargeInputFile,
    ::testing::Values(LargeInput{"HugeSingleNumber", hugeNumber, kZeros, "150\n0\n0\n0\n0\n"},
                      LargeInput{"HugeRunOfLeadingZerosPastTheLimit", hugeZeroRun, kZeros, "150\n0\n0\n0\n0\n"},
                      LargeInput{
                          "BadTokenBeforeMegabytes", badTokenBeforeMegabytes, {3, 1, 0, 0, 0}, "150\n3\n1\n0\n0\n"},
                      LargeInput{"ValueAcrossTheLimit", valueAcrossTheLimit, {1, 0, 0, 0, 0}, "150\n1\n0\n0\n0\n"},
                      LargeInput{"MillionValues", millionValues, bestOfMillionWithinTheLimit(),
                                 firstFive(bestOfMillionWithinTheLimit())}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Saves that cannot be made change nothing on disk and leave no stray file.

enum class Limit { None, NoWriteAccess, FullDisk };

struct FailedSave {
    const char* name;
    fs::path (*setUp)(const fs::path& dir);  // builds the folder, returns the file to save to
    Limit limit;                             // what the saving process is denied
    Table table;                             // what the reader returns there
};

void PrintTo(const FailedSave& c, std::ostream* os) { *os << c.name; }

fs::path fileIsADirectory(const fs::path& dir) {
    fs::create_directory(dir / kHighScoreFile);
    writeFile(dir / kHighScoreFile / "inside", "1\n");
    return dir / kHighScoreFile;
}

fs::path parentIsARegularFile(const fs::path& dir) {
    writeFile(dir / "plain", "keep\n");
    return dir / "plain" / kHighScoreFile;
}

fs::path storedTable(const fs::path& dir) {
    writeFile(dir / kHighScoreFile, "300\n200\n");
    return dir / kHighScoreFile;
}

fs::path storedTableInReadOnlyFolder(const fs::path& dir) {
    const fs::path file = storedTable(dir);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    return file;
}

constexpr int kCannotLimit = 77;

// Takes write access to `dir` from this process. A privileged process writes through
// the mode bits, so it becomes the unprivileged "nobody" first.
bool loseWriteAccess(const fs::path& dir) {
    if (::access(dir.c_str(), W_OK) == 0 && ::geteuid() == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) return false;
    }
    return ::access(dir.c_str(), W_OK) != 0;
}

// Lets files grow only a few bytes, so the write fails part-way as on a full disk.
bool fillTheDisk() {
    std::signal(SIGXFSZ, SIG_IGN);  // report EFBIG instead of killing the process
    const rlimit tiny{4, 4};
    return ::setrlimit(RLIMIT_FSIZE, &tiny) == 0;
}

// Saves 150 to `file` in a child process under `limit`; returns its exit code, or minus
// the signal that ended it.
int saveInChild(const fs::path& dir, const fs::path& file, Limit limit) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const bool limited =
            limit == Limit::None || (limit == Limit::NoWriteAccess ? loseWriteAccess(dir) : fillTheDisk());
        if (!limited) std::_Exit(kCannotLimit);
        saveHighScore(150, file);
        std::_Exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

struct FailedSaveFile : HighScoreFile, ::testing::WithParamInterface<FailedSave> {};

TEST_P(FailedSaveFile, LeavesTheFolderAsItWas) {
    const FailedSave& c = GetParam();
    const fs::path target = c.setUp(dir.path);
    EXPECT_EQ(loadHighScores(target), c.table);

    const auto before = snapshot(dir.path);
    const int status = saveInChild(dir.path, target, c.limit);
    if (status == kCannotLimit) GTEST_SKIP() << "this process cannot be denied the write here";
    EXPECT_EQ(status, 0) << "the save crashed";
    EXPECT_EQ(snapshot(dir.path), before);
}

INSTANTIATE_TEST_SUITE_P(
    HighScores, FailedSaveFile,
    ::testing::Values(
        FailedSave{"FileIsADirectory", fileIsADirectory, Limit::None, kZeros},
        FailedSave{"ParentIsARegularFile", parentIsARegularFile, Limit::None, kZeros},
        FailedSave{"FolderAndFileNotWritable", storedTableInReadOnlyFolder, Limit::NoWriteAccess, {300, 200, 0, 0, 0}},
        FailedSave{"DiskFullMidWrite", storedTable, Limit::FullDisk, {300, 200, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Round trips through highscores.dat in the working directory, as the game uses it.

struct InWorkingDir : HighScoreFile {
    fs::path home = fs::current_path();
    void SetUp() override { fs::current_path(dir.path); }
    void TearDown() override { fs::current_path(home); }
    static std::string stored() { return readFile(kHighScoreFile); }
};

TEST_F(InWorkingDir, FirstSaveWritesTheScoreAndFourZeros) {
    EXPECT_EQ(loadHighScores(), kZeros);
    saveHighScore(4200);
    EXPECT_EQ(stored(), "4200\n0\n0\n0\n0\n");
    EXPECT_EQ(loadHighScores(), (Table{4200, 0, 0, 0, 0}));

    fs::remove(kHighScoreFile);
    saveHighScore(0);
    EXPECT_EQ(stored(), "0\n0\n0\n0\n0\n");
}

TEST_F(InWorkingDir, SevenStoredNumbersAreAllShownThenFiveKept) {
    writeFile(kHighScoreFile, "5\n70\n10\n60\n20\n50\n30\n");
    EXPECT_EQ(loadHighScores(), (Table{70, 60, 50, 30, 20, 10, 5}));
    saveHighScore(40);
    EXPECT_EQ(stored(), "70\n60\n50\n40\n30\n");
    EXPECT_EQ(loadHighScores(), (Table{70, 60, 50, 40, 30}));
}

TEST_F(InWorkingDir, TiesStaySeparateEntriesAndTheTableStaysAtFive) {
    writeFile(kHighScoreFile, "500\n300\n100\n");
    saveHighScore(300);
    EXPECT_EQ(stored(), "500\n300\n300\n100\n0\n");
    for (int game = 0; game < 6; ++game) saveHighScore(300);
    EXPECT_EQ(stored(), "500\n300\n300\n300\n300\n");
}

TEST_F(InWorkingDir, LowScoreStillRewritesTheSameFiveCleanly) {
    writeFile(kHighScoreFile, "10\r\n50\r\n30 20\t40");
    saveHighScore(5);
    EXPECT_EQ(stored(), "50\n40\n30\n20\n10\n");
}

// ---- The old file is replaced in one step, never rewritten in place.

TEST_F(HighScoreFile, ReaderOfTheOldFileStillSeesItWhole) {
    writeFile(file, "900\n800\n700\n600\n500\n");
    std::ifstream oldReader(file);
    saveHighScore(1000, file);

    EXPECT_EQ(readFile(file), "1000\n900\n800\n700\n600\n");
    EXPECT_EQ(readHighScores(oldReader), (Table{900, 800, 700, 600, 500}));
    EXPECT_EQ(snapshot(dir.path).size(), 1u);
}

TEST_F(HighScoreFile, ReplacementKeepsThePermissionsAPlainWriteWould) {
    const mode_t mask = ::umask(022);
    saveHighScore(1, file);
    EXPECT_EQ(fs::status(file).permissions(), static_cast<fs::perms>(0644)) << "a first file follows the umask";

    fs::permissions(file, static_cast<fs::perms>(0640));
    saveHighScore(2, file);
    EXPECT_EQ(fs::status(file).permissions(), static_cast<fs::perms>(0640)) << "a replacement keeps the old mode";
    ::umask(mask);
}

// ---- Whatever lies at highscores.dat, and whoever owns it: nothing hangs, nothing unread is
// overwritten, the file's own permission decides whether it is written, the table keeps its
// owner, and only the saver's own links (or root's) are followed for writing.

enum class Who { Self, NormalUser, ReadError };
// ReadsAsBefore: a save killed part-way; the table still reads as it did, in the same file.
enum class After { Unchanged, InPlace, Replaced, Created, ReadsAsBefore };

// Another program's shared lock on the table, taken before the save starts: held for the
// whole save, or let go once `swap` has run while the save waited for it.
enum class Hold { None, ForEver, UntilSwapped };

// How far the saving process may grow a file (RLIMIT_FSIZE): a write reaching the limit is
// cut short there, as on a full disk, and the next one fails or, with the signal left on,
// ends the process at that byte.
struct Cut {
    long at = -1;  // -1: no limit
    bool kills = false;
};

struct Hostile {
    const char* name;
    fs::path (*setUp)(const fs::path& dir);  // builds the folder; an empty path: cannot here
    Who who;                                 // who saves, or the fault the save meets
    Table loaded;                            // what that saver's load returns
    After after;
    std::string saved;                   // the table's bytes after it was written
    const char* table = kHighScoreFile;  // where the table lies, below the folder
    const char* reason = nullptr;        // why the save wrote nothing, where it matters
    int score = 150;
    Cut cut{};
    Hold hold = Hold::None;
    void (*swap)(const fs::path& dir) = nullptr;  // what another user does while the save waits
};

void PrintTo(const Hostile& c, std::ostream* os) { *os << c.name; }

constexpr uid_t kNobody = 65534;
constexpr unsigned kWatchdogSeconds = 120;  // ends a hang only: a loaded machine must not trip it

// A privileged process reads and writes through the mode bits, so it becomes "nobody".
bool becomeNormalUser() {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
        return false;
    }
    return ::geteuid() != 0;
}

bool isRoot() { return ::geteuid() == 0; }

void setMode(const fs::path& p, unsigned mode) { fs::permissions(p, static_cast<fs::perms>(mode)); }

fs::path tableWithMode(const fs::path& dir, unsigned fileMode, unsigned dirMode) {
    const fs::path file = storedTable(dir);
    setMode(file, fileMode);
    setMode(dir, dirMode);
    return file;
}

fs::path fifo(const fs::path& dir) {
    ::mkfifo((dir / kHighScoreFile).c_str(), 0666);
    return dir / kHighScoreFile;
}

fs::path boundSocket(const fs::path& dir) {
    const fs::path file = dir / kHighScoreFile;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    file.string().copy(address.sun_path, sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(fd);
    return file;
}

fs::path linkTo(const fs::path& dir, const fs::path& target) {
    fs::create_symlink(target, dir / kHighScoreFile);
    return dir / kHighScoreFile;
}

fs::path linkToStdin(const fs::path& dir) { return linkTo(dir, "/dev/stdin"); }
fs::path linkToDevNull(const fs::path& dir) { return linkTo(dir, "/dev/null"); }
fs::path linkToFifo(const fs::path& dir) {
    ::mkfifo((dir / "pipe").c_str(), 0666);
    return linkTo(dir, "pipe");
}
fs::path noPermissions(const fs::path& dir) { return tableWithMode(dir, 0000, 0777); }
fs::path writeOnly(const fs::path& dir) { return tableWithMode(dir, 0200, 0777); }
fs::path readOnly(const fs::path& dir) { return tableWithMode(dir, 0444, 0777); }
fs::path writable(const fs::path& dir) { return tableWithMode(dir, 0666, 0777); }
fs::path writableInReadOnlyFolder(const fs::path& dir) { return tableWithMode(dir, 0666, 0555); }
fs::path missingInReadOnlyFolder(const fs::path& dir) {
    setMode(dir, 0555);
    return dir / kHighScoreFile;
}

// A long tail after a bad token: the rewrite in place must cut the file to the new table.
fs::path garbledWritableInReadOnlyFolder(const fs::path& dir) {
    writeFile(dir / kHighScoreFile, "300\n200\nnot a number, and a long tail behind it\n");
    setMode(dir / kHighScoreFile, 0666);
    setMode(dir, 0555);
    return dir / kHighScoreFile;
}

// The saver is "nobody"; only root can set these up.
fs::path rootsFileInUsersFolder(const fs::path& dir) {
    if (!isRoot()) return {};
    const fs::path file = tableWithMode(dir, 0644, 0755);
    if (::chown(dir.c_str(), kNobody, kNobody) != 0) return {};
    return file;
}

fs::path rootsWritableFile(const fs::path& dir) {
    if (!isRoot()) return {};
    return tableWithMode(dir, 0666, 0777);
}

fs::path rootsWritableFileInStickyFolder(const fs::path& dir) {
    if (!isRoot()) return {};
    return tableWithMode(dir, 0666, 01777);
}

constexpr uid_t kOtherUser = 4321;  // neither the saver nor root

void chownTo(const fs::path& p, uid_t owner, gid_t group) {
    if (::lchown(p.c_str(), owner, group) != 0) throw std::runtime_error("lchown " + p.string());
}

// A folder of nobody's and nobody's table in it: root saves there (sudo make run).
fs::path usersTableInUsersFolder(const fs::path& dir) {
    if (!isRoot()) return {};
    const fs::path file = tableWithMode(dir, 0644, 0755);
    chownTo(dir, kNobody, kNobody);
    chownTo(file, kNobody, kNobody);
    return file;
}

fs::path usersFolderWithoutTable(const fs::path& dir) {
    if (!isRoot()) return {};
    setMode(dir, 0755);
    chownTo(dir, kNobody, kNobody);
    return dir / kHighScoreFile;
}

// Nobody's own table with root's group, which nobody cannot give a new file: the table is
// written where it is rather than replaced by a file of another group.
fs::path usersTableWithAGroupTheUserIsNotIn(const fs::path& dir) {
    if (!isRoot()) return {};
    const fs::path file = tableWithMode(dir, 0664, 0755);
    chownTo(dir, kNobody, kNobody);
    chownTo(file, kNobody, 0);
    return file;
}

// Frozen by its owner: no write bit for anyone, and root's save must respect it too.
fs::path frozenTable(const fs::path& dir) { return tableWithMode(dir, 0444, 0755); }

// A table kept elsewhere (a synced folder) behind the saver's own link.
fs::path ownLinkToTable(const fs::path& dir) {
    fs::create_directory(dir / "sync");
    storedTable(dir / "sync");
    return linkTo(dir, "sync/highscores.dat");
}

// Two links, the first absolute, to a table of another name.
fs::path ownLinkChain(const fs::path& dir) {
    fs::create_directory(dir / "sync");
    writeFile(dir / "sync" / "scores.txt", "300\n200\n");
    fs::create_symlink("sync/scores.txt", dir / "second");
    return linkTo(dir, dir / "second");
}

fs::path ownDanglingLink(const fs::path& dir) {
    fs::create_directory(dir / "sync");
    return linkTo(dir, "sync/highscores.dat");
}

// Root's link in nobody's folder, to nobody's table: root can do anything anyway, so its link
// is followed.
fs::path rootsLinkToUsersTable(const fs::path& dir) {
    if (!isRoot()) return {};
    setMode(dir, 0755);
    chownTo(dir, kNobody, kNobody);
    fs::create_directory(dir / "sync");
    chownTo(dir / "sync", kNobody, kNobody);
    chownTo(tableWithMode(dir / "sync", 0644, 0755), kNobody, kNobody);
    return linkTo(dir, "sync/highscores.dat");
}

// Nobody's link, saved through by root: followed, it could lead root to any file at all.
fs::path usersLinkSavedByRoot(const fs::path& dir) {
    if (!isRoot()) return {};
    fs::create_directory(dir / "sync");
    storedTable(dir / "sync");
    const fs::path link = linkTo(dir, "sync/highscores.dat");
    chownTo(link, kNobody, kNobody);
    return link;
}

// A sticky folder nobody may write but which is not world-writable, so the kernel's link
// protection does not apply: another user's link there leads to nobody's own file.
fs::path othersLinkInStickyGroupFolder(const fs::path& dir) {
    if (!isRoot()) return {};
    writeFile(dir / "mine", "5\n");
    chownTo(dir / "mine", kNobody, kNobody);
    const fs::path link = linkTo(dir, "mine");
    chownTo(link, kOtherUser, kOtherUser);
    chownTo(dir, 0, kNobody);
    setMode(dir, 01775);
    return link;
}

// Another user's folder, a "shared score file" there, and it is a link to nobody's own file.
fs::path othersLinkInOthersFolder(const fs::path& dir) {
    if (!isRoot()) return {};
    fs::create_directory(dir / "own");
    writeFile(dir / "own" / "mine", "5\n");
    chownTo(dir / "own", kNobody, kNobody);
    chownTo(dir / "own" / "mine", kNobody, kNobody);
    const fs::path link = linkTo(dir, "own/mine");
    chownTo(link, kOtherUser, kOtherUser);
    chownTo(dir, kOtherUser, kOtherUser);
    setMode(dir, 0755);
    return link;
}

const std::string k300_200_150 = "300\n200\n150\n0\n0\n";

// ---- The last holes: hard links, a swapped folder, torn rewrites, access lists, the lock.

// Another user hard-links the player's notes as the table in a folder the player plays in but
// may not write: a rewrite in place would write the table into the notes. (Without root the
// saver plants the link itself.)
fs::path plantedHardLink(const fs::path& dir) {
    writeFile(dir / "notes.txt", "my notes\n");
    setMode(dir / "notes.txt", 0666);
    fs::create_hard_link(dir / "notes.txt", dir / kHighScoreFile);
    if (isRoot()) {
        chownTo(dir / "notes.txt", kNobody, kNobody);
        chownTo(dir, kOtherUser, kOtherUser);
    }
    setMode(dir, 0555);
    return dir / kHighScoreFile;
}

// The table's folder sits in a folder another user owns (nobody, under root); while the save
// waits for the lock, that user swaps the table's folder for a link to one they may not write.
fs::path tableInAFolderBelowAnotherUsers(const fs::path& dir) {
    fs::create_directory(dir / "games");
    fs::create_directory(dir / "guarded");
    const fs::path file = storedTable(dir / "games");
    if (isRoot()) {
        chownTo(dir / "games", kNobody, kNobody);
        chownTo(file, kNobody, kNobody);
        chownTo(dir, kNobody, kNobody);
        setMode(dir, 0755);
    }
    return file;
}

void swapTheTablesFolder(const fs::path& dir) {
    fs::rename(dir / "games", dir / "moved");
    fs::create_directory_symlink("guarded", dir / "games");
    if (isRoot()) chownTo(dir / "games", kNobody, kNobody);
}

// Nobody's link as a folder on the path to the table root saves.
fs::path othersLinkedFolderOnThePath(const fs::path& dir) {
    if (!isRoot()) return {};
    fs::create_directory(dir / "real");
    storedTable(dir / "real");
    fs::create_directory_symlink("real", dir / "games");
    chownTo(dir / "games", kNobody, kNobody);
    return dir / "games" / kHighScoreFile;
}

// The saver's own link as a folder on the path (a home reached through a link).
fs::path ownLinkedFolderOnThePath(const fs::path& dir) {
    fs::create_directory(dir / "real");
    storedTable(dir / "real");
    fs::create_directory_symlink(dir / "real", dir / "games");
    return dir / "games" / kHighScoreFile;
}

// Shared tables the saver may write only in place, shorter and longer than the new one.
fs::path shortSharedTable(const fs::path& dir) { return tableWithMode(dir, 0666, 0555); }
fs::path longSharedTable(const fs::path& dir) {
    writeFile(dir / kHighScoreFile, "300\n200\n100\n50\n10\n5\n");
    setMode(dir / kHighScoreFile, 0666);
    setMode(dir, 0555);
    return dir / kHighScoreFile;
}

// The kernel's form of an access list (acl_ea_header and acl_ea_entry, little-endian):
// "user::rw-,user:nobody:rw-,group::r--,mask::rw-,other::r--", so the mode's group bits show
// the mask (rw-) while the group itself may only read.
std::string accessListGivingNobodyWrite() {
    std::string blob;
    const auto put = [&blob](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) blob += static_cast<char>(v >> (8 * i) & 0xff);
    };
    put(2, 4);  // version
    const std::uint32_t anyone = 0xffffffff;
    const std::uint32_t entries[][3] = {
        {0x01, 6, anyone}, {0x02, 6, kNobody}, {0x04, 4, anyone}, {0x10, 6, anyone}, {0x20, 4, anyone}};
    for (const auto& e : entries) {
        put(e[0], 2);
        put(e[1], 2);
        put(e[2], 4);
    }
    return blob;
}

fs::path tableWithAnAccessList(const fs::path& dir) {
    const fs::path file = storedTable(dir);
    const std::string acl = accessListGivingNobodyWrite();
    if (::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) return {};
    return file;
}

fs::path tableWithAnExtendedAttribute(const fs::path& dir) {
    const fs::path file = storedTable(dir);
    if (::setxattr(file.c_str(), "user.origin", "synced", 6, 0) != 0) return {};
    return file;
}

fs::path missingTable(const fs::path& dir) { return dir / kHighScoreFile; }

// A save of 150 into a shared table cut short at every byte (and killed there): the table
// reads as the old five or holds the new five, and the save says which.
std::vector<Hostile> cutShortCases() {
    static std::deque<std::string> names;
    const Table stored{300, 200, 0, 0, 0};
    std::vector<Hostile> cases;
    struct Old {
        const char* name;
        fs::path (*setUp)(const fs::path&);
        Table loaded;
        std::string saved;
    };
    const Old olds[] = {
        {"ShortSharedTable", shortSharedTable, stored, k300_200_150},
        {"LongSharedTable", longSharedTable, {300, 200, 100, 50, 10, 5}, "300\n200\n150\n100\n50\n"},
    };
    for (const Old& old : olds) {
        for (const bool kills : {false, true}) {
            // Up to the first limit past the new table and its end mark.
            for (long at = 0; at <= static_cast<long>(old.saved.size()) + 2; ++at) {
                names.push_back(std::string(kills ? "KilledAtByte" : "CutShortAtByte") + std::to_string(at) + "Of" +
                                old.name);
                Hostile c{names.back().c_str(), old.setUp, Who::NormalUser, old.loaded, After::Unchanged, {}};
                c.cut = {at, kills};
                cases.push_back(c);
            }
        }
    }
    return cases;
}

std::vector<Hostile> hostiles() {
    const Table stored{300, 200, 0, 0, 0};
    const Table mine{5, 0, 0, 0, 0};
    const std::string first = "150\n0\n0\n0\n0\n";
    std::vector<Hostile> cases = {
        {"Fifo", fifo, Who::Self, kZeros, After::Unchanged, {}},
        {"Socket", boundSocket, Who::Self, kZeros, After::Unchanged, {}},
        {"LinkToStdinThatNeverEnds", linkToStdin, Who::Self, kZeros, After::Unchanged, {}},
        {"LinkToDevNull", linkToDevNull, Who::Self, kZeros, After::Unchanged, {}},
        {"LinkToFifo", linkToFifo, Who::Self, kZeros, After::Unchanged, {}},
        {"ReadErrorAtGameOver", storedTable, Who::ReadError, kZeros, After::Unchanged, {}},
        {"NoPermissions", noPermissions, Who::NormalUser, kZeros, After::Unchanged, {}},
        {"WriteOnly", writeOnly, Who::NormalUser, kZeros, After::Unchanged, {}},
        {"ReadOnlyFileInWritableFolder", readOnly, Who::NormalUser, stored, After::Unchanged, {}},
        {"RootsFileInUsersFolder", rootsFileInUsersFolder, Who::NormalUser, stored, After::Unchanged, {}},
        {"MissingInReadOnlyFolder", missingInReadOnlyFolder, Who::NormalUser, kZeros, After::Unchanged, {}},
        {"WritableFileInWritableFolder", writable, Who::Self, stored, After::Replaced, k300_200_150},
        // Writable, but a replacement would be nobody's.
        {"RootsWritableFileInWritableFolder", rootsWritableFile, Who::NormalUser, stored, After::InPlace, k300_200_150},
        {"WritableFileInReadOnlyFolder", writableInReadOnlyFolder, Who::NormalUser, stored, After::InPlace,
         k300_200_150},
        {"GarbledFileInReadOnlyFolder", garbledWritableInReadOnlyFolder, Who::NormalUser, stored, After::InPlace,
         k300_200_150},
        {"RootsWritableFileInStickyFolder", rootsWritableFileInStickyFolder, Who::NormalUser, stored, After::InPlace,
         k300_200_150},
        // Owners and groups: run as root, the table stays the player's.
        {"RootSavesTheUsersTable", usersTableInUsersFolder, Who::Self, stored, After::Replaced, k300_200_150},
        {"RootsFirstSaveInTheUsersFolder", usersFolderWithoutTable, Who::Self, kZeros, After::Created, first},
        {"GroupTheSaverCannotGive", usersTableWithAGroupTheUserIsNotIn, Who::NormalUser, stored, After::InPlace,
         k300_200_150},
        {"FrozenTableSavedByItsOwnerOrRoot", frozenTable, Who::Self, stored, After::Unchanged, {}},
        // Links: the saver's own (or root's) lead to the table; anyone else's are not followed.
        {"OwnLinkToATableElsewhere", ownLinkToTable, Who::Self, stored, After::Replaced, k300_200_150,
         "sync/highscores.dat"},
        {"OwnChainOfLinks", ownLinkChain, Who::Self, stored, After::Replaced, k300_200_150, "sync/scores.txt"},
        {"OwnDanglingLink", ownDanglingLink, Who::Self, kZeros, After::Created, first, "sync/highscores.dat"},
        {"RootsLinkToTheUsersTable", rootsLinkToUsersTable, Who::NormalUser, stored, After::Replaced, k300_200_150,
         "sync/highscores.dat"},
        {"UsersLinkSavedByRoot", usersLinkSavedByRoot, Who::Self, stored, After::Unchanged, {}},
        {"OthersLinkInAStickyGroupFolder", othersLinkInStickyGroupFolder, Who::NormalUser, mine, After::Unchanged, {}},
        {"OthersLinkInTheirFolder", othersLinkInOthersFolder, Who::NormalUser, mine, After::Unchanged, {}},
        // More than one name: a rewrite in place would change the other file too.
        {"PlantedHardLink",
         plantedHardLink,
         Who::NormalUser,
         kZeros,
         After::Unchanged,
         {},
         kHighScoreFile,
         "the table has other names (hard links)"},
        // The folder is walked once: a swap while the save waits changes nothing it does.
        {"FolderSwappedWhileTheSaveWaits",
         tableInAFolderBelowAnotherUsers,
         Who::Self,
         stored,
         After::Replaced,
         k300_200_150,
         "moved/highscores.dat",
         nullptr,
         150,
         {},
         Hold::UntilSwapped,
         swapTheTablesFolder},
        {"OthersLinkAsAFolderOnThePath",
         othersLinkedFolderOnThePath,
         Who::Self,
         stored,
         After::Unchanged,
         {},
         kHighScoreFile,
         "a folder on the table's path is another user's link"},
        {"OwnLinkAsAFolderOnThePath", ownLinkedFolderOnThePath, Who::Self, stored, After::Replaced, k300_200_150,
         "real/highscores.dat"},
        // What a replacement could not carry over keeps the table where it is.
        {"TableWithAnAccessList", tableWithAnAccessList, Who::Self, stored, After::InPlace, k300_200_150},
        {"TableWithAnExtendedAttribute", tableWithAnExtendedAttribute, Who::Self, stored, After::InPlace, k300_200_150},
        // A reader holding the lock for ever: the save waits, then replaces the table anyway
        // (one step, whole); a table only a rewrite in place can change is left alone.
        {"AReaderHoldsTheLockForEver",
         writable,
         Who::Self,
         stored,
         After::Replaced,
         k300_200_150,
         kHighScoreFile,
         nullptr,
         150,
         {},
         Hold::ForEver},
        {"AReaderHoldsTheLockOfASharedTable",
         shortSharedTable,
         Who::NormalUser,
         stored,
         After::Unchanged,
         {},
         kHighScoreFile,
         "another program held the table's lock past the wait",
         150,
         {},
         Hold::ForEver},
        // A missing table reads as five zeros before the merge.
        {"NegativeScoreIntoAMissingTable", missingTable, Who::Self, kZeros, After::Created, "0\n0\n0\n0\n0\n",
         kHighScoreFile, nullptr, -40},
    };
    for (Hostile c : cutShortCases()) {
        // The first limit that lets the whole new table (and its end mark) be written.
        const bool shortOne = std::string(c.name).find("ShortShared") != std::string::npos;
        const long fits = shortOne ? static_cast<long>(k300_200_150.size()) + 1 : 20;
        if (c.cut.at >= fits) {
            c.after = After::InPlace;
            c.saved = shortOne ? k300_200_150 : "300\n200\n150\n100\n50\n";
        } else if (c.cut.kills) {
            c.after = After::ReadsAsBefore;
        }
        cases.push_back(c);
    }
    return cases;
}

struct ChildRun {
    int status;          // exit code, or minus the signal that ended the child
    std::string output;  // what it wrote to its pipe
};

// What the test does while the child runs: given the child and the read end of its pipe,
// returns what it read from the pipe.
using WhileRunning = std::function<std::string(pid_t child, int out)>;

// Runs `body` in a child under a watchdog, so a save that hangs fails the test instead of
// hanging it. The child's stdin is a pipe that never ends.
ChildRun inChild(const std::function<int(int out)>& body, const WhileRunning& meanwhile = {}) {
    int out[2];
    int in[2];
    if (::pipe(out) != 0 || ::pipe(in) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(kWatchdogSeconds);
        ::dup2(in[0], STDIN_FILENO);
        ::close(out[0]);
        std::_Exit(body(out[1]));
    }
    ::close(out[1]);
    std::string output = meanwhile ? meanwhile(pid, out[0]) : std::string();
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(in[0]);
    ::close(in[1]);
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status), output};
}

std::string asLines(const Table& table) {
    std::string text;
    for (const int v : table) text += std::to_string(v) + "\n";
    return text;
}

std::string asText(const Table& table) {
    std::string text;
    for (const int v : table) text += std::to_string(v) + " ";
    return text;
}

struct HostileFile : HighScoreFile, ::testing::WithParamInterface<Hostile> {};

// Reads the pipe up to and including the first newline.
std::string readLine(int fd) {
    std::string line;
    char c = 0;
    while (::read(fd, &c, 1) == 1) {
        line += c;
        if (c == '\n') break;
    }
    return line;
}

// Waits until `child` has `file` open (the save holds it while it waits for the lock), or
// has ended.
void waitUntilOpenIn(pid_t child, const fs::path& file) {
    struct stat table {};
    if (::stat(file.c_str(), &table) != 0) return;
    const fs::path fds = "/proc/" + std::to_string(child) + "/fd";
    for (;;) {
        std::error_code error;
        for (const auto& fd : fs::directory_iterator(fds, error)) {
            struct stat st {};
            if (::stat(fd.path().c_str(), &st) == 0 && st.st_dev == table.st_dev && st.st_ino == table.st_ino) return;
        }
        siginfo_t ended{};
        if (error || ::waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 ||
            ended.si_pid != 0) {
            return;  // gone
        }
        std::this_thread::yield();
    }
}

// The saving process's limit on growing a file.
bool limitFileSize(const Cut& cut) {
    std::signal(SIGXFSZ, cut.kills ? SIG_DFL : SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(cut.at), static_cast<rlim_t>(cut.at)};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

TEST_P(HostileFile, LoadsAndSavesInBoundedTimeAndOverwritesNothingUnread) {
    const Hostile& c = GetParam();
    const fs::path target = c.setUp(dir.path);
    if (target.empty())
        GTEST_SKIP() << "cannot be set up here: other users' files need root, and access lists a file "
                        "system that keeps them";
    auto before = snapshot(dir.path);

    // Another program's hold on the table's lock, as any reader of the file may take it.
    int held = -1;
    if (c.hold != Hold::None) {
        held = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_SH), 0);
    }
    const ChildRun run = inChild(
        [&](int out) {
            // The other program's hold is not the saver's: a copy here would keep it alive.
            if (held >= 0) ::close(held);
            if (c.who == Who::NormalUser && !becomeNormalUser()) return kCannotLimit;
            if (c.who == Who::ReadError) readfault::failReadsOf(target);
            if (c.cut.at >= 0 && !limitFileSize(c.cut)) return kCannotLimit;
            const std::string loaded = asText(loadHighScores(target)) + "\n";
            if (::write(out, loaded.data(), loaded.size()) < 0) return 2;
            // A swap made while the save waits must come before the wait ends, however slow
            // the machine: that save waits half the watchdog.
            const auto wait =
                c.hold == Hold::UntilSwapped ? std::chrono::seconds(kWatchdogSeconds / 2) : kHighScoreLockWait;
            const std::string reason = saveHighScore(c.score, target, wait).reason;
            if (::write(out, reason.data(), reason.size()) < 0) return 2;
            return 0;
        },
        [&](pid_t child, int out) {
            std::string loaded;
            if (c.hold == Hold::UntilSwapped) {
                loaded = readLine(out);  // the load is over: what it opened is closed again
                waitUntilOpenIn(child, target);
                c.swap(dir.path);
                before = snapshot(dir.path);  // what the save finds once it has the lock
                ::close(held);
                held = -1;
            }
            return loaded;
        });
    if (held >= 0) ::close(held);
    if (run.status == kCannotLimit) GTEST_SKIP() << "this process cannot become a normal user";
    ASSERT_NE(run.status, -SIGALRM) << "the load or the save hung";
    if (c.cut.kills && run.status == -SIGXFSZ) {
        EXPECT_NE(c.after, After::InPlace) << "the save was killed where it should have been whole";
    } else {
        ASSERT_EQ(run.status, 0) << "the child failed";
    }
    const std::size_t newline = run.output.find('\n');
    EXPECT_EQ(run.output.substr(0, newline), asText(c.loaded));
    const std::string reason = newline == std::string::npos ? std::string() : run.output.substr(newline + 1);
    if (c.reason) {
        EXPECT_EQ(reason, c.reason);
    }
    if (c.after == After::Unchanged || c.after == After::ReadsAsBefore) {
        EXPECT_FALSE(run.status == 0 && reason.empty()) << "the save said it saved, and the table is the old one";
    } else {
        EXPECT_EQ(reason, "") << "the save said it failed";
    }

    auto after = snapshot(dir.path);
    if (c.after == After::Unchanged) {
        EXPECT_EQ(after, before);
        return;
    }
    const std::string name = c.table;
    ASSERT_TRUE(after.count(name)) << "no table at " << name;
    const Entry table = after[name];
    EXPECT_EQ(table.kind, 'f');
    if (c.after == After::ReadsAsBefore) {
        EXPECT_EQ(loadHighScores(dir.path / name), c.loaded) << "the killed save left [" << table.data << "]";
    } else {
        EXPECT_EQ(table.data, c.saved);
    }
    if (c.after == After::Created) {
        // A first table is its folder's owner's when root saves, the saver's otherwise.
        const Entry folder = entryOf((dir.path / name).parent_path());
        const uid_t saver = c.who == Who::NormalUser ? kNobody : ::geteuid();
        if (saver == 0) {
            EXPECT_EQ(std::pair(table.owner, table.group), std::pair(folder.owner, folder.group));
        } else {
            EXPECT_EQ(table.owner, saver);
        }
    } else {
        const Entry& old = before.at(name);
        EXPECT_EQ(std::pair(table.owner, table.group), std::pair(old.owner, old.group)) << "the table changed hands";
        EXPECT_EQ(table.attributes, old.attributes) << "the access list or attributes were lost";
        if (c.after == After::InPlace || c.after == After::ReadsAsBefore) {
            EXPECT_EQ(table.inode, old.inode) << "not rewritten in place";
            EXPECT_EQ(table.mode, old.mode);
        } else {
            EXPECT_NE(table.inode, old.inode) << "not replaced in one step";
        }
    }
    after.erase(name);
    auto others = before;
    others.erase(name);
    EXPECT_EQ(after, others) << "something beside the table changed";
}

INSTANTIATE_TEST_SUITE_P(HighScores, HostileFile, ::testing::ValuesIn(hostiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A replacement never takes over set-id bits, nor the mode of what a link points at.

struct ModeCase {
    const char* name;
    void (*setUp)(const fs::path& dir);
    unsigned mode;                       // of the replacement, under umask 022
    const char* table = kHighScoreFile;  // where the replacement lies
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

// The saver's own link to a set-uid program: the program is replaced by a plain table.
void linkToSetuidProgram(const fs::path& dir) {
    writeFile(dir / "program", "100\n");
    setMode(dir / "program", 04755);
    fs::create_symlink("program", dir / kHighScoreFile);
}

const ModeCase kModeCases[] = {
    {"FirstFileFollowsTheUmask", [](const fs::path&) {}, 0644},
    {"KeepsReadAndWriteBits", [](const fs::path& d) { tableWithMode(d, 0604, 0700); }, 0604},
    {"DropsSetIdAndSticky", [](const fs::path& d) { tableWithMode(d, 07777, 0700); }, 0666},
    {"DropsExecuteBits", [](const fs::path& d) { tableWithMode(d, 0755, 0700); }, 0644},
    {"LinkToSetuidProgram", linkToSetuidProgram, 0644, "program"},
};

struct ReplacementMode : HighScoreFile, ::testing::WithParamInterface<ModeCase> {};

TEST_P(ReplacementMode, IsAPlainTableFileMode) {
    const ModeCase& c = GetParam();
    c.setUp(dir.path);
    const Entry link = entryOf(file);
    const mode_t mask = ::umask(022);
    saveHighScore(7, file);
    ::umask(mask);
    const Entry table = entryOf(dir.path / c.table);
    EXPECT_EQ(table.kind, 'f');
    EXPECT_EQ(table.mode, c.mode);
    if (link.kind == 'l') {
        EXPECT_EQ(entryOf(file), link) << "the link was not kept";
    }
}

INSTANTIATE_TEST_SUITE_P(HighScores, ReplacementMode, ::testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Temporaries left by a save that was killed are cleared by the next one.

void ageBy(const fs::path& p, int seconds) {
    timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

TEST_F(HighScoreFile, SaveRemovesOnlyItsOwnOldTemporaries) {
    struct Leftover {
        const char* name;
        bool link;
        int age;       // seconds
        bool removed;  // by the next save
    };
    std::vector<Leftover> leftovers = {
        {".highscores.dat.a1B2c3", false, 120, true},  {".highscores.dat.Zz9Yy8", false, 3600, true},
        {".highscores.dat.fresh1", false, 5, false},   {".highscores.dat.link01", true, 120, false},
        {".highscores.dat.abc12", false, 120, false},  {".highscores.dat.abc1234", false, 120, false},
        {".highscores.dat.ab-123", false, 120, false}, {".other.dat.a1B2c3", false, 120, false},
        {"highscores.dat.a1B2c3", false, 120, false},
    };
    if (isRoot()) leftovers.push_back({".highscores.dat.nobody", false, 120, false});
    writeFile(dir.path / "outside", "keep\n");
    for (const Leftover& l : leftovers) {
        const fs::path p = dir.path / l.name;
        if (l.link) {
            fs::create_symlink("outside", p);
        } else {
            writeFile(p, "1\n");
        }
        ageBy(p, l.age);
    }
    if (isRoot()) {
        const fs::path others = dir.path / ".highscores.dat.nobody";
        ASSERT_EQ(::lchown(others.c_str(), kNobody, kNobody), 0);
        ageBy(others, 120);
    }

    saveHighScore(5, file);
    for (const Leftover& l : leftovers) {
        EXPECT_EQ(fs::exists(fs::symlink_status(dir.path / l.name)), !l.removed) << l.name;
    }
    EXPECT_EQ(readFile(dir.path / "outside"), "keep\n");
    EXPECT_EQ(readFile(file), "5\n0\n0\n0\n0\n");
}

// A save killed at any moment leaves the old table or the new one, whole; what it leaves
// beside the file is cleared by a later save once it is old.
TEST_F(HighScoreFile, KilledSavesLeaveAWholeTableAndALaterSaveClearsTheirTemporaries) {
    writeFile(file, "0\n0\n0\n0\n0\n");
    Table kept = kZeros;
    std::mt19937 gen(11);
    for (int round = 1; round <= 60; ++round) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            saveHighScore(round, file);
            std::_Exit(0);
        }
        ::usleep(gen() % 3000);  // a save takes a few milliseconds on a disk
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        Table merged = kept;
        merged.push_back(round);
        std::sort(merged.begin(), merged.end(), std::greater<>());
        merged.resize(5);
        const std::string now = readFile(file);
        ASSERT_TRUE(now == asLines(kept) || now == asLines(merged)) << "round " << round << " left: " << now;
        if (now == asLines(merged)) kept = merged;
    }
    for (const auto& [name, entry] : snapshot(dir.path)) {
        if (name != kHighScoreFile) ageBy(dir.path / name, 120);
    }
    saveHighScore(1000, file);
    EXPECT_EQ(snapshot(dir.path).size(), 1u) << "temporaries of killed saves are still there";
}

// ---- Two games saving at once keep each other's scores.

struct SharedFolder {
    const char* name;
    unsigned mode;  // of the folder the games save in
    Who who;        // who plays both games
};

void PrintTo(const SharedFolder& c, std::ostream* os) { *os << c.name; }

struct TwoGames : HighScoreFile, ::testing::WithParamInterface<SharedFolder> {};

// Two games end at the same moment, round after round; both scores of every round are the best
// so far, so both must be in the table after it. The first round starts with no table at all.
TEST_P(TwoGames, SavingAtOnceKeepBothScores) {
    const SharedFolder& c = GetParam();
    setMode(dir.path, c.mode);
    // Root enters and lists any folder: the players are "nobody", who owns it.
    if (c.who == Who::NormalUser && isRoot()) chownTo(dir.path, kNobody, kNobody);
    constexpr int kRounds = 40;
    std::vector<std::string> lost;
    for (int round = 1; round <= kRounds; ++round) {
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> games;
        for (int game = 0; game < 2; ++game) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::alarm(kWatchdogSeconds);
                char start;
                if (::read(go[0], &start, 1) != 1) std::_Exit(2);
                if (c.who == Who::NormalUser && isRoot() && !becomeNormalUser()) std::_Exit(3);
                saveHighScore(10 * round + game, file);
                std::_Exit(0);
            }
            games.push_back(pid);
        }
        ASSERT_EQ(::write(go[1], "go", 2), 2);
        for (const pid_t pid : games) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a game failed or hung";
        }
        ::close(go[0]);
        ::close(go[1]);
        const Table table = loadHighScores(file);
        if (table[0] != 10 * round + 1 || table[1] != 10 * round)
            lost.push_back("round " + std::to_string(round) + ": " + asText(table));
    }
    EXPECT_EQ(lost, std::vector<std::string>{}) << "scores dropped by a save made at the same time";
    setMode(dir.path, 0700);
    EXPECT_EQ(snapshot(dir.path).size(), 1u);
}

// A folder the players may write and enter but not list (0333) is one a save works in.
INSTANTIATE_TEST_SUITE_P(HighScores, TwoGames,
                         ::testing::Values(SharedFolder{"PlainFolder", 0700, Who::Self},
                                           SharedFolder{"FolderWithoutReadPermission", 0333, Who::NormalUser}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The screen reads the file once per version of it: an edit shows in the next frame, an
// unchanged file is not read again.

struct CacheStep {
    const char* name;
    void (*change)(const fs::path& file);  // between the first load and the second
    Table second;                          // what the second load returns
    bool readAgain;                        // whether it reads the file
};

void PrintTo(const CacheStep& c, std::ostream* os) { *os << c.name; }

void settled(const fs::path& file, const std::string& text, int age) {
    writeFile(file, text);
    ageBy(file, age);
}

// Stamps `file` with the modification time `at`.
void stampAt(const fs::path& file, const timespec& at) {
    const timespec times[2] = {{0, UTIME_OMIT}, at};
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
}

const CacheStep kCacheSteps[] = {
    {"UnchangedFile", [](const fs::path&) {}, {300, 200, 0, 0, 0}, false},
    {"SameSizeEditWithAnOlderStamp",
     [](const fs::path& f) { settled(f, "301\n200\n", 7200); },
     {301, 200, 0, 0, 0},
     true},
    {"SameSizeEditJustNow", [](const fs::path& f) { writeFile(f, "301\n200\n"); }, {301, 200, 0, 0, 0}, true},
    {"ReplacedBySameSizeAndStamp",
     [](const fs::path& f) {
         const fs::path other = f.parent_path() / "other";
         writeFile(other, "999\n100\n");
         struct stat st {};
         ::stat(f.c_str(), &st);
         stampAt(other, st.st_mtim);
         fs::rename(other, f);
     },
     {999, 100, 0, 0, 0},
     true},
    {"Grown", [](const fs::path& f) { std::ofstream(f, std::ios::app) << "400\n"; }, {400, 300, 200, 0, 0}, true},
    {"Removed", [](const fs::path& f) { fs::remove(f); }, kZeros, false},
    {"BecameAFifo",
     [](const fs::path& f) {
         fs::remove(f);
         ::mkfifo(f.c_str(), 0666);
     },
     kZeros, false},
};

struct ScreenReads : HighScoreFile, ::testing::WithParamInterface<CacheStep> {};

TEST_P(ScreenReads, OnlyAChangedFileIsReadAgain) {
    const CacheStep& c = GetParam();
    settled(file, "300\n200\n", 3600);
    EXPECT_EQ(loadHighScores(file), (Table{300, 200, 0, 0, 0}));
    c.change(file);
    readfault::countReadsOf(file);
    EXPECT_EQ(loadHighScores(file), c.second);
    EXPECT_EQ(readfault::readsCounted() > 0, c.readAgain);
    readfault::stop();
}

INSTANTIATE_TEST_SUITE_P(HighScores, ScreenReads, ::testing::ValuesIn(kCacheSteps),
                         [](const auto& info) { return std::string(info.param.name); });

// A file system stamps with a coarse clock: two same-size edits within one tick carry the
// same stamp, and the second must still show.
TEST_F(HighScoreFile, SameSizeEditWithinOneClockTickShows) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    writeFile(file, "300\n200\n");
    stampAt(file, now);
    EXPECT_EQ(loadHighScores(file), (Table{300, 200, 0, 0, 0}));
    writeFile(file, "301\n200\n");
    stampAt(file, now);
    EXPECT_EQ(loadHighScores(file), (Table{301, 200, 0, 0, 0}));
}

TEST_F(HighScoreFile, AFailedReadIsNotKeptForTheNextFrame) {
    settled(file, "300\n200\n", 3600);
    {
        const readfault::Failing failing(file);
        EXPECT_EQ(loadHighScores(file), kZeros);
    }
    EXPECT_EQ(loadHighScores(file), (Table{300, 200, 0, 0, 0}));
    {
        const readfault::Failing failing(file);
        EXPECT_EQ(loadHighScores(file), (Table{300, 200, 0, 0, 0})) << "the unchanged file is served as read";
    }
}

// ---- The reader takes a file in pieces of any size and reads it as a whole.

TEST(HighScoreReader, PiecesReadAsTheWhole) {
    for (const BadInput& c : badInputs()) {
        if (!c.content) continue;
        const std::string& text = *c.content;
        for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}}) {
            HighScoreReader reader;
            for (std::size_t at = 0; at < text.size(); at += piece) {
                if (!feedHighScores(reader, std::string_view(text).substr(at, piece))) break;
            }
            EXPECT_EQ(finishHighScores(reader), c.table) << c.name << " in pieces of " << piece;
        }
    }
}

}  // namespace
