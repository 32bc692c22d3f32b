// The program's arguments: where its files live, and a replay to watch or to check.
#pragma once

#include <string>

struct CommandLine {
    bool home = false;   // --home: the platform's per-user data folder is the working folder
    std::string replay;  // --replay FILE: watch this replay in the window
    std::string verify;  // --verify FILE: play it headless and compare its ending
};

inline constexpr const char* kUsage = "usage: quorix [--home] [--replay FILE | --verify FILE]";

// False, with a short reason, for anything but the arguments above (each at most once,
// and not both a replay and a verify); the caller prints kUsage and exits 2.
bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);
