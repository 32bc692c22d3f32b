// Reads of one chosen file, watched or made to fail, for tests of code that reads it with
// read(2). The test binary's own read stands in for the C library's; every other read goes
// straight to the system call.
#pragma once

#include <filesystem>

namespace readfault {

// From now on every read of `file` (as it is now: its device and inode) fails with EIO.
void failReadsOf(const std::filesystem::path& file);

// From now on reads of `file` are counted instead.
void countReadsOf(const std::filesystem::path& file);

// The same, counting only the reads made on the calling thread.
void countReadsOnThisThreadOf(const std::filesystem::path& file);

// Reads of the watched file since countReadsOf, and the bytes they returned.
long readsCounted();
long bytesCounted();

// Back to plain reads.
void stop();

// Sets itself up at construction, stops when it goes out of scope.
struct Failing {
    explicit Failing(const std::filesystem::path& file) { failReadsOf(file); }
    ~Failing() { stop(); }
    Failing(const Failing&) = delete;
    Failing& operator=(const Failing&) = delete;
};

}  // namespace readfault
