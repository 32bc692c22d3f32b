/*
 * Steps the game loop with a bot's keys and a made-up clock, hashing the World as the recorder
 * counts frames, then does the same for a replay so the two lists compare index by index. Time
 * comes from pass counts and seeded jitter, not a real clock.
 */
#include "bot_games.h"

#include <algorithm>
#include <memory>

#include "app/loop.h"
#include "app/watch.h"
#include "bot.h"
#include "replay/recorder.h"
#include "replay/world_hash.h"
#include "sim/flow.h"

namespace {

std::uint64_t frameMs(Pace p, BotRng& jitter, std::uint64_t frame) {
    // Differences of rounded-down totals, so no time drifts: at 60 Hz the passes last 16, 17, 17
    // ms, and sixty make exactly 1000.
    const auto steady = [frame](std::uint64_t hz) { return (frame + 1) * 1000 / hz - frame * 1000 / hz; };
    switch (p) {
        case Pace::Hz60: return steady(60);
        case Pace::Hz144: return steady(144);
        case Pace::Hz500: return 2;
        case Pace::Jitter: break;
    }
    constexpr int kMs[] = {0, 1, 2, 4, 7, 11, 16, 17, 25, 33, 50, 100, 250};
    return static_cast<std::uint64_t>(kMs[jitter.below(13)]);
}

}  // namespace

std::vector<RecordedGame> playGames(Pace pace, std::uint64_t seed, int games, double seconds) {
    std::vector<RecordedGame> out;
    World world = makeWorld(static_cast<unsigned>(seed));
    replay::Recorder recorder;
    recorder.setSeed(static_cast<unsigned>(seed));
    LoopState loop;
    loop.recorder = &recorder;
    Bot bot = makeBot(seed);
    // The low bit keeps the state non-zero, even for seed 0.
    BotRng jitter{seed * 0x9E3779B97F4A7C15ull | 1};
    std::uint64_t ticks = 1000, passes = 0;
    FrameClock clock{ticks};
    Input in;
    Shake shake;
    RecordedGame current;
    double inGame = 0;
    int pauseIn = 600;  // passes until the bot pauses the game, for a few passes
    // The pass limit ends a run that stalls, so fewer than `games` may come back.
    while (static_cast<int>(out.size()) < games && passes < 20'000'000) {
        const std::uint64_t ms = frameMs(pace, jitter, passes++);
        ticks += ms;
        in.advance();
        const float dt = std::min(static_cast<float>(ms) / 1000.0f, kMaxFrameDt);
        botKeys(bot, world, dt, in);
        // Now and then a pause of a few passes: they run no frame, so nothing is recorded.
        in.now[static_cast<int>(Key::P)] = --pauseIn <= 1 && (world.state == GameState::Playing || loop.paused);
        // From 3, the key is up for one pass and down again at 1, a fresh press.
        if (pauseIn <= 0) pauseIn = loop.paused ? 3 : 900;
        const GameState before = world.state;
        const std::uint64_t recorded = recorder.frames();
        stepLoop(loop, world, clock, ticks, in, shake);
        const bool started = before == GameState::Title && world.state == GameState::Playing;
        if (started) {
            current = {};
            inGame = 0;
        }
        // One hash per recorded frame; a start counts by itself, whatever the previous game left
        // in the frame count.
        if (started || recorder.frames() > recorded) current.hashes.push_back(hashWorld(world));
        if (before != GameState::Title) inGame += dt;
        if (world.state == GameState::GameOver && before != GameState::GameOver && inGame >= seconds) {
            current.replay = recorder.replay(world, 0);
            out.push_back(current);
            current.hashes.clear();
            // Only a start from the title sets this back to 0.
            inGame = -1e9;  // the next game over of this game is not another game
        }
    }
    return out;
}

std::vector<std::uint64_t> replayHashes(const replay::Replay& r) {
    std::vector<std::uint64_t> hashes;
    auto watch = std::make_unique<Watch>();
    beginWatch(*watch, r, 0);
    // Hashed after each step, so the starting World is not in the list.
    while (watch->haveNext) {
        playNext(*watch);
        hashes.push_back(hashWorld(watch->world));
    }
    return hashes;
}
