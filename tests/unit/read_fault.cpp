/*
 * Replaces read for the whole test program and steers it by one set of globals. The start
 * functions choose a thread filter, then watch clears the counters, records the file's device and
 * inode, and sets the mode. Later reads check these and fail with EIO, are counted, or go straight
 * to the kernel. Both counters stay readable after stop, until the next start.
 */
#include "read_fault.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <thread>

namespace {

enum class Mode { Off, Fail, Count };

Mode mode = Mode::Off;
dev_t device = 0;
ino_t inode = 0;
long counted = 0;
long bytes = 0;
std::thread::id onlyOn;  // none: any thread

void watch(const std::filesystem::path& file, Mode m) {
    mode = Mode::Off;
    counted = 0;
    bytes = 0;
    struct stat st {};
    // A file that can't be statted leaves the mode Off, so reads pass through uncounted.
    if (::stat(file.c_str(), &st) != 0) return;
    device = st.st_dev;
    inode = st.st_ino;
    mode = m;
}

bool isWatched(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_dev == device && st.st_ino == inode;
}

}  // namespace

namespace readfault {

void failReadsOf(const std::filesystem::path& file) {
    onlyOn = {};
    watch(file, Mode::Fail);
}
void countReadsOf(const std::filesystem::path& file) {
    onlyOn = {};
    watch(file, Mode::Count);
}
void countReadsOnThisThreadOf(const std::filesystem::path& file) {
    onlyOn = std::this_thread::get_id();
    watch(file, Mode::Count);
}
long readsCounted() { return counted; }
long bytesCounted() { return bytes; }
void stop() { mode = Mode::Off; }

}  // namespace readfault

// Takes the place of the C library's read in this program.
extern "C" ssize_t read(int fd, void* buffer, std::size_t count) {
    if (mode != Mode::Off && (onlyOn == std::thread::id() || onlyOn == std::this_thread::get_id()) && isWatched(fd)) {
        if (mode == Mode::Fail) {
            errno = EIO;
            return -1;
        }
        ++counted;
        // The raw system call is needed here, since calling read would re-enter this function.
        const auto n = static_cast<ssize_t>(::syscall(SYS_read, fd, buffer, count));
        if (n > 0) bytes += n;
        return n;
    }
    return ::syscall(SYS_read, fd, buffer, count);
}
