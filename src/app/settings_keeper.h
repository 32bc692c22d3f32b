// Keeps the settings file up to date behind the frames: a change hands the new settings
// over and the write (a new file, a sync, a rename) happens on a thread of its own, the
// latest settings winning when several changes come faster than the disk. Built without
// threads, the same call writes at once.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>

#include "app/settings.h"
#include "store/saver.h"

class SettingsKeeper {
public:
    explicit SettingsKeeper(std::filesystem::path file) : file_(std::move(file)) {}
    ~SettingsKeeper();  // waits for the last write handed over
    SettingsKeeper(const SettingsKeeper&) = delete;
    SettingsKeeper& operator=(const SettingsKeeper&) = delete;

    void keep(const Settings& s);
    void finish();  // returns once every write handed over is done

private:
    const std::filesystem::path file_;
#if QUORIX_SAVER_THREADS
    void work();
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Settings> pending_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread worker_;
#endif
};
