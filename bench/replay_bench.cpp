// What recording costs a frame: the recorder's two calls around a frame of each scene,
// against the frame itself (play, as the game runs it), and the heap allocations of an
// hour of recorded frames at 60 a second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "alloc_count.h"
#include "app/frame.h"
#include "replay/recorder.h"
#include "scenes.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void recordFrames(benchmark::State& state, std::size_t sceneIndex) {
    static const std::vector<Scene> scenes = buildScenes();
    const Scene& scene = scenes[sceneIndex % scenes.size()];
    auto world = std::make_unique<World>(scene.world);
    replay::Recorder rec;
    // A game under way, so every frame is one it keeps.
    World title = scene.world;
    title.state = GameState::Title;
    rec.beforeFrame(title, 16, scene.input);
    rec.afterFrame(scene.world.state == GameState::Title ? title : scene.world);
    double recording = 0, playing = 0;
    std::uint64_t ticks = 1000, frames = 0;
    for (auto _ : state) {
        *world = scene.world;
        FrameClock clock{ticks};
        Shake shake;
        // Deltas of a 60 Hz display (16, 17, 17 ms): the code writes a byte most frames.
        const std::uint64_t ms = frames % 3 == 0 ? 16 : 17;
        const auto t0 = Clock::now();
        rec.beforeFrame(*world, ms, scene.input);
        const auto t1 = Clock::now();
        runFrame(*world, clock, ticks + ms, scene.input, shake);
        const auto t2 = Clock::now();
        rec.afterFrame(*world);
        const auto t3 = Clock::now();
        recording += seconds(t0, t1) + seconds(t2, t3);
        playing += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1) + seconds(t2, t3));
        ++frames;
    }
    state.counters["record ns"] = 1e9 * recording / static_cast<double>(frames);
    state.counters["frame us"] = 1e6 * playing / static_cast<double>(frames);
    state.counters["record % of frame"] = 100 * recording / playing;
    state.SetLabel(scene.name);
}

// An hour at 60 frames a second through a fresh recorder: what it reserved at the start
// holds it all, so no frame allocates.
void allocationsOfAnHour(benchmark::State& state) {
    static const std::vector<Scene> scenes = buildScenes();
    const Scene& scene = scenes.back();
    World title = scene.world;
    title.state = GameState::Title;
    for (auto _ : state) {
        replay::Recorder rec;
        rec.beforeFrame(title, 16, scene.input);
        rec.afterFrame(scene.world);
        const std::size_t before = allocationCount();
        for (int i = 0; i < 60 * 60 * 60; ++i) {
            rec.beforeFrame(scene.world, i % 3 == 0 ? 16 : 17, scene.input);
            rec.afterFrame(scene.world);
        }
        state.counters["allocs"] = static_cast<double>(allocationCount() - before);
        state.counters["frames"] = static_cast<double>(rec.frames());
    }
}

BENCHMARK_CAPTURE(recordFrames, title, 0)
    ->Name("replay/record a frame: title")
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(recordFrames, wave 9, 2)
    ->Name("replay/record a frame: wave 9 mid-fight")
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(recordFrames, boss, 3)
    ->Name("replay/record a frame: boss stage 3")
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);
BENCHMARK(allocationsOfAnHour)
    ->Name("replay/allocations of an hour of frames")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
