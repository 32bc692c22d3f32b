/*
 * Saves settings from a worker thread that sleeps on a condition variable until keep leaves
 * something in a one-place slot. The mutex guards the slot and both flags but is released during
 * the disk write, so keep does not wait for it. In the build without threads keep saves directly
 * and finish has nothing to wait for.
 */
#include "app/settings_keeper.h"

#include <cstdio>
#include <utility>

#if QUORIX_SAVER_THREADS

SettingsKeeper::~SettingsKeeper() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void SettingsKeeper::keep(const Settings& s) {
    {
        const std::lock_guard lock(mutex_);
        pending_ = s;
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    changed_.notify_all();
}

void SettingsKeeper::finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_ && !writing_; });
}

void SettingsKeeper::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return pending_ || stopping_; });
        if (!pending_) return;  // stopping, with nothing left to write
        const Settings s = *std::exchange(pending_, std::nullopt);
        // Set before the lock is released; otherwise finish could find the slot empty and return
        // mid-write.
        writing_ = true;
        lock.unlock();
        saveSettings(file_, s, stderr);
        lock.lock();
        writing_ = false;
        changed_.notify_all();
    }
}

#else

SettingsKeeper::~SettingsKeeper() = default;
void SettingsKeeper::keep(const Settings& s) { saveSettings(file_, s, stderr); }
void SettingsKeeper::finish() {}

#endif
