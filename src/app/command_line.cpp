/*
 * Reads the arguments once, left to right, into a freshly reset CommandLine and stops at the first
 * one it can't accept, with the reason in error.
 */
#include "app/command_line.h"

#include <string_view>

bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error) {
    out = {};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--home") {
            if (out.home) return error = "--home given twice", false;
            out.home = true;
            continue;
        }
        if (arg == "--replay" || arg == "--verify") {
            if (!out.replay.empty() || !out.verify.empty()) return error = "one replay at a time", false;
            // The bounds test must come first, since argv[argc] is null. An empty name is refused
            // because an empty string in out means the option was not given.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return error = std::string(arg) + " needs a file", false;
            (arg == "--replay" ? out.replay : out.verify) = argv[++i];
            continue;
        }
        error = "unknown argument " + std::string(arg);
        return false;
    }
    return true;
}
