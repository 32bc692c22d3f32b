// Preloaded into the game: every read of a file named highscores.dat fails with EIO, as a
// failing disk would; every other read goes straight to the system call.
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

bool isTableFile(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = '\0';
    const char* slash = std::strrchr(target, '/');
    return std::strcmp(slash != nullptr ? slash + 1 : target, "highscores.dat") == 0;
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, std::size_t count) {
    if (isTableFile(fd)) {
        errno = EIO;
        return -1;
    }
    return ::syscall(SYS_read, fd, buffer, count);
}
