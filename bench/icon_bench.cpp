// What the window icon costs at start-up: the 64 px picture drawn from the ship's
// parts, and the largest installed size for comparison.
#include <benchmark/benchmark.h>

#include "render/ship_icon.h"

namespace {

void BM_ShipIcon(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(rasteriseShipIcon(size));
}
BENCHMARK(BM_ShipIcon)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
