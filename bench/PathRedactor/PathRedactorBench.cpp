// Redacting a name of 10 KB and of 100 KB in an application's place, made of words that nearly spell
// the user's names, so that every letter could start one: the time must grow with the text's length,
// not with its square.
#include "SorvikKnowledge/PathRedactor.hpp"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace sorvik {
namespace {

const std::string home = "/home/bo";

std::string nearMisses(std::size_t size) {
    // Full of o, whose ASCII spellings begin the surname, but of no ø or oe, which are looked for too.
    const std::vector<std::string> words{"odeon", "godot", "bjorq", "odegar", "muellex", "djordj", "yoyo"};
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i)
        text += words[i % words.size()] + "-";
    text.resize(size);
    return text;
}

void nearlyTheUsersNames(benchmark::State& state) {
    const PathRedactor redactor(home, {}, "bo", "Bjørn Ødegård");
    const auto path = home + "/.config/" + nearMisses(static_cast<std::size_t>(state.range(0)));
    // A name found would end the search early.
    if (redactor.redactedPattern(path).ends_with("<name>"))
        state.SkipWithError("the text holds a name of the user");
    for (auto _ : state)
        benchmark::DoNotOptimize(redactor.redact(path));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

} // namespace
} // namespace sorvik

BENCHMARK(sorvik::nearlyTheUsersNames)
    ->Name("PathRedactor/nearlyTheUsersNames")
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
