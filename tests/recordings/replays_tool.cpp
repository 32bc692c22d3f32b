// The replay corpus's tool, built for every platform the game is: records the bot's
// games into files, and plays files to the endings they record.
//
//   quorix_replays record OUT PACE SECONDS SEED   PACE: 60hz 144hz 500hz jitter
//   quorix_replays play FILE...                   exit 0 when every file matches
//   quorix_replays tamper IN OUT                  the same game, another ending
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "app/verify.h"
#include "bot_games.h"

namespace {

bool readAll(const char* path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(f), {});
    return static_cast<bool>(f) || f.eof();
}

bool writeAll(const char* path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

int record(int argc, char** argv) {
    if (argc != 6) return 2;
    const struct {
        const char* name;
        Pace pace;
    } paces[] = {{"60hz", Pace::Hz60}, {"144hz", Pace::Hz144}, {"500hz", Pace::Hz500}, {"jitter", Pace::Jitter}};
    for (const auto& p : paces) {
        if (std::strcmp(argv[3], p.name) != 0) continue;
        const auto games = playGames(p.pace, std::strtoull(argv[5], nullptr, 10), 1, std::atof(argv[4]));
        if (games.empty()) return 1;
        const replay::Replay& r = games.front().replay;
        std::printf("%s: %llu frames, score %d, wave %d, %zu bytes\n", argv[2],
                    static_cast<unsigned long long>(r.ending.frames), static_cast<int>(r.ending.score),
                    static_cast<int>(r.ending.wave), replay::encode(r).size());
        return writeAll(argv[2], replay::encode(r)) ? 0 : 1;
    }
    return 2;
}

int play(int argc, char** argv) {
    int failed = 0;
    for (int i = 2; i < argc; ++i) {
        std::printf("%s: ", argv[i]);
        std::fflush(stdout);
        failed |= verifyReplayFile(argv[i], stdout, stderr);
    }
    return argc > 2 ? failed : 2;
}

int tamper(int argc, char** argv) {
    std::string bytes;
    if (argc != 4 || !readAll(argv[2], bytes)) return 2;
    replay::Decoded d = replay::decode(bytes);
    if (!d.error.empty()) return 1;
    d.replay.ending.worldHash ^= 1;
    return writeAll(argv[3], replay::encode(d.replay)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int status = 2;
    if (argc >= 2 && std::strcmp(argv[1], "record") == 0) status = record(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "play") == 0) status = play(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "tamper") == 0) status = tamper(argc, argv);
    if (status == 2)
        std::fprintf(stderr, "usage: quorix_replays record OUT PACE SECONDS SEED | play FILE... | tamper IN OUT\n");
    return status;
}
