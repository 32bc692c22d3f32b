// Saving and reading off the frame: the game hands a finished score over and carries on
// drawing; the write (a lock wait, the new file, two syncs) finishes behind it, on a thread of
// its own, and so does every read of the table the screen asks for, so a file on a slow disk
// or of any size never holds a frame. Built without threads (the web build without pthreads),
// the same calls save and read inline.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <vector>

#include "store/highscores.h"

#if defined(QUORIX_SAVE_INLINE) || (defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__))
#define QUORIX_SAVER_THREADS 0
#else
#define QUORIX_SAVER_THREADS 1
#include <thread>
#endif

class ScoreSaver {
public:
    enum class Runs : std::uint8_t { Behind, Inline };
    static constexpr Runs kBuilt = QUORIX_SAVER_THREADS ? Runs::Behind : Runs::Inline;

    // What saving one score does: saveHighScore, unless a test slows it.
    using Save = std::function<SaveResult(int score, const std::filesystem::path& file)>;

    explicit ScoreSaver(std::filesystem::path file, Runs runs = kBuilt, Save save = {});
    ~ScoreSaver();  // waits for every save handed over, so quitting loses no score
    ScoreSaver(const ScoreSaver&) = delete;
    ScoreSaver& operator=(const ScoreSaver&) = delete;

    // Hands a finished score over and returns without waiting for the disk (when Behind).
    void save(int score);

    // Waits until every save handed over, and the read last asked for, has finished.
    void finish();

    // The table for the screen: while a save runs, the table last read with the new score
    // merged in, at once; otherwise the table last read from the file, and a read of it is
    // asked for, which the worker makes (reading the file again only when it changed) within
    // a frame or two. A save that failed leaves the file's table on screen, never a score that
    // is not on disk.
    std::vector<int> table();

    // Whether the last score handed over has been found impossible to store. A failed save
    // also says so in one line on stderr.
    bool lastSaveFailed();

private:
    struct Handed {
        int score;
        std::uint64_t number;
        std::filesystem::path file;  // made absolute when handed over
    };
    void finished(const Handed& handed, const SaveResult& result, std::vector<int> read);
#if QUORIX_SAVER_THREADS
    void work();
#endif

    const std::filesystem::path file_;
    const Runs runs_;
    const Save save_;  // never empty
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Handed> queue_;
    std::uint64_t handed_ = 0;    // scores handed over so far
    std::size_t unfinished_ = 0;  // of those, the saves not finished
    std::vector<int> merged_;     // shown while unfinished_ > 0
    std::vector<int> read_;       // the table last read from the file, shown otherwise
    bool lastFailed_ = false;
#if QUORIX_SAVER_THREADS
    void startWorker();      // with mutex_ held
    bool wanted_ = false;    // the screen asked for a read the worker has not begun
    bool reading_ = false;   // the worker is reading
    bool haveRead_ = false;  // read_ holds the file's table, not the zeros it starts as
    bool stopping_ = false;  // the worker ends once its queue is empty
    std::thread worker_;     // started by the first save or read
#endif
};
