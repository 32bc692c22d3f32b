#include "store/saver.h"

#include <cstdio>
#include <system_error>
#include <utility>

ScoreSaver::ScoreSaver(std::filesystem::path file, Runs runs, Save save)
    : file_(std::move(file)),
      runs_(QUORIX_SAVER_THREADS ? runs : Runs::Inline),
      save_(save ? std::move(save) : [](int score, const std::filesystem::path& f) { return saveHighScore(score, f); }),
      read_(kHighScoresSaved, 0) {
#if QUORIX_SAVER_THREADS
    // The first read starts at once, so the screen has the table before anyone asks.
    if (runs_ == Runs::Behind) {
        const std::lock_guard lock(mutex_);
        wanted_ = true;
        startWorker();
    }
#endif
}

ScoreSaver::~ScoreSaver() {
    finish();
#if QUORIX_SAVER_THREADS
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
#endif
}

void ScoreSaver::save(int score) {
    // Merged into the table last read, before the save can change the file, so the new score
    // is counted once: in the merged table until the save is done, in the file after. The
    // first read starts with the saver; a game cannot end before it is done, but a save
    // handed over at once waits for it.
#if QUORIX_SAVER_THREADS
    if (runs_ == Runs::Behind) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return haveRead_; });
    }
#endif
    std::vector<int> merged = mergeScore(table(), score);

    // The file the game means now, whatever the working directory is when the save runs.
    std::error_code error;
    std::filesystem::path file = std::filesystem::absolute(file_, error);
    Handed handed{score, 0, error ? file_ : std::move(file)};
    {
        const std::lock_guard lock(mutex_);
        handed.number = ++handed_;
        ++unfinished_;
        merged_ = std::move(merged);
        lastFailed_ = false;
        if (runs_ == Runs::Behind) queue_.push_back(handed);
#if QUORIX_SAVER_THREADS
        if (runs_ == Runs::Behind) startWorker();
#endif
    }
    if (runs_ == Runs::Inline) {
        finished(handed, save_(score, handed.file), {});
    } else {
        changed_.notify_all();
    }
}

void ScoreSaver::finished(const Handed& handed, const SaveResult& result, std::vector<int> read) {
    if (!result.saved) {
        const std::u8string name = handed.file.u8string();  // Windows' paths are wide
        std::fprintf(stderr, "Score %d not saved to %s: %s\n", handed.score,
                     reinterpret_cast<const char*>(name.c_str()), result.reason.c_str());
    }
    {
        const std::lock_guard lock(mutex_);
        if (handed.number == handed_) lastFailed_ = !result.saved;
        if (!read.empty()) {
            read_ = std::move(read);  // the file as the save left it
#if QUORIX_SAVER_THREADS
            haveRead_ = true;
#endif
        }
        if (--unfinished_ == 0) merged_.clear();
    }
    changed_.notify_all();
}

#if QUORIX_SAVER_THREADS
void ScoreSaver::startWorker() {
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    changed_.notify_all();
}

void ScoreSaver::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty() || wanted_; });
        if (!queue_.empty()) {
            const Handed handed = queue_.front();
            queue_.pop_front();
            lock.unlock();
            const SaveResult result = save_(handed.score, handed.file);
            finished(handed, result, loadHighScores(file_));
            lock.lock();
        } else if (wanted_) {
            wanted_ = false;
            reading_ = true;
            lock.unlock();
            std::vector<int> read = loadHighScores(file_);
            lock.lock();
            read_ = std::move(read);
            haveRead_ = true;
            reading_ = false;
            changed_.notify_all();
        } else {
            return;  // stopping, with nothing left to save
        }
    }
}
#endif

void ScoreSaver::finish() {
    std::unique_lock lock(mutex_);
#if QUORIX_SAVER_THREADS
    changed_.wait(lock, [this] { return unfinished_ == 0 && !wanted_ && !reading_; });
#else
    changed_.wait(lock, [this] { return unfinished_ == 0; });
#endif
}

std::vector<int> ScoreSaver::table() {
    const std::lock_guard lock(mutex_);
    if (unfinished_ > 0) return merged_;
#if QUORIX_SAVER_THREADS
    if (runs_ == Runs::Behind) {
        wanted_ = true;
        startWorker();
        return read_;
    }
#endif
    return loadHighScores(file_);
}

bool ScoreSaver::lastSaveFailed() {
    const std::lock_guard lock(mutex_);
    return lastFailed_;
}
