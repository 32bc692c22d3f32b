// The game as the entry point (platform/entry.h) runs it: start, one pass of the loop
// at a time, finish. A pass is the same on the desktop and in the browser; where they
// differ is the media layer's.
#include <array>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/data_folder.h"
#include "app/loop.h"
#include "app/options.h"
#include "app/replay_files.h"
#include "app/replay_session.h"
#include "app/scores.h"
#include "app/settings.h"
#include "app/settings_keeper.h"
#include "app/states.h"
#include "app/verify.h"
#include "core/geometry.h"
#include "core/world.h"
#include "platform/audio.h"
#include "platform/entry.h"
#include "platform/platform.h"
#include "platform/start_failure.h"
#include "render/pause_overlay.h"
#include "render/render.h"
#include "sim/flow.h"
#include "store/highscores.h"
#include "store/saver.h"

struct Game {
    Platform platform;
    Audio audio;
    ScoreSaver saver{kHighScoreFile};  // in the working folder, whenever a save runs
    ScoreBoard scores;                 // what the screens show of the table
    World world;
    LoopState loop;
    FrameClock clock;
    Input input;
    Shake shake;
    DrawList frame;
    // The player's settings, read once at start; the options screen changes them.
    Settings settings;
    OptionsMenu options;
    std::array<KeyMap, kKeyScreenCount> keyMaps;
    KeyMap lastMap;  // the one the last pass read the keys through
    SettingsKeeper keeper{kSettingsFile};
    ReplaySession replays;  // every game recorded; watching and keeping them
};

namespace {

// What the settings change outside the render pass: volumes, scaling, the keys.
void applySettings(Game& g) {
    g.audio.setGains(volumeGain(g.settings.musicVolume), volumeGain(g.settings.effectsVolume));
    g.platform.setWholeScaling(g.settings.scaling == Scaling::Whole);
    for (std::size_t i = 0; i < kKeyScreenCount; ++i) {
        g.keyMaps[i] = keyMapFor(g.settings.keys, static_cast<KeyScreen>(i));
    }
}

View viewOf(const Game& g) {
    const Settings& s = g.settings;
    return {s.palette, s.blink, g.audio.muted() || (s.musicVolume == 0 && s.effectsVolume == 0)};
}

void drawNoScreen(DrawList&, const World&, const ScoreBoard&, float, float) {}

const KeyMap kIdentityMap;

// The options screen reads the keys as they are, everything else through the player's
// map; a change is applied at once and kept in the settings file.
void runOptions(Game& g) {
    const OptionsChange changed =
        g.options.takeKeys(g.input, g.world.state, g.loop.paused, g.settings, g.platform.fullscreen());
    if (changed.toggleFullscreen) g.platform.toggleFullscreen();
    if (!changed.settings) return;
    applySettings(g);
    g.keeper.keep(g.settings);
    g.platform.filesWritten();
}

}  // namespace

Game* startGame(int argc, char** argv, int& status) {
    CommandLine args;
    if (std::string error; !parseCommandLine(argc, argv, args, error)) {
        reportStartFailure(kUsage);
        status = 2;
        return nullptr;
    }
    if (std::string error; args.home && !enterHomeFolder(error)) {
        reportStartFailure(error);
        status = 1;
        return nullptr;
    }
    // A replay checked without a window, or one to watch: a bad file says why and starts nothing.
    if (!args.verify.empty()) {
        status = verifyReplayFile(args.verify, stdout, stderr);
        return nullptr;
    }
    replay::Decoded given;
    if (!args.replay.empty()) {
        given = loadReplay(args.replay);
        if (!given.error.empty()) {
            std::fprintf(stderr, "quorix: %s: %s\n", args.replay.c_str(), given.error.c_str());
            status = 1;
            return nullptr;
        }
    }
    auto g = std::make_unique<Game>();
    g->settings = loadSettings(kSettingsFile, stderr);  // a bad file is the defaults, never a failed start
    if (!g->platform.open("Quorix Release - SDL3", static_cast<int>(kWindowWidth), static_cast<int>(kWindowHeight))) {
        status = 1;
        return nullptr;
    }
    g->audio.open();  // silent without a device; never a reason to stop
    g->platform.fitToScreen();
    g->platform.openGamepads();
    applySettings(*g);
    if (g->settings.fullscreen) g->platform.setFullscreen(true);
    const auto seed = static_cast<unsigned>(std::time(nullptr));
    g->world = makeWorld(seed);
    g->replays.recorder.setSeed(seed);
    g->loop.recorder = &g->replays.recorder;
    g->clock = FrameClock{g->platform.ticks()};
    if (!args.replay.empty()) watchFile(g->replays, given.replay, g->platform.ticks());
    return g.release();
}

Platform& gamePlatform(Game& g) { return g.platform; }

PassReport runPass(Game& g) {
    LoopState& loop = g.loop;
    // Hidden, or paused with its picture up: sleep until something happens
    // (a pad's Start can end a pause, but nobody plays a hidden window).
    if (waitsForEvents(loop)) g.platform.waitForEvents(!loop.hidden);
    const std::uint64_t ticks = g.platform.ticks();
    g.input.advance();
    const bool ownKeys = g.options.isOpen() || g.replays.mode != ReplayMode::None;
    const KeyMap& map = ownKeys ? kIdentityMap : g.keyMaps[static_cast<std::size_t>(keyScreenOf(g.world.state))];
    g.platform.setKeyMap(map);
    g.platform.pollInput(g.input, loop.events);
    if (!(map == g.lastMap)) holdOverKeys(g.input);  // never with the default keys: every map is the same
    g.lastMap = map;
    g.platform.applyTouch(g.world, g.input);  // touches stand for the rules' keys: no map applies
    // A replay dropped on the page is watched at once, over whatever the game was doing.
    if (std::string dropped; g.replays.mode == ReplayMode::None && g.platform.takeDroppedFile(dropped)) {
        const replay::Decoded d = loadReplay(dropped);
        if (d.error.empty()) {
            watchDropped(g.replays, d.replay, ticks);
        } else {
            std::fprintf(stderr, "quorix: the file dropped is not played: %s\n", d.error.c_str());
        }
    }
    // Watching a replay or choosing one takes the whole pass; the live game stands still.
    if (const SessionPass sp = stepSession(g.replays, g.world, g.clock, loop, ticks, g.input); sp.used) {
        if (g.input.pressed(Key::M)) g.audio.toggleMute();
        g.audio.setSilenced(sp.paused || loop.hidden);
        if (sp.ranFrame) g.audio.play(sp.cues, stateRow(sp.sounding->state).tune);
        readScoreBoard(g.scores, g.saver, sp.sounding->state);
        drawSession(g.replays, g.world, g.scores, g.shake, viewOf(g), g.frame);
        g.platform.present(g.frame);
        return {!sp.quit, true, false, static_cast<int>(g.world.state)};
    }
    runOptions(g);
    const LoopPass pass = stepLoop(loop, g.world, g.clock, ticks, g.input, g.shake);
    if (pass.toggleFullscreen) g.platform.toggleFullscreen();
    // loop.paused is the one place that says the game is paused; a game nobody
    // plays is silent, and only a frame that ran has cues to sound.
    if (g.input.pressed(Key::M)) g.audio.toggleMute();
    g.audio.setSilenced(loop.paused || loop.hidden);
    if (pass.ranFrame) g.audio.play(g.world.cues, stateRow(g.world.state).tune);
    // The save finishes behind the frames; the table on screen is the merged one at once.
    // Where saves run inline (the browser) the file is written by now, for the platform to keep.
    if (pass.ranFrame && g.world.outcome.finishedScore) {
        g.saver.save(*g.world.outcome.finishedScore);
        g.platform.filesWritten();
    }
    if (!g.options.isOpen()) {
        const bool kept =
            afterLivePass(g.replays, g.world, loop, ticks, g.input, static_cast<std::uint64_t>(std::time(nullptr)));
        if (kept) {
            g.platform.filesWritten();
            g.platform.offerFile(g.replays.lastKept);
        }
    }
    if (pass.draw) {
        readScoreBoard(g.scores, g.saver, g.world.state);
        const ShakeLevel shake = g.settings.shake;
        renderFrame(g.frame, g.world, g.scores, shakeSeen(shake, g.shake.x), shakeSeen(shake, g.shake.y),
                    g.options.isOpen() ? drawNoScreen : stateRow(g.world.state).screen, viewOf(g));
        if (g.options.isOpen()) g.options.drawPage(g.frame, g.settings, g.platform.fullscreen());
        drawReplayNotes(g.replays, g.frame);
        if (loop.paused) drawPauseOverlay(g.frame);
        g.platform.present(g.frame);
    }
    const GameState s = g.world.state;
    return {pass.running, pass.draw, pass.ranFrame && (s == GameState::Playing || s == GameState::BossFight),
            static_cast<int>(s)};
}

int finishGame(Game* g) {
    g->audio.close();
    g->platform.close();
    g->saver.finish();  // the window is gone; a save still running is not lost
    g->keeper.finish();
    delete g;
    return 0;
}
