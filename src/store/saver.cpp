#include "store/saver.h"

#include <cstdio>
#include <system_error>
#include <utility>

ScoreSaver::ScoreSaver(std::filesystem::path file, Runs runs, Save save)
    : file_(std::move(file)),
      runs_(QUORIX_SAVER_THREADS ? runs : Runs::Inline),
      save_(save ? std::move(save)
                 : [](int score, const std::filesystem::path& f) { return saveHighScore(score, f); }) {}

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
    // Read on this thread, before the save can change the file, so the new score is counted
    // once: in the merged table until the save is done, in the file after.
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
        if (runs_ == Runs::Behind && !worker_.joinable()) worker_ = std::thread([this] { work(); });
#endif
    }
    if (runs_ == Runs::Inline) {
        finished(handed, save_(score, handed.file));
    } else {
        changed_.notify_all();
    }
}

void ScoreSaver::finished(const Handed& handed, const SaveResult& result) {
    if (!result.saved) {
        const std::u8string name = handed.file.u8string();  // Windows' paths are wide
        std::fprintf(stderr, "Score %d not saved to %s: %s\n", handed.score,
                     reinterpret_cast<const char*>(name.c_str()), result.reason.c_str());
    }
    {
        const std::lock_guard lock(mutex_);
        if (handed.number == handed_) lastFailed_ = !result.saved;
        if (--unfinished_ == 0) merged_.clear();
    }
    changed_.notify_all();
}

#if QUORIX_SAVER_THREADS
void ScoreSaver::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, with nothing left to save
        const Handed handed = queue_.front();
        queue_.pop_front();
        lock.unlock();
        finished(handed, save_(handed.score, handed.file));
        lock.lock();
    }
}
#endif

void ScoreSaver::finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return unfinished_ == 0; });
}

std::vector<int> ScoreSaver::table() {
    {
        const std::lock_guard lock(mutex_);
        if (unfinished_ > 0) return merged_;
    }
    return loadHighScores(file_);
}

bool ScoreSaver::lastSaveFailed() {
    const std::lock_guard lock(mutex_);
    return lastFailed_;
}
