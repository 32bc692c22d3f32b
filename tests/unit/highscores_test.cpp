// The high-score file: lenient reading of bad files, saves that cannot be made, round trips
// through the working directory, and the one-step replace of the old file.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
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
#include <vector>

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

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Everything under `root`: each entry's relative path with its kind and, for files, content.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(e.path(), root).string();
        entries[name] = e.is_directory() ? "<dir>" : "file:" + readFile(e.path());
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

// ---- Files of several megabytes: made only by the test that reads them.

struct LargeInput {
    const char* name;
    std::string (*make)();
    std::size_t count;  // entries the reader returns, largest first
    Table best;         // the first five of them
    std::string saved;  // the file after saving 150
};

void PrintTo(const LargeInput& c, std::ostream* os) { *os << c.name; }

std::string hugeNumber() { return std::string(5 << 20, '9'); }

// The values 0 to 999999, one per line: about 6.9 MB.
std::string millionValues() {
    std::string text;
    for (int i = 0; i < 1'000'000; ++i) text += std::to_string(i) + "\n";
    return text;
}

struct LargeInputFile : HighScoreFile, ::testing::WithParamInterface<LargeInput> {};

TEST_P(LargeInputFile, ReadsEveryValueAndTheNextSaveKeepsFive) {
    const LargeInput& c = GetParam();
    writeFile(file, c.make());
    const Table table = loadHighScores(file);
    ASSERT_EQ(table.size(), c.count);
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end(), std::greater<>()));
    EXPECT_EQ(Table(table.begin(), table.begin() + 5), c.best);

    saveHighScore(150, file);
    EXPECT_EQ(readFile(file), c.saved);
    EXPECT_EQ(snapshot(dir.path).size(), 1u) << "a temporary was left beside the file";
}

INSTANTIATE_TEST_SUITE_P(HighScores, LargeInputFile,
                         ::testing::Values(LargeInput{"HugeSingleNumber", hugeNumber, 5, kZeros, "150\n0\n0\n0\n0\n"},
                                           LargeInput{"MillionValues",
                                                      millionValues,
                                                      1'000'000,
                                                      {999999, 999998, 999997, 999996, 999995},
                                                      "999999\n999998\n999997\n999996\n999995\n"}),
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
    ::testing::Values(FailedSave{"FileIsADirectory", fileIsADirectory, Limit::None, kZeros},
                      FailedSave{"ParentIsARegularFile", parentIsARegularFile, Limit::None, kZeros},
                      FailedSave{
                          "FolderNotWritable", storedTableInReadOnlyFolder, Limit::NoWriteAccess, {300, 200, 0, 0, 0}},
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

}  // namespace
