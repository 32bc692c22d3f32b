// Frame costs of the game's scenes: one frame of play, building the draw list,
// replaying it through SDL's software renderer on the dummy video driver, and
// the three together, against a bare clear-and-present frame on that renderer.
// After the benchmarks it prints the ratios and each scene's heap allocations
// in a steady frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "alloc_count.h"
#include "app/frame.h"
#include "platform/platform.h"
#include "render/drawlist.h"
#include "render/render.h"
#include "scenes.h"

namespace {

constexpr std::uint64_t kFrameStart = 1000;
constexpr std::uint64_t kFrameMs = 16;  // one 60 Hz frame, as the clock measures it
constexpr double kFrameBudgetUs = 1e6 / 60;
constexpr benchmark::TimeUnit kUs = benchmark::kMicrosecond;
constexpr double kPresentMinTime = 0.25;  // seconds of measured time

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
        std::srand(1);
    }
    void play() { runFrame(world, clock, kFrameStart + kFrameMs, scene->input, shake); }
    void draw() { renderFrame(list, world, shake.x, shake.y); }
};

// The frame thread's CPU time. The software renderer simulates vsync by sleeping
// in present; a frame's cost is the work, not that wait.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What reading the clock twice costs, taken off every hand-timed iteration.
double timerOverhead() {
    std::vector<double> samples(2000);
    for (double& d : samples) {
        const double t0 = threadSeconds();
        d = threadSeconds() - t0;
    }
    std::nth_element(samples.begin(), samples.begin() + 1000, samples.end());
    return samples[1000];
}
const double kTimerOverhead = timerOverhead();

// Frames that change the World are timed by hand, each from a restored copy.
template <typename Work>
void restoredFrames(benchmark::State& state, Stage& s, Work work) {
    for (auto _ : state) {
        s.restore();
        const double t0 = threadSeconds();
        work();
        state.SetIterationTime(std::max(0.0, threadSeconds() - t0 - kTimerOverhead));
    }
}

void benchPlay(benchmark::State& state, const Scene* scene) {
    Stage s{scene, {}, {}, {}, {}};
    restoredFrames(state, s, [&] { s.play(); });
}

void benchWhole(benchmark::State& state, const Scene* scene, Platform* platform) {
    Stage s{scene, {}, {}, {}, {}};
    restoredFrames(state, s, [&] {
        s.play();
        s.draw();
        platform->present(s.list);
    });
}

// The next three leave the World alone and use the library's CPU timing.
void benchDrawList(benchmark::State& state, const Scene* scene) {
    Stage s{scene, {}, {}, {}, {}};
    s.restore();
    for (auto _ : state) s.draw();
}

void benchReplay(benchmark::State& state, const Scene* scene, Platform* platform) {
    Stage s{scene, {}, {}, {}, {}};
    s.restore();
    s.draw();
    for (auto _ : state) platform->present(s.list);
}

// The least a frame can cost on this renderer: clear the target and present it.
void benchBare(benchmark::State& state, Platform* platform) {
    DrawList bare;
    bare.setColour(6, 8, 18);
    bare.clearTarget();
    for (auto _ : state) platform->present(bare);
}

// Keeps each benchmark's time per iteration in microseconds, by name.
class Collector : public benchmark::ConsoleReporter {
public:
    Collector() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    std::map<std::string, double> us;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            const std::string name = r.benchmark_name();  // "whole/wave 9/min_time:0.250/manual_time"
            const bool manual = name.find("/manual_time") != std::string::npos;
            us[name.substr(0, name.find("/", name.find('/') + 1))] =
                manual ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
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
    platform.present(s.list);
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

void registerAll(const std::vector<Scene>& scenes, Platform& platform) {
    for (const Scene& sc : scenes) {
        const Scene* p = &sc;
        benchmark::RegisterBenchmark(("play/" + sc.name).c_str(), benchPlay, p)->UseManualTime()->Unit(kUs);
        benchmark::RegisterBenchmark(("draw list/" + sc.name).c_str(), benchDrawList, p)->Unit(kUs);
        // Present sleeps out the simulated vsync, so these run fewer, slower iterations.
        benchmark::RegisterBenchmark(("replay/" + sc.name).c_str(), benchReplay, p, &platform)
            ->Unit(kUs)
            ->MinTime(kPresentMinTime);
        benchmark::RegisterBenchmark(("whole/" + sc.name).c_str(), benchWhole, p, &platform)
            ->UseManualTime()
            ->Unit(kUs)
            ->MinTime(kPresentMinTime);
    }
    benchmark::RegisterBenchmark("bare/clear+present", benchBare, &platform)->Unit(kUs)->MinTime(kPresentMinTime);
}

// A figure of 0 means its benchmarks were filtered out of this run.
const char* verdict(double figure, bool met) { return figure <= 0 ? "not measured" : met ? "met" : "MISSED"; }

// The table the README quotes, and the three goals.
void printSummary(const std::vector<Scene>& scenes, Platform& platform, const std::map<std::string, double>& us) {
    auto get = [&](const std::string& name) {
        const auto it = us.find(name);
        return it == us.end() ? 0.0 : it->second;
    };
    const double bare = get("bare/clear+present");
    std::printf("\n%-14s %10s %10s %10s %10s %10s %12s %14s %7s\n", "scene", "play us", "draw us", "replay us",
                "whole us", "whole/bare", "play+draw", "allocs p/d/r", "first");
    const Scene* heaviest = &scenes.front();  // the one with the most to draw
    std::size_t mostCommands = 0;
    bool allocationFree = true;
    for (const Scene& sc : scenes) {
        const double play = get("play/" + sc.name), draw = get("draw list/" + sc.name);
        const double whole = get("whole/" + sc.name);
        const Allocations a = steadyAllocations(sc, platform);
        allocationFree = allocationFree && a.play + a.draw + a.replay == 0 && a.first > 0;
        if (const std::size_t n = commandCount(sc); n > mostCommands) heaviest = &sc, mostCommands = n;
        std::printf("%-14s %10.2f %10.2f %10.2f %10.2f %10.2f %11.3f%% %6zu/%zu/%zu %7zu\n", sc.name.c_str(), play,
                    draw, get("replay/" + sc.name), whole, bare > 0 ? whole / bare : 0,
                    100 * (play + draw) / kFrameBudgetUs, a.play, a.draw, a.replay, a.first);
    }
    std::printf("%-14s %10s %10s %10s %10.2f\n", "bare frame", "", "", "", bare);
    const double ratio = bare > 0 ? get("whole/" + heaviest->name) / bare : 0;
    const double share = 100 * (get("play/" + heaviest->name) + get("draw list/" + heaviest->name)) / kFrameBudgetUs;
    std::printf("\ngoals (heaviest scene: %s, %zu draw commands)\n", heaviest->name.c_str(), mostCommands);
    std::printf("  a steady frame allocates nothing:          %s\n", allocationFree ? "met" : "MISSED");
    std::printf("  whole frame <= 1.5 x bare frame:           %.2f x, %s\n", ratio, verdict(ratio, ratio <= 1.5));
    std::printf("  play + draw list < 1 %% of a 60 Hz frame:   %.3f %%, %s\n", share, verdict(share, share < 1));
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    Platform platform;
    if (!platform.open("Quorix Release - SDL3", 950, 900)) return 1;
    const std::vector<Scene> scenes = buildScenes();
    benchmark::Initialize(&argc, argv);
    registerAll(scenes, platform);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    printSummary(scenes, platform, collector.us);
    platform.close();
    return 0;
}
