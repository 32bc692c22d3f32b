// Preloaded into the game: a disk whose syncs hang until the test lets them go, as a busy
// or failing disk can. Each sync of a file waits until the file named by
// QUORIX_SLOW_SYNC_GATE exists, and says on stderr when it begins and when it ends, so a
// test can hold a save in the middle for as long as it needs and tell whether it ran.
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

void say(const char* what) {
    char line[64];
    const int n = std::snprintf(line, sizeof line, "slow disk: sync %s\n", what);
    if (n > 0 && ::write(STDERR_FILENO, line, static_cast<std::size_t>(n)) < 0) return;
}

int slowly(long (*sync)(int), int fd) {
    say("begins");
    const char* gate = std::getenv("QUORIX_SLOW_SYNC_GATE");
    while (gate != nullptr && ::access(gate, F_OK) != 0) {
        timespec tick{0, 10 * 1000 * 1000};
        ::nanosleep(&tick, nullptr);
    }
    const int result = static_cast<int>(sync(fd));
    say("ends");
    return result;
}

long plainFsync(int fd) { return ::syscall(SYS_fsync, fd); }
long plainFdatasync(int fd) { return ::syscall(SYS_fdatasync, fd); }

}  // namespace

extern "C" int fsync(int fd) { return slowly(plainFsync, fd); }
extern "C" int fdatasync(int fd) { return slowly(plainFdatasync, fd); }
