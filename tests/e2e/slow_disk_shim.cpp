// Preloaded into the game: a disk that takes QUORIX_SLOW_SYNC_MS (default 4000) to sync a
// file, as a busy or failing disk can. Each sync says on stderr when it begins and when it
// ends, so a test can tell whether a save was still running.
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

void say(const char* what) {
    char line[64];
    const int n = std::snprintf(line, sizeof line, "slow disk: sync %s\n", what);
    if (n > 0 && ::write(STDERR_FILENO, line, static_cast<std::size_t>(n)) < 0) return;
}

int slowly(long (*sync)(int), int fd) {
    say("begins");
    const char* ms = std::getenv("QUORIX_SLOW_SYNC_MS");
    const long wait = ms != nullptr ? std::strtol(ms, nullptr, 10) : 4000;
    timespec left{wait / 1000, (wait % 1000) * 1000000};
    while (::nanosleep(&left, &left) != 0) {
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
