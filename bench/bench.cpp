// Frame costs of the game's scenes on the renderers players get: SDL's software
// renderer (dummy video driver) and the default renderer of a real X server
// (OpenGL under the private Xvfb that make bench starts). No renderer is named
// by hint, so SDL keeps its draw batching as it does for the game.
//
// Per renderer: one frame of play, building the draw list, replaying it in
// blocks alternating with the plain one-call-per-command replay (before and
// after, under the same load), the whole frame in blocks alternating with bare
// clear-and-present blocks (so that ratio too is taken under the same load), the heap allocations of a steady frame,
// and on a real display the CPU a vsync'd title screen costs against a bare
// vsync'd loop. Frames are timed with vsync off, in CPU time of the process.
//
// Flags besides the library's: --idle_seconds=N (20; 0 leaves the row out) and
// --plain_replay (every frame through the plain replay: the figures before).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "alloc_count.h"
#include "app/frame.h"
#include "app/states.h"
#include "platform/platform.h"
#include "render/drawlist.h"
#include "render/render.h"
#include "scenes.h"
#include "sim/flow.h"

namespace {

constexpr std::uint64_t kFrameStart = 1000;
constexpr std::uint64_t kFrameMs = 16;  // one 60 Hz frame, as the clock measures it
constexpr double kFrameBudgetUs = 1e6 / 60;
constexpr benchmark::TimeUnit kUs = benchmark::kMicrosecond;
constexpr double kPresentMinTime = 0.25;  // seconds of measured time
constexpr double kReplayMinTime = 0.5;    // batched replays interleaved with plain ones
constexpr double kPairMinTime = 2.0;      // whole frames interleaved with bare ones
constexpr double kIdleSlice = 2.0;        // seconds of one side of the idle row at a time

// A renderer to measure: the video driver SDL is asked for, nothing else.
struct Target {
    const char* label;
    const char* videoDriver;
    bool realDisplay;  // a vsync'd idle loop means something only on a real display
};

// CPU time of the whole process: a GL driver such as llvmpipe rasterises on
// threads of its own. Waits (vsync, simulated or real) are not counted.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What reading the clock twice costs, taken off every hand-timed frame.
double timerOverhead() {
    std::vector<double> samples(2000);
    for (double& d : samples) {
        const double t0 = cpuSeconds();
        d = cpuSeconds() - t0;
    }
    std::nth_element(samples.begin(), samples.begin() + 1000, samples.end());
    return samples[1000];
}
const double kTimerOverhead = timerOverhead();

template <typename Work>
double timed(Work work) {
    const double t0 = cpuSeconds();
    work();
    return std::max(0.0, cpuSeconds() - t0 - kTimerOverhead);
}

// Frames per block where two kinds of frame alternate.
constexpr int kBlock = 8;

// One frame's share of a block of `frame` run kBlock times.
template <typename Frame>
double perFrameOfBlock(Frame frame) {
    return timed([&] {
               for (int i = 0; i < kBlock; ++i) frame();
           }) /
           kBlock;
}

double median(std::vector<double>& v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// --plain_replay: every frame through the one-call-per-command replay, the way
// the game drew before its replay was batched (the "before" figures).
bool gPlainReplay = false;

void show(Platform& platform, const DrawList& list) {
    if (gPlainReplay) {
        static const DrawList nothing;
        platform.replayPlain(list);
        platform.present(nothing);
    } else {
        platform.present(list);
    }
}

// One frame of a scene on a working copy; the copy keeps its storage between
// frames, so restoring it allocates nothing once it has grown.
struct Stage {
    const Scene* scene;
    World world;
    FrameClock clock;
    Shake shake;
    DrawList list;

    void restore() {
        world = scene->world;
        clock.lastTicks = kFrameStart;
    }
    void play() { runFrame(world, clock, kFrameStart + kFrameMs, scene->input, shake); }
    void draw() { renderFrame(list, world, {}, shake.x, shake.y, stateRow(world.state).screen); }
};

// The least a frame can cost on a renderer: clear the target and present it.
DrawList bareFrame() {
    DrawList bare;
    bare.setColour(6, 8, 18);
    bare.clearTarget();
    return bare;
}

void benchPlay(benchmark::State& state, const Scene* scene) {
    Stage s{scene, {}, {}, {}, {}};
    for (auto _ : state) {
        s.restore();
        state.SetIterationTime(timed([&] { s.play(); }));
    }
}

void benchDrawList(benchmark::State& state, const Scene* scene) {
    Stage s{scene, {}, {}, {}, {}};
    s.restore();
    for (auto _ : state) s.draw();
}

// The list's replay and present, in blocks that alternate between the batched
// replay and the plain one-call-per-command replay it replaced, so the two are
// compared under the same load. Reports the batched replay's time; the counters
// give each replay's median block and the median ratio of neighbouring blocks.
void benchReplay(benchmark::State& state, const Scene* scene, Platform* platform) {
    Stage s{scene, {}, {}, {}, {}};
    s.restore();
    s.draw();
    const DrawList nothing;
    std::vector<double> batched, plain, ratio;
    batched.reserve(1 << 12);
    plain.reserve(1 << 12);
    ratio.reserve(1 << 12);
    for (auto _ : state) {
        const double p = perFrameOfBlock([&] {
            platform->replayPlain(s.list);
            platform->present(nothing);
        });
        const double b = perFrameOfBlock([&] { show(*platform, s.list); });
        plain.push_back(p);
        batched.push_back(b);
        if (p > 0) ratio.push_back(b / p);
        state.SetIterationTime(b);
    }
    state.counters["plain_us"] = median(plain) * 1e6;
    state.counters["replay_us"] = median(batched) * 1e6;
    state.counters["x_plain"] = median(ratio);
}

void benchBare(benchmark::State& state, Platform* platform) {
    const DrawList bare = bareFrame();
    for (auto _ : state) state.SetIterationTime(timed([&] { show(*platform, bare); }));
}

// Whole frames (play, draw list, replay, present) in blocks that alternate with
// blocks of bare frames on the same renderer, so both see the same load on a
// shared machine. A GL driver may finish a frame while the next one runs; blocks
// keep that spill inside the block it belongs to. Reports the whole frame's
// time; the counters give the bare frame and the median ratio of the blocks.
void benchWholeVsBare(benchmark::State& state, const Scene* scene, Platform* platform) {
    Stage s{scene, {}, {}, {}, {}};
    const DrawList bare = bareFrame();
    std::vector<double> whole, base;
    whole.reserve(1 << 12);
    base.reserve(1 << 12);
    for (auto _ : state) {
        base.push_back(perFrameOfBlock([&] { show(*platform, bare); }));
        double t = 0;
        for (int i = 0; i < kBlock; ++i) {
            s.restore();
            t += timed([&] {
                s.play();
                s.draw();
                show(*platform, s.list);
            });
        }
        whole.push_back(t / kBlock);
        state.SetIterationTime(t / kBlock);
    }
    const double b = median(base), w = median(whole);
    state.counters["bare_us"] = b * 1e6;
    state.counters["x_bare"] = b > 0 ? w / b : 0;
}

// Keeps each benchmark's time per iteration in microseconds and its counters, by name.
class Collector : public benchmark::ConsoleReporter {
public:
    Collector() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    std::map<std::string, double> us;
    std::map<std::string, double> counter;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            const std::string name = r.run_name.function_name;  // "whole/opengl/wave 9"
            const bool manual = r.run_name.time_type == "manual_time";
            us[name] = manual ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime();
            for (const auto& [key, c] : r.counters) counter[name + "#" + key] = c.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double get(const std::string& name) const {
        const auto it = us.find(name);
        return it == us.end() ? 0.0 : it->second;
    }
    double get(const std::string& name, const char* key) const {
        const auto it = counter.find(name + "#" + key);
        return it == counter.end() ? 0.0 : it->second;
    }
};

struct Allocations {
    std::size_t first;               // the first frame on a fresh copy: the counter does count
    std::size_t play, draw, replay;  // a steady frame, step by step
};

// One frame of play, draw list and replay, with the allocations after each step.
std::array<std::size_t, 4> countedFrame(Stage& s, Platform& platform) {
    s.restore();
    std::array<std::size_t, 4> at{allocationCount()};
    s.play();
    at[1] = allocationCount();
    s.draw();
    at[2] = allocationCount();
    show(platform, s.list);
    at[3] = allocationCount();
    return at;
}

// Heap allocations of a steady frame: the same frame as the benchmarks, after warming up.
Allocations steadyAllocations(const Scene& scene, Platform& platform) {
    Stage s{&scene, {}, {}, {}, {}};
    const std::size_t before = allocationCount();
    s.world = scene.world;  // the copy's first growth, counted with the first frame
    const auto first = countedFrame(s, platform);
    for (int i = 0; i < 4; ++i) countedFrame(s, platform);
    const auto at = countedFrame(s, platform);
    return {first[3] - before, at[1] - at[0], at[2] - at[1], at[3] - at[2]};
}

std::size_t commandCount(const Scene& scene) {
    Stage s{&scene, {}, {}, {}, {}};
    s.restore();
    s.draw();
    return s.list.commands().size();
}

// Share of one core a loop takes for `seconds` of wall time, in slices that
// alternate with `other` so both sides see the same machine.
struct IdleRow {
    double game = 0, bare = 0;  // fraction of a core
};

template <typename Frame>
void runFor(double seconds, double& cpu, double& wall, Frame frame) {
    const double w0 = wallSeconds(), c0 = cpuSeconds();
    while (wallSeconds() - w0 < seconds) frame();
    cpu += cpuSeconds() - c0;
    wall += wallSeconds() - w0;
}

// The title screen as the game runs it (events, frame, draw list, vsync'd present)
// against a loop that only drains events and presents a cleared frame.
IdleRow idleRow(Platform& platform, double seconds) {
    World world = makeWorld();
    FrameClock clock{platform.ticks()};
    Input input;
    Shake shake;
    DrawList frame;
    const DrawList bare = bareFrame();
    double gameCpu = 0, gameWall = 0, bareCpu = 0, bareWall = 0;
    for (double done = 0; done < seconds; done += kIdleSlice) {
        const double slice = std::min(kIdleSlice, seconds - done);
        runFor(slice, gameCpu, gameWall, [&] {
            input.advance();
            platform.pollInput(input);
            runFrame(world, clock, platform.ticks(), input, shake);
            renderFrame(frame, world, {}, shake.x, shake.y, stateRow(world.state).screen);
            show(platform, frame);
        });
        runFor(slice, bareCpu, bareWall, [&] {
            platform.pollInput(input);
            show(platform, bare);
        });
    }
    return {gameWall > 0 ? gameCpu / gameWall : 0, bareWall > 0 ? bareCpu / bareWall : 0};
}

// First frames pay for glyph textures and, on a GL driver such as llvmpipe, for
// compiling its shaders; none of that belongs in a frame's cost.
void warmUp(const std::vector<Scene>& scenes, Platform& platform) {
    for (const Scene& sc : scenes) {
        Stage s{&sc, {}, {}, {}, {}};
        for (int i = 0; i < 5; ++i) {
            s.restore();
            s.play();
            s.draw();
            show(platform, s.list);
        }
    }
    const DrawList bare = bareFrame();
    for (int i = 0; i < 5; ++i) show(platform, bare);
}

void registerRenderer(const std::vector<Scene>& scenes, Platform& platform, const std::string& r) {
    for (const Scene& sc : scenes) {
        const Scene* p = &sc;
        benchmark::RegisterBenchmark(("replay/" + r + "/" + sc.name).c_str(), benchReplay, p, &platform)
            ->UseManualTime()
            ->Unit(kUs)
            ->MinTime(kReplayMinTime);
        benchmark::RegisterBenchmark(("whole/" + r + "/" + sc.name).c_str(), benchWholeVsBare, p, &platform)
            ->UseManualTime()
            ->Unit(kUs)
            ->MinTime(kPairMinTime);
    }
    benchmark::RegisterBenchmark(("bare/" + r).c_str(), benchBare, &platform)
        ->UseManualTime()
        ->Unit(kUs)
        ->MinTime(kPresentMinTime);
}

void registerSteps(const std::vector<Scene>& scenes) {
    for (const Scene& sc : scenes) {
        const Scene* p = &sc;
        benchmark::RegisterBenchmark(("play/" + sc.name).c_str(), benchPlay, p)->UseManualTime()->Unit(kUs);
        benchmark::RegisterBenchmark(("draw list/" + sc.name).c_str(), benchDrawList, p)->Unit(kUs);
    }
}

// A figure of 0 means its benchmarks were filtered out of this run.
const char* verdict(double figure, bool met) { return figure <= 0 ? "not measured" : met ? "met" : "MISSED"; }

struct Goals {
    bool allocationFree = true;
    double slowest = 0;  // the largest batched / plain replay ratio of any renderer and scene
    std::vector<std::string> lines;
    void ratio(const char* what, double x, double limit) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "  %-44s %.2f x (goal <= %.1f x), %s", what, x, limit, verdict(x, x <= limit));
        lines.emplace_back(buf);
    }
};

// One renderer's table: docs/measurements.md quotes these rows.
void printRenderer(const std::vector<Scene>& scenes, Platform& platform, const std::string& r, const Collector& c,
                   const IdleRow* idle, Goals& goals) {
    std::printf("\nrenderer %s\n%-14s %10s %10s %10s %10s %10s %10s %10s %14s %7s\n", r.c_str(), "scene", "play us",
                "draw us", "plain us", "replay us", "whole us", "bare us", "whole/bare", "allocs p/d/r", "first");
    for (const Scene& sc : scenes) {
        const std::string whole = "whole/" + r + "/" + sc.name;
        if (c.get(whole) <= 0 && c.get("replay/" + r + "/" + sc.name) <= 0) continue;  // filtered out
        const Allocations a = steadyAllocations(sc, platform);
        goals.allocationFree = goals.allocationFree && a.play + a.draw + a.replay == 0 && a.first > 0;
        const std::string replay = "replay/" + r + "/" + sc.name;
        const double plain = c.get(replay, "plain_us"), batched = c.get(replay, "replay_us");
        goals.slowest = std::max(goals.slowest, c.get(replay, "x_plain"));
        std::printf("%-14s %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f %6zu/%zu/%zu %7zu\n", sc.name.c_str(),
                    c.get("play/" + sc.name), c.get("draw list/" + sc.name), plain, batched, c.get(whole),
                    c.get(whole, "bare_us"), c.get(whole, "x_bare"), a.play, a.draw, a.replay, a.first);
    }
    std::printf("%-14s %10s %10s %10s %10.2f\n", "bare frame", "", "", "", c.get("bare/" + r));
    if (idle) {
        std::printf("idle, vsync'd title: game %.1f %% of a core, bare loop %.1f %%, game / bare %.2f x\n",
                    100 * idle->game, 100 * idle->bare, idle->bare > 0 ? idle->game / idle->bare : 0);
    }
}

void printGoals(const std::vector<Scene>& scenes, const Collector& c, Goals& goals) {
    const Scene* heaviest = &scenes.front();  // the one with the most to draw
    std::size_t mostCommands = 0;
    for (const Scene& sc : scenes) {
        if (const std::size_t n = commandCount(sc); n > mostCommands) heaviest = &sc, mostCommands = n;
    }
    const double share =
        100 * (c.get("play/" + heaviest->name) + c.get("draw list/" + heaviest->name)) / kFrameBudgetUs;
    std::printf("\ngoals (heaviest scene: %s, %zu draw commands)\n", heaviest->name.c_str(), mostCommands);
    std::printf("  a steady frame allocates nothing:            %s\n", goals.allocationFree ? "met" : "MISSED");
    std::printf("  play + draw list < 1 %% of a 60 Hz frame:     %.3f %%, %s\n", share, verdict(share, share < 1));
    for (const std::string& l : goals.lines) std::printf("%s\n", l.c_str());
    // Within 5 %: two runs of one replay differ by about that on a shared machine.
    std::printf("  %-44s %.2f x (goal <= 1.05 x), %s\n", "slowest replay / plain replay, any scene:", goals.slowest,
                verdict(goals.slowest, goals.slowest <= 1.05));
}

// The per-renderer goals, by the renderer SDL reports.
void addGoals(const std::string& r, bool software, const Collector& c, const IdleRow* idle, Goals& goals) {
    auto x = [&](const char* scene) { return c.get("whole/" + r + "/" + scene, "x_bare"); };
    if (software) {
        goals.ratio((r + ": wave 9 whole / bare").c_str(), x("wave 9"), 3.0);
    } else {
        goals.ratio((r + ": wave 9 whole / bare").c_str(), x("wave 9"), 2.6);
        goals.ratio((r + ": title whole / bare").c_str(), x("title"), 1.4);
        if (idle) {
            goals.ratio((r + ": vsync'd title CPU / bare loop").c_str(), idle->bare > 0 ? idle->game / idle->bare : 0,
                        1.5);
        }
    }
}

// Takes "--idle_seconds=N" and "--plain_replay" out of argv (the rest goes to
// the benchmark library); returns the idle row's seconds.
double takeOwnFlags(int& argc, char** argv) {
    double seconds = 20;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--idle_seconds=", 15) == 0) {
            seconds = std::atof(argv[i] + 15);
        } else if (std::strcmp(argv[i], "--plain_replay") == 0) {
            gPlainReplay = true;
        } else {
            argv[out++] = argv[i];
        }
    }
    argc = out;
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    const double idleSeconds = takeOwnFlags(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::vector<Scene> scenes = buildScenes();
    const char* display = std::getenv("DISPLAY");
    std::vector<Target> targets{{"software", "dummy", false}};
    if (display && *display) {
        targets.push_back({"X11 default", "x11", true});
    } else {
        std::printf("no DISPLAY: the X11 renderer is not measured (make bench starts an Xvfb)\n");
    }
    unsetenv("SDL_RENDER_DRIVER");  // naming a renderer switches SDL 2's batching off
    Collector collector;
    Goals goals;
    bool first = true;
    for (const Target& t : targets) {
        setenv("SDL_VIDEODRIVER", t.videoDriver, 1);
        Platform platform;
        if (!platform.open("Quorix Release - SDL3", 950, 900)) {
            std::printf("%s: no renderer, not measured\n", t.label);
            continue;
        }
        const std::string sdlName = platform.rendererName();
        const std::string r = t.realDisplay ? "x11 " + sdlName : sdlName;  // "software", "x11 opengl"
        std::printf("%s: SDL renderer \"%s\"\n", t.label, sdlName.c_str());
        std::fflush(stdout);  // the library writes through std::cout
        if (first) registerSteps(scenes);
        first = false;
        platform.setVSync(false);  // a frame's cost is its work, not the wait for the display
        warmUp(scenes, platform);
        registerRenderer(scenes, platform, r);
        benchmark::RunSpecifiedBenchmarks(&collector);
        benchmark::ClearRegisteredBenchmarks();
        IdleRow idle;
        const bool withIdle = t.realDisplay && idleSeconds > 0;
        if (withIdle) {
            platform.setVSync(true);  // as the game runs
            idle = idleRow(platform, idleSeconds);
        }
        printRenderer(scenes, platform, r, collector, withIdle ? &idle : nullptr, goals);
        std::fflush(stdout);
        addGoals(r, sdlName == "software", collector, withIdle ? &idle : nullptr, goals);
        platform.close();
    }
    benchmark::Shutdown();
    printGoals(scenes, collector, goals);
    return 0;
}
