// A GUI program starts without a console, so its one-line failure reports (SDL's start-up
// errors) would go nowhere. Before main runs: output already sent to a file or a pipe
// stays there; otherwise, started from a Command Prompt or PowerShell, the lines go to
// that console. Double-clicked, there is no console and nothing is shown.
#include <windows.h>

#include <cstdio>

namespace {

bool isRedirected(DWORD which) {
    const HANDLE h = GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

struct ParentConsole {
    ParentConsole() {
        const bool out = isRedirected(STD_OUTPUT_HANDLE), err = isRedirected(STD_ERROR_HANDLE);
        if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
        if (!out) std::freopen("CONOUT$", "w", stdout);
        if (!err) std::freopen("CONOUT$", "w", stderr);
        std::setvbuf(stderr, nullptr, _IONBF, 0);
    }
};

const ParentConsole parentConsole;

}  // namespace
