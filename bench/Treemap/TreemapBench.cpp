// Lays out 10,000 weights spread like the sizes of a folder's children: a few large, many small.
#include "SorvikCore/SquarifiedTreemap.hpp"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <random>

namespace {

// Draws the weights once, outside the timed loop, then lays the same list out in a fixed 1920 by
// 1080 rectangle on each iteration.
std::vector<std::pair<std::uint32_t, double>> weights(std::size_t count) {
    std::mt19937_64 random(42);
    // The median weight is e^10, about 22,000, and one deviation up is already 20 times that.
    std::lognormal_distribution<double> size(10, 3);
    std::vector<std::pair<std::uint32_t, double>> items;
    items.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        items.emplace_back(static_cast<std::uint32_t>(i), size(random));
    return items;
}

void layoutTenThousand(benchmark::State& state) {
    const auto items = weights(10'000);
    for (auto _ : state) {
        auto tiles = sorvik::SquarifiedTreemap::layout(items, sorvik::Rect{0, 0, 1920, 1080});
        // Keeps the compiler from discarding a layout whose result nothing reads.
        benchmark::DoNotOptimize(tiles.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(items.size()));
}
BENCHMARK(layoutTenThousand)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
