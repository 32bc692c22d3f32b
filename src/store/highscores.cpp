// The table's rules: reading its text, merging a score, writing its text, and what the screen
// is shown. What the system does with the file lives in store/file.h's halves.
#include "store/highscores.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <istream>
#include <mutex>
#include <string>

#include "store/file.h"

namespace {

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
    if (table.size() < kHighScoresSaved) table.resize(kHighScoresSaved, 0);
    sortDescending(table);
    return table;
}

std::vector<int> readHighScores(std::string_view bytes, bool cut) {
    HighScoreReader reader;
    feedHighScores(reader, bytes);
    // Cut in the middle of a value: its digits so far are not the value.
    if (cut && reader.at == HighScoreReader::At::Digits) reader.at = HighScoreReader::At::Stopped;
    return finishHighScores(reader);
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

// ---- The screen's reading

std::vector<int> zeros() { return std::vector<int>(kHighScoresSaved, 0); }

// The last table the screen read, served again while the file's stamp stays the same.
// Loads run on the saver's worker and on whichever thread a test calls from: the mutex keeps
// them from reading one another's half-made entry.
struct Cache {
    std::mutex mutex;
    std::filesystem::path::string_type path;  // wide on Windows
    store::Stamp stamp;
    std::vector<int> table;
    bool trusted = false;
};

std::int64_t nowNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

// File systems stamp with a coarse clock (FAT to two seconds), so a same-size edit within one
// tick of a read looks unchanged; a file stamped that recently is read again every time.
bool settledBefore(std::int64_t modifiedNs, std::int64_t readStartNs) {
    return modifiedNs + 2'000'000'000 < readStartNs;
}

Cache& screenCache() {
    static Cache cache;
    return cache;
}

}  // namespace

std::vector<int> loadHighScores(const std::filesystem::path& file) {
    Cache& cache = screenCache();
    const std::lock_guard lock(cache.mutex);
    store::Stamp now;
    if (cache.trusted && cache.path == file.native() && store::stampFile(file, now) && now == cache.stamp) {
        return cache.table;
    }
    const std::int64_t readStart = nowNs();
    const store::Contents read = store::readFile(file, kHighScoreReadLimit);
    cache.trusted = false;
    if (read.found != store::Found::File) return zeros();
    std::vector<int> table = readHighScores(read.bytes, read.cut);
    cache.path = file.native();
    cache.stamp = read.stamp;
    cache.table = table;
    cache.trusted = settledBefore(read.stamp.modifiedNs, readStart);
    return table;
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

}  // namespace

std::vector<int> mergeScore(std::vector<int> table, int score) {
    table.push_back(score);
    sortDescending(table);
    table.resize(kHighScoresSaved);  // pads a short table with zeros
    return table;
}

SaveResult saveHighScore(int score, const std::filesystem::path& file, std::chrono::milliseconds lockWait) {
    // Made again (a few times at most) when a save without the lock finds that another one
    // replaced the table since it read it, so neither score is lost.
    store::Written written;
    for (int attempt = 0; attempt < 4; ++attempt) {
        store::Update update(file, kHighScoreReadLimit, lockWait);
        if (!update.opened().ok) return {false, update.opened().reason};
        const store::Contents& found = update.contents();
        // A missing table is five zeros, as the screen shows it, before the score is merged in.
        const std::vector<int> table =
            found.found == store::Found::File ? readHighScores(found.bytes, found.cut) : zeros();
        written = update.put(formatTable(mergeScore(table, score)));
        if (written.ok || written.reason != store::kChangedSinceRead) break;
    }
    return {written.ok, written.reason};
}

SaveResult saveHighScore(int score) { return saveHighScore(score, kHighScoreFile); }
