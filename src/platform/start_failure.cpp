#include "platform/start_failure.h"

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
// Whether stderr reaches a console, a file or a pipe: a prompt the game was started
// from, or whatever a launcher redirected it to, shows the line already.
bool stderrIsSeen() {
    const int fd = _fileno(stderr);
    if (fd < 0) return false;
    const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    return h != INVALID_HANDLE_VALUE && h != nullptr && h != reinterpret_cast<HANDLE>(-2) &&
           GetFileType(h) != FILE_TYPE_UNKNOWN;
}

std::wstring wide(std::string_view utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}
#endif

}  // namespace

void reportStartFailure(std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
#ifdef _WIN32
    if (!stderrIsSeen()) MessageBoxW(nullptr, wide(line).c_str(), L"Quorix", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
#endif
}
