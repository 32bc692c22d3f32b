// The high-score screen's cost per frame with a big table file: a read that parses it (the
// first, or any after the file changed; the saver's worker makes it, not the frame) and the
// reads after it, which find the file unchanged and serve the last read; and the frame itself,
// which only asks the saver. Sizes: a million lines (10 MB) and twenty million
// (200 MB). peak_MB is the whole benchmark program's peak resident memory. Then the frame
// that ends a game: the save made in it, against the score handed to the saver.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "store/highscores.h"
#include "store/saver.h"

namespace {

namespace fs = std::filesystem;

// The table files, written once per run and removed at its end.
class BigFiles {
public:
    ~BigFiles() {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    // A file of `values` nine-digit values in no order, one per line: ten bytes each.
    const fs::path& withValues(long values) {
        auto found = files_.find(values);
        if (found != files_.end()) return found->second;
        const fs::path file = folder() / ("table-" + std::to_string(values));
        std::FILE* out = std::fopen(file.c_str(), "w");
        if (out == nullptr) std::abort();
        for (long i = 0; i < values; ++i) {
            std::fprintf(out, "%09lu\n", (static_cast<unsigned long>(i) * 2654435761UL) % 1000000000UL);
        }
        std::fclose(out);
        return files_.emplace(values, file).first->second;
    }

    // Where they are, a fresh folder of the run's.
    const fs::path& folder() {
        if (dir_.empty()) {
            std::string name = (fs::temp_directory_path() / "quorix-bench-XXXXXX").string();
            if (::mkdtemp(name.data()) == nullptr) std::abort();
            dir_ = name;
        }
        return dir_;
    }

private:
    fs::path dir_;
    std::map<long, fs::path> files_;
};

BigFiles& bigFiles() {
    static BigFiles files;
    return files;
}

// Gives the file a new stamp, a day old or more, as an edit long ago would.
void restamp(const fs::path& file, long n) {
    timespec times[2] = {{0, UTIME_OMIT}, {}};
    ::clock_gettime(CLOCK_REALTIME, &times[1]);
    times[1].tv_sec -= 86400 + n % 86400;
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
}

void peakMemory(benchmark::State& state) {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["file_MB"] = static_cast<double>(state.range(0)) * 10 / 1e6;
}

// The frame that finds the file changed and parses it whole.
void changedFileFrame(benchmark::State& state) {
    const fs::path& file = bigFiles().withValues(state.range(0));
    long n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        restamp(file, ++n);
        state.ResumeTiming();
        benchmark::DoNotOptimize(loadHighScores(file));
    }
    peakMemory(state);
}

// Every frame after it while the file stays as it was.
void unchangedFileFrame(benchmark::State& state) {
    const fs::path& file = bigFiles().withValues(state.range(0));
    restamp(file, 0);
    loadHighScores(file);
    for (auto _ : state) benchmark::DoNotOptimize(loadHighScores(file));
    peakMemory(state);
}

BENCHMARK(changedFileFrame)
    ->Name("high-score screen/file changed")
    ->Arg(1'000'000)
    ->Arg(20'000'000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(unchangedFileFrame)
    ->Name("high-score screen/file unchanged")
    ->Arg(1'000'000)
    ->Arg(20'000'000)
    ->Unit(benchmark::kMicrosecond);

// The screen's frame through the game's saver while the file keeps changing: the worker reads
// it (at most kHighScoreReadLimit of it), the frame only asks and shows the last table read.
void screenFrameThroughTheSaver(benchmark::State& state) {
    const fs::path& file = bigFiles().withValues(state.range(0));
    ScoreSaver saver(file);
    saver.finish();
    long n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        restamp(file, ++n);
        state.ResumeTiming();
        benchmark::DoNotOptimize(saver.table());
    }
    saver.finish();
    peakMemory(state);
}

BENCHMARK(screenFrameThroughTheSaver)
    ->Name("high-score screen/file changed, through the saver")
    ->Arg(20'000'000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// A table of five in a folder of its own on the same disk as the big files.
fs::path smallTable() {
    const fs::path dir = bigFiles().folder() / "small";
    fs::create_directories(dir);
    std::FILE* out = std::fopen((dir / kHighScoreFile).c_str(), "w");
    if (out == nullptr) std::abort();
    std::fputs("900\n800\n700\n600\n500\n", out);
    std::fclose(out);
    return dir / kHighScoreFile;
}

// The frame saves the score itself: the lock, the new file and its two syncs.
void saveInTheFrame(benchmark::State& state) {
    const fs::path file = smallTable();
    int score = 0;
    for (auto _ : state) benchmark::DoNotOptimize(saveHighScore(++score % 1000, file));
}

// The frame hands the score over; the save finishes behind it, waited for untimed.
void handOverInTheFrame(benchmark::State& state) {
    const fs::path file = smallTable();
    ScoreSaver saver(file);
    int score = 0;
    for (auto _ : state) {
        saver.save(++score % 1000);
        state.PauseTiming();
        saver.finish();
        state.ResumeTiming();
    }
}

BENCHMARK(saveInTheFrame)->Name("game-over frame/save in the frame")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(handOverInTheFrame)->Name("game-over frame/score handed over")->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
