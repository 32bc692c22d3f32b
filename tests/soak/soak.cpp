// Headless soak: a bot plays twenty minutes of game time through the real frame
// function under AddressSanitizer and UndefinedBehaviorSanitizer, with the frame
// times of a 60, 144 or 500 Hz display or a jittered mix. Every frame the World
// must hold its invariants; a second run with the same seed and inputs must end
// in the same World.
//
//   quorix_soak SCHEDULE [MINUTES] [SEED]     SCHEDULE: 60hz 144hz 500hz jitter
//
// The twenty-minute game from the default seed ends in a World whose hash is
// written below for each schedule, so a change to the outcome of any rule, or to
// any random draw, shows here. It must hold on every build of the game.
//
// Exit status 0: invariants, replay and pinned hash held and the bot saw every
// screen, a boss kill, a purchase and a continue; 1: a check failed, or the bot
// missed one of those with QUORIX_REQUIRE_FULL_GAME=1; 77: it missed one without.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/states.h"
#include "bot.h"
#include "core/world.h"
#include "render/drawlist.h"
#include "render/render.h"
#include "replay/recorder.h"
#include "replay/world_hash.h"
#include "sim/flow.h"

namespace {

// Bounds on the lists. Play stays far below them (each run prints its peaks:
// under 200 bullets, 350 particles and 40 floating texts), while a sweep that stops working
// passes them within a minute of play: firing alone adds some 40 shots a second,
// every kill 18 particles and a floating text.
constexpr std::size_t kMaxBullets = 1024;
constexpr std::size_t kMaxParticles = 2048;
constexpr std::size_t kMaxTexts = 256;

constexpr std::uint64_t kStartTicks = 1000;
constexpr int kHashEvery = 1000;  // frames between checkpoints of the replay

enum class Schedule { Hz60, Hz144, Hz500, Jitter };

constexpr double kPinnedMinutes = 20;
constexpr std::uint64_t kPinnedSeed = 20240601;

struct ScheduleName {
    const char* name;
    Schedule schedule;
    std::uint64_t pinnedHash;  // of the World that ends the pinned game
};
constexpr ScheduleName kSchedules[] = {
    {"60hz", Schedule::Hz60, 0xb04bc47317f78856ull},
    {"144hz", Schedule::Hz144, 0x8cd39bbedbcd6874ull},
    {"500hz", Schedule::Hz500, 0x34cdd1b5b4dddcd6ull},
    {"jitter", Schedule::Jitter, 0x724f8d75618026b3ull},
};

// Milliseconds between frame starts in a jittered mix: fast and slow frames,
// frames in the same millisecond, and stalls past the 0.1 s cap.
struct JitterRow {
    int ms;
    int weight;
};
constexpr JitterRow kJitter[] = {{0, 2},   {1, 4},  {2, 10}, {4, 8},  {7, 15},  {11, 10}, {16, 20},
                                 {17, 20}, {25, 6}, {33, 6}, {50, 2}, {100, 1}, {250, 1}};

// Tick counts go up by whole milliseconds; a fixed rate rounds like a real clock.
std::uint64_t frameMs(Schedule s, BotRng& jitter, std::uint64_t frame) {
    const auto steady = [frame](std::uint64_t hz) { return (frame + 1) * 1000 / hz - frame * 1000 / hz; };
    switch (s) {
        case Schedule::Hz60: return steady(60);
        case Schedule::Hz144: return steady(144);
        case Schedule::Hz500: return 2;
        case Schedule::Jitter: break;
    }
    int total = 0;
    for (const JitterRow& row : kJitter) total += row.weight;
    int roll = jitter.below(total);
    for (const JitterRow& row : kJitter) {
        if ((roll -= row.weight) < 0) return static_cast<std::uint64_t>(row.ms);
    }
    return 16;
}

// The draw list is a pure function of the World, so the fast schedules draw
// about sixty pictures per second of game time (and every change of screen)
// rather than spend most of the soak on pictures alike.
std::uint64_t picturesEvery(Schedule s) {
    switch (s) {
        case Schedule::Hz144: return 2;
        case Schedule::Hz500: return 8;
        case Schedule::Hz60:
        case Schedule::Jitter: break;
    }
    return 1;
}

// What the bot got to do, so a run that never reached the shop says so.
struct Coverage {
    bool states[6] = {};
    int games = 0, bombs = 0, bossKills = 0, purchases = 0, continues = 0, maxWave = 1;
    std::size_t maxBullets = 0, maxParticles = 0, maxTexts = 0;
};

// The little of the World before a frame that tells what the frame did.
struct Before {
    GameState state;
    int bombs;
    int credits;
};

void record(Coverage& c, const Before& before, const World& after) {
    c.states[static_cast<int>(after.state)] = true;
    const GameState from = before.state, to = after.state;
    c.games += from == GameState::Title && to == GameState::Playing;
    c.bombs += after.player.bombs < before.bombs && from != GameState::Title;
    c.bossKills += from == GameState::BossFight && to == GameState::Armory;
    c.purchases += from == GameState::Armory && after.player.credits < before.credits;
    c.continues += from == GameState::GameOver && to == GameState::Playing;
    c.maxWave = std::max(c.maxWave, after.wave);
    c.maxBullets = std::max(c.maxBullets, after.bullets.size());
    c.maxParticles = std::max(c.maxParticles, after.particles.size());
    c.maxTexts = std::max(c.maxTexts, after.texts.size());
}

// The first invariant the World breaks, or nullptr.
const char* brokenInvariant(const World& w) {
    const Player& p = w.player;
    if (p.credits < 0) return "credits below 0";
    if (w.combo < 1 || w.combo > 8) return "combo outside 1..8";
    if (p.powerLevel < 1 || p.powerLevel > 3) return "power level outside 1..3";
    if (p.drones.size() < 2 || p.drones.size() > 4) return "drones outside 2..4";
    if (w.stars.size() != 180) return "not 180 stars";
    if (!(p.x >= 20 && p.x <= 632)) return "ship outside x 20..632";
    if (w.bullets.size() > kMaxBullets) return "bullet list above its bound";
    if (w.particles.size() > kMaxParticles) return "particle list above its bound";
    if (w.texts.size() > kMaxTexts) return "floating text list above its bound";
    return nullptr;
}

struct Run {
    World world;
    Coverage coverage;
    std::vector<std::uint64_t> checkpoints;  // hash every kHashEvery frames
    std::uint64_t frames = 0;
    double gameSeconds = 0;
    // Every game recorded as the game records it: how large its replay files are.
    int replays = 0;
    std::size_t replayBytes = 0;
    double replaySeconds = 0;
};

[[noreturn]] void failAt(const char* what, const Run& r, const std::string& detail) {
    std::fprintf(stderr, "soak: %s at frame %llu (%.1f s of game time), state %d, wave %d: %s\n", what,
                 static_cast<unsigned long long>(r.frames), r.gameSeconds, static_cast<int>(r.world.state),
                 r.world.wave, detail.c_str());
    std::exit(1);
}

// One run: the bot plays until `minutes` of game time (dt as the game caps it) have passed.
Run play(Schedule schedule, double minutes, std::uint64_t seed) {
    Run r{makeWorld(static_cast<unsigned>(seed)), {}, {}, 0, 0};
    Bot bot = makeBot(seed);
    BotRng jitter{seed * 0xD1B54A32D192ED03ull | 1};
    FrameClock clock{kStartTicks};
    std::uint64_t ticks = kStartTicks;
    Input in;
    Shake shake;
    DrawList frame;
    auto recorder = std::make_unique<replay::Recorder>();
    double recordedSeconds = 0;
    const auto keepReplay = [&] {
        if (!recorder->hasGame()) return;
        r.replays += 1;
        r.replayBytes += replay::encode(recorder->replay(r.world, 0)).size();
        r.replaySeconds += recordedSeconds;
        recordedSeconds = 0;
    };
    const std::uint64_t drawEvery = picturesEvery(schedule);
    while (r.gameSeconds < minutes * 60) {
        const std::uint64_t ms = frameMs(schedule, jitter, r.frames);
        const float dt = std::min(static_cast<float>(ms) / 1000.0f, kMaxFrameDt);
        ticks += ms;
        in.advance();
        botKeys(bot, r.world, dt, in);
        const Before before{r.world.state, r.world.player.bombs, r.world.player.credits};
        const std::uint64_t recorded = recorder->frames();
        recorder->beforeFrame(r.world, ticks - clock.lastTicks, in);
        if (!runFrame(r.world, clock, ticks, in, shake)) failAt("frame asked to quit", r, "no quit key was held");
        // A game ends where the title comes back; its replay is what S would have kept.
        if (before.state == GameState::GameOver && r.world.state == GameState::Title) keepReplay();
        recorder->afterFrame(r.world);
        if (recorder->frames() > recorded || recorder->frames() == 1) recordedSeconds += dt;
        if (r.frames % drawEvery == 0 || r.world.state != before.state)
            renderFrame(frame, r.world, {}, shake.x, shake.y, stateRow(r.world.state).screen);
        if (const char* broken = brokenInvariant(r.world)) failAt("invariant broken", r, broken);
        record(r.coverage, before, r.world);
        ++r.frames;
        r.gameSeconds += dt;
        if (r.frames % kHashEvery == 0) r.checkpoints.push_back(hashWorld(r.world));
    }
    keepReplay();
    return r;
}

void report(const char* name, const Run& r) {
    const Coverage& c = r.coverage;
    std::printf(
        "soak %s: %llu frames, %.1f min of game time; %d games, wave %d reached, %d bombs, %d bosses killed, "
        "%d purchases, %d continues; most bullets %zu (bound %zu), particles %zu (%zu), floating texts %zu (%zu)\n",
        name, static_cast<unsigned long long>(r.frames), r.gameSeconds / 60, c.games, c.maxWave, c.bombs, c.bossKills,
        c.purchases, c.continues, c.maxBullets, kMaxBullets, c.maxParticles, kMaxParticles, c.maxTexts, kMaxTexts);
    if (r.replaySeconds > 0) {
        std::printf("soak %s: %d games recorded, %.1f min of play in %zu bytes of replays: %.0f bytes a minute\n", name,
                    r.replays, r.replaySeconds / 60, r.replayBytes,
                    static_cast<double>(r.replayBytes) / (r.replaySeconds / 60));
    }
}

// The parts of the game the bot never got to, as one line (empty: it saw them all).
std::string unvisited(const Coverage& c) {
    static const char* const kStateNames[] = {"Title", "Playing", "Armory", "BossFight", "GameOver", "HighScores"};
    std::string out;
    for (int i = 0; i < 6; ++i) {
        if (!c.states[i]) out += std::string(" state ") + kStateNames[i] + ";";
    }
    if (c.bombs == 0) out += " no bomb went off;";
    if (c.bossKills == 0) out += " no boss killed;";
    if (c.purchases == 0) out += " nothing bought in the shop;";
    if (c.continues == 0) out += " no continue;";
    return out;
}

// The first checkpoint at which two runs part, or -1.
long firstDifference(const Run& a, const Run& b) {
    const std::size_t n = std::min(a.checkpoints.size(), b.checkpoints.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a.checkpoints[i] != b.checkpoints[i]) return static_cast<long>(i);
    }
    return a.checkpoints.size() == b.checkpoints.size() ? -1 : static_cast<long>(n);
}

}  // namespace

int main(int argc, char** argv) {
    const ScheduleName* chosen = nullptr;
    for (const ScheduleName& s : kSchedules) {
        if (argc >= 2 && std::strcmp(argv[1], s.name) == 0) chosen = &s;
    }
    if (!chosen) {
        std::fprintf(stderr, "usage: quorix_soak 60hz|144hz|500hz|jitter [MINUTES] [SEED]\n");
        return 2;
    }
    const double minutes = argc >= 3 ? std::atof(argv[2]) : kPinnedMinutes;
    const std::uint64_t seed = argc >= 4 ? std::strtoull(argv[3], nullptr, 10) : kPinnedSeed;
    if (const std::string missing = unhashedFields(); !missing.empty()) {
        std::fprintf(stderr, "soak: the World hash is out of date: %s\n", missing.c_str());
        return 1;
    }

    const Run first = play(chosen->schedule, minutes, seed);
    report(chosen->name, first);
    // The replay file's size goal, on the games the bot plays: sizes do not depend on the machine.
    if (first.replaySeconds >= 60 && static_cast<double>(first.replayBytes) / (first.replaySeconds / 60) > 8192) {
        std::fprintf(stderr, "soak %s: replays take more than 8 KB a minute of play\n", chosen->name);
        return 1;
    }
    const Run second = play(chosen->schedule, minutes, seed);
    if (const long at = firstDifference(first, second); at >= 0) {
        std::fprintf(stderr, "soak: the replay parts from the first run by frame %ld\n", (at + 1) * kHashEvery);
        return 1;
    }
    if (hashWorld(first.world) != hashWorld(second.world) || first.frames != second.frames) {
        std::fprintf(stderr, "soak: the replay ends in a different World\n");
        return 1;
    }
    const std::uint64_t hash = hashWorld(first.world);
    std::printf("soak %s: the replay ends in the same World (hash %016llx)\n", chosen->name,
                static_cast<unsigned long long>(hash));
    if (minutes == kPinnedMinutes && seed == kPinnedSeed && hash != chosen->pinnedHash) {
        std::fprintf(stderr,
                     "soak %s: the pinned game ends in World %016llx, not %016llx: a rule or a draw changed what "
                     "happens (on purpose: write the new hash in kSchedules)\n",
                     chosen->name, static_cast<unsigned long long>(hash),
                     static_cast<unsigned long long>(chosen->pinnedHash));
        return 1;
    }

    if (const std::string missing = unvisited(first.coverage); !missing.empty()) {
        const char* strict = std::getenv("QUORIX_REQUIRE_FULL_GAME");
        std::fprintf(stderr, "soak %s: %s the bot never got to:%s\n", chosen->name,
                     strict && std::strcmp(strict, "1") == 0 ? "FAIL:" : "SKIP:", missing.c_str());
        return strict && std::strcmp(strict, "1") == 0 ? 1 : 77;
    }
    return 0;
}
