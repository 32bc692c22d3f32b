#include "store/highscores.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <locale>
#include <string>

namespace {

constexpr std::size_t kTableSize = 5;

// Largest first; equal values stay separate entries.
void sortDescending(std::vector<int>& table) { std::sort(table.begin(), table.end(), std::greater<>()); }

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

// The replacement keeps the old file's permissions; a first file gets what a plain
// create would give it, not the owner-only mode of a temporary.
mode_t replacementMode(const std::filesystem::path& file) {
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Fills the temporary and gets it onto the disk before it may take the old file's place.
bool fillTemporary(int fd, const std::string& text, mode_t mode) {
    return ::fchmod(fd, mode) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
}

// Makes the rename itself durable. Best effort: the new table is complete either way.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Puts `text` in place of `file` in one step, so a crash, a full disk or a folder we may
// not write leaves the old file whole, and a failure leaves no temporary behind. The
// temporary is created exclusively: nothing planted under its name is followed.
void replaceFile(const std::filesystem::path& file, const std::string& text) {
    const std::filesystem::path folder = file.parent_path();
    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return;
    bool written = fillTemporary(fd, text, replacementMode(file));
    written = ::close(fd) == 0 && written;
    if (written && ::rename(temporary.c_str(), file.c_str()) == 0) {
        syncFolder(folder);
        return;
    }
    ::unlink(temporary.c_str());
}

}  // namespace

std::vector<int> readHighScores(std::istream& in) {
    in.imbue(std::locale::classic());  // no digit grouping, whatever the global locale
    std::vector<int> table;
    for (int value; in >> value;) table.push_back(value);
    if (table.size() < kTableSize) table.resize(kTableSize, 0);
    sortDescending(table);
    return table;
}

std::vector<int> loadHighScores(const std::filesystem::path& file) {
    std::ifstream in(file);  // a file that does not open reads as empty
    return readHighScores(in);
}

std::vector<int> loadHighScores() { return loadHighScores(kHighScoreFile); }

void saveHighScore(int score, const std::filesystem::path& file) {
    std::vector<int> table = loadHighScores(file);
    table.push_back(score);
    sortDescending(table);
    if (table.size() > kTableSize) table.resize(kTableSize);
    replaceFile(file, formatTable(table));
}

void saveHighScore(int score) { saveHighScore(score, kHighScoreFile); }
