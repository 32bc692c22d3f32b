/*
 * Picks the per-user folder, creates it if needed and makes it the process's working directory,
 * through the one body of enter compiled for the platform. Each step that fails puts a line in
 * error and returns false; changing directory comes last, so a failure leaves the working
 * directory as it was.
 */
#include "app/data_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
// after windows.h, which they need
#include <knownfolders.h>
#include <shlobj.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A path for a message: UTF-8 on every system, so a Windows message box shows it right.
std::string shown(const std::filesystem::path& p) {
    // u8string gives char8_t characters, so the bytes are copied unchanged into a plain string.
    const std::u8string s = p.u8string();
    return {reinterpret_cast<const char*>(s.data()), s.size()};
}

std::string failed(const std::filesystem::path& folder, const std::string& why) {
    return "Data folder failed: " + shown(folder) + ": " + why;
}

#ifdef _WIN32

bool enter(std::string& error) {
    PWSTR roaming = nullptr;
    const HRESULT found = SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &roaming);
    if (FAILED(found)) {
        // The shell wants this buffer freed even when the call fails; freeing null does nothing.
        CoTaskMemFree(roaming);
        error = "Data folder failed: no application-data folder: " +
                std::system_category().message(static_cast<int>(found));
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(roaming) / L"Quorix";
    CoTaskMemFree(roaming);
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        error = failed(folder, std::system_category().message(static_cast<int>(GetLastError())));
        return false;
    }
    // A plain file of the same name also gives ERROR_ALREADY_EXISTS, so the attributes tell the
    // two apart.
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = failed(folder, "not a folder");
        return false;
    }
    if (!SetCurrentDirectoryW(folder.c_str())) {
        error = failed(folder, std::system_category().message(static_cast<int>(GetLastError())));
        return false;
    }
    return true;
}

#else

bool enter(std::string& error) {
    const std::filesystem::path folder = posixHomeFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (folder.empty()) {
        error = "Data folder failed: neither XDG_DATA_HOME nor HOME names a folder";
        return false;
    }
    // The parents are the desktop's to own: made only where missing, with the umask's modes.
    std::error_code ec;
    // ec is not read: if a parent is still missing, the mkdir below fails and reports it.
    std::filesystem::create_directories(folder.parent_path(), ec);
    // A folder that is there already keeps its mode: the player may have chosen it.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = failed(folder, std::strerror(errno));
        return false;
    }
    // EEXIST also covers a plain file of that name; chdir then fails and gives the reason.
    if (::chdir(folder.c_str()) != 0) {
        error = failed(folder, std::strerror(errno));
        return false;
    }
    return true;
}

#endif

}  // namespace

std::filesystem::path posixHomeFolder(const char* xdgDataHome, const char* home) {
    // With XDG_DATA_HOME "data" and HOME "/home/u", the first test fails on 'd' and the result is
    // /home/u/.local/share/quorix. An empty value fails too, its first character being the
    // terminator.
    if (xdgDataHome && xdgDataHome[0] == '/') return std::filesystem::path(xdgDataHome) / "quorix";
    if (home && home[0] == '/') return std::filesystem::path(home) / ".local/share/quorix";
    return {};
}

bool enterHomeFolder(std::string& error) { return enter(error); }
