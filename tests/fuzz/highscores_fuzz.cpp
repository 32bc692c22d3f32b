// Feeds arbitrary bytes to the high-score reader, whole, through a stream and one byte at a
// time, and checks each against the standard library's formatted int extraction and against
// a plain reading of the same bytes: whitespace, an optional sign, decimal digits in 32-bit
// range, repeated until the first token that is not that. The reader keeps the best values.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "store/highscores.h"

namespace {

bool isSpace(char c) { return std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads one value at `at`, moving past it; false when no value starts there.
bool readValue(std::string_view text, std::size_t& at, int& value) {
    while (at < text.size() && isSpace(text[at])) ++at;
    std::size_t i = at;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (i == text.size() || !isDigit(text[i])) return false;
    long long magnitude = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), 1LL << 40);  // past any int
    }
    const long long v = negative ? -magnitude : magnitude;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    value = static_cast<int>(v);
    at = i;
    return true;
}

// Pads to five, sorts largest first and keeps the best that the reader keeps.
std::vector<int> tableOf(std::vector<int> values) {
    if (values.size() < 5) values.resize(5, 0);
    std::sort(values.begin(), values.end(), std::greater<>());
    if (values.size() > kHighScoresKept) values.resize(kHighScoresKept);
    return values;
}

std::vector<int> plainRead(std::string_view text) {
    std::vector<int> values;
    std::size_t at = 0;
    for (int v; readValue(text, at, v);) values.push_back(v);
    return tableOf(values);
}

std::vector<int> extractionRead(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    std::vector<int> values;
    for (int v; in >> v;) values.push_back(v);
    return tableOf(values);
}

std::vector<int> byteByByte(std::string_view text) {
    HighScoreReader reader;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!feedHighScores(reader, text.substr(i, 1))) break;
    }
    return finishHighScores(reader);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<int> expected = extractionRead(bytes);
    if (plainRead(bytes) != expected) std::abort();
    std::istringstream in(bytes);
    if (readHighScores(in) != expected) std::abort();
    if (byteByByte(bytes) != expected) std::abort();
    return 0;
}
