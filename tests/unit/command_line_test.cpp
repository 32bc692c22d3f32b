// The program's arguments: the three it knows, and a usage line for anything else.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Parsed {
    bool ok;
    CommandLine line;
};

// Puts a program name in front, as argv[0], and hands the parser writable strings. The name has to
// go in before the pointers are taken, since inserting moves the strings that argv points into. A
// refusal must also leave a message, which is checked here for each refused case.
Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "quorix");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // As in main, a null pointer follows the last argument but is not counted: an empty list gives
    // a count of 1 and an argv of two entries.
    argv.push_back(nullptr);
    Parsed p{};
    std::string error;
    p.ok = parseCommandLine(static_cast<int>(args.size()), argv.data(), p.line, error);
    if (!p.ok) {
        EXPECT_FALSE(error.empty());
    }
    return p;
}

TEST(CommandLine, AcceptsItsArgumentsAndRefusesAnythingElse) {
    const struct {
        std::vector<std::string> args;
        bool ok;
        bool home;
        const char* replay;
        const char* verify;
    } cases[] = {
        {{}, true, false, "", ""},
        {{"--home"}, true, true, "", ""},
        {{"--replay", "a.qrp"}, true, false, "a.qrp", ""},
        {{"--verify", "b.qrp"}, true, false, "", "b.qrp"},
        {{"--home", "--verify", "--home"}, true, true, "", "--home"},  // a file may have any name
        {{"--replay", "a", "--home"}, true, true, "a", ""},
        {{"--replay"}, false, false, "", ""},
        {{"--verify", ""}, false, false, "", ""},
        {{"--replay", "a", "--verify", "b"}, false, false, "", ""},
        {{"--replay", "a", "--replay", "b"}, false, false, "", ""},
        {{"--home", "--home"}, false, false, "", ""},
        {{"-h"}, false, false, "", ""},
        {{"file.qrp"}, false, false, "", ""},
        {{"--home=1"}, false, false, "", ""},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        const Parsed p = parse(c.args);
        ASSERT_EQ(p.ok, c.ok);
        // After a refusal only the result and the message are checked; whatever was read into the
        // line before the error is not compared.
        if (!c.ok) continue;
        EXPECT_EQ(p.line.home, c.home);
        EXPECT_EQ(p.line.replay, c.replay);
        EXPECT_EQ(p.line.verify, c.verify);
    }
}

}  // namespace
