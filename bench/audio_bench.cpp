// Mixing cost per second of sound, as the audio thread pays it: 48 kHz stereo
// in 512-frame blocks, with the title tune alone and with play at its busiest
// (every cue sound started again each 60 Hz frame, all voices sounding).
// "core %" is the share of one core that mixing in real time takes.
#include <benchmark/benchmark.h>

#include <array>
#include <ctime>

#include "alloc_count.h"
#include "audio/mixer.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;
constexpr int kFramesPerCue = kRate / 60;

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void mixOneSecond(benchmark::State& state, Tune tune, bool busy) {
    Mixer m(static_cast<float>(kRate));
    m.setTune(tune);
    static std::array<float, 2 * kBlock> buffer;
    CueSet all;
    for (int k = 0; k < kCueKinds; ++k) all.record(static_cast<Cue>(k));
    std::size_t allocations = 0;
    const double t0 = threadSeconds();
    for (auto _ : state) {
        const std::size_t before = allocationCount();
        int sinceCue = kFramesPerCue;
        for (int done = 0; done < kRate; done += kBlock) {
            if (busy && sinceCue >= kFramesPerCue) m.play(all), sinceCue = 0;
            m.mix(buffer.data(), kBlock);
            sinceCue += kBlock;
        }
        allocations += allocationCount() - before;
        benchmark::DoNotOptimize(buffer.data());
    }
    // One second of sound per iteration: CPU seconds per iteration x 100 is the share of a core.
    state.counters["core %"] = 100 * (threadSeconds() - t0) / static_cast<double>(state.iterations());
    state.counters["allocs"] = static_cast<double>(allocations);
}

BENCHMARK_CAPTURE(mixOneSecond, title tune, Tune::Title, false)
    ->Name("audio/1 s of title tune")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(mixOneSecond, busy play, Tune::Play, true)
    ->Name("audio/1 s of busy play")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
