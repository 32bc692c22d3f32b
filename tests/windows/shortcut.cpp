// A Start-menu shortcut read and started as the Windows shell does, for the installer's test.
//   quorix_shortcut show LINK.lnk    prints the shortcut's target, arguments, folder and icon
//   quorix_shortcut start LINK.lnk   starts its target with its arguments in its folder, with
//                                    no console and no standard handles, as a double-click
//                                    does; reads any message box the program shows (its title
//                                    and text are printed) and answers it with OK; prints the
//                                    program's exit status once it ends.
// A GUI program itself, so the program it starts finds no console to attach to.
#include <windows.h>
// after windows.h, which they need
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>

namespace {

void print(const char* key, const std::wstring& value) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, value.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(n > 0 ? n : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, value.c_str(), -1, utf8.data(), n, nullptr, nullptr);
    std::printf("%s: %s\n", key, utf8.c_str());
    std::fflush(stdout);
}

struct Link {
    std::wstring target, arguments, folder, icon;
    int iconIndex = 0;
};

bool readLink(const wchar_t* file, Link& link) {
    IShellLinkW* shell = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&shell)))) {
        return false;
    }
    IPersistFile* persist = nullptr;
    bool ok = SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) &&
              SUCCEEDED(persist->Load(file, STGM_READ));
    wchar_t buffer[MAX_PATH * 4];
    if (ok && SUCCEEDED(shell->GetPath(buffer, MAX_PATH * 4, nullptr, SLGP_RAWPATH))) link.target = buffer;
    if (ok && SUCCEEDED(shell->GetArguments(buffer, MAX_PATH * 4))) link.arguments = buffer;
    if (ok && SUCCEEDED(shell->GetWorkingDirectory(buffer, MAX_PATH * 4))) link.folder = buffer;
    if (ok && SUCCEEDED(shell->GetIconLocation(buffer, MAX_PATH * 4, &link.iconIndex))) link.icon = buffer;
    if (persist) persist->Release();
    shell->Release();
    return ok;
}

struct Box {
    DWORD process = 0;
    HWND window = nullptr;
};

// A message box is a dialog of class #32770 owned by the program; its text is the static
// control that has any.
BOOL CALLBACK findBox(HWND window, LPARAM param) {
    auto& box = *reinterpret_cast<Box*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t cls[64] = L"";
    GetClassNameW(window, cls, 64);
    if (owner == box.process && IsWindowVisible(window) && std::wstring(cls) == L"#32770") {
        box.window = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK findText(HWND child, LPARAM param) {
    auto& text = *reinterpret_cast<std::wstring*>(param);
    wchar_t cls[64] = L"";
    GetClassNameW(child, cls, 64);
    wchar_t buffer[1024] = L"";
    if (_wcsicmp(cls, L"Static") == 0 && GetWindowTextW(child, buffer, 1024) > 0) {
        text = buffer;
        return FALSE;
    }
    return TRUE;
}

int start(const Link& link) {
    std::wstring command = L"\"" + link.target + L"\" " + link.arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;  // and all three null: nowhere to write
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(link.target.c_str(), command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                        link.folder.empty() ? nullptr : link.folder.c_str(), &startup, &started)) {
        std::printf("error: cannot start the target (%lu)\n", GetLastError());
        return 1;
    }
    CloseHandle(started.hThread);
    bool answered = false;
    // Looks for a box until the program ends: a program that shows none simply ends.
    while (WaitForSingleObject(started.hProcess, 50) == WAIT_TIMEOUT) {
        if (answered) continue;
        Box box{started.dwProcessId, nullptr};
        EnumWindows(findBox, reinterpret_cast<LPARAM>(&box));
        if (!box.window) continue;
        wchar_t title[256] = L"";
        GetWindowTextW(box.window, title, 256);
        std::wstring text;
        EnumChildWindows(box.window, findText, reinterpret_cast<LPARAM>(&text));
        print("box-title", title);
        print("box-text", text);
        PostMessageW(box.window, WM_COMMAND, IDOK, 0);
        answered = true;
    }
    DWORD status = 0;
    GetExitCodeProcess(started.hProcess, &status);
    CloseHandle(started.hProcess);
    std::printf("status: %lu\n", status);
    return 0;
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc != 3 || (std::wstring(argv[1]) != L"show" && std::wstring(argv[1]) != L"start")) {
        std::fprintf(stderr, "usage: quorix_shortcut show|start LINK.lnk\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Link link;
    if (!readLink(argv[2], link)) {
        std::printf("error: cannot read the shortcut\n");
        return 1;
    }
    if (std::wstring(argv[1]) == L"start") return start(link);
    print("target", link.target);
    print("arguments", link.arguments);
    print("folder", link.folder);
    print("icon", link.icon + L"," + std::to_wstring(link.iconIndex));
    return 0;
}
