// One game's save for the store test: waits for the named event, then saves the score.
//   quorix_store_saver FILE SCORE EVENT
// Exit status 0 when the score was saved, 1 when the save was skipped, 2 on bad arguments.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

#include "store/highscores.h"

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc != 4) return 2;
    const HANDLE go = OpenEventW(SYNCHRONIZE, FALSE, argv[3]);
    if (go == nullptr || WaitForSingleObject(go, 10000) != WAIT_OBJECT_0) return 2;
    const SaveResult result = saveHighScore(std::stoi(argv[2]), argv[1]);
    if (!result.saved) std::fprintf(stderr, "not saved: %s\n", result.reason.c_str());
    return result.saved ? 0 : 1;
}
