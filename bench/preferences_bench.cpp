// How the time to dump a script run and to read a preference file grows with the number of
// stored keys: both must stay linear, or a large file stalls the game at start.
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/script_runner.h"
#include "platform/preference_file.h"
#include "platform/runtime.h"

namespace {

std::map<std::string, std::int32_t> ManyKeys(std::int64_t count) {
    std::map<std::string, std::int32_t> values;
    for (std::int64_t i = 0; i < count; ++i)
        values.emplace("Key" + std::to_string(i), static_cast<std::int32_t>(i));
    return values;
}

void DumpWithStoredKeys(benchmark::State& state) {
    sb::Runtime runtime;
    for (const auto& [key, value] : ManyKeys(state.range(0))) runtime.Prefs().SetInt(key, value);
    std::ostringstream out;
    sb::ScriptRunner runner(runtime, out, out, "bench");
    for (auto _ : state) benchmark::DoNotOptimize(runner.Dump());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(DumpWithStoredKeys)->Arg(20000)->Arg(40000)->Arg(80000)->Complexity(benchmark::oN);

void ReadPreferenceFile(benchmark::State& state) {
    const std::string text = sb::WritePreferenceFile(ManyKeys(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(sb::ParsePreferenceFile(text));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ReadPreferenceFile)->Arg(20000)->Arg(80000)->Arg(320000)->Complexity(benchmark::oN);

}  // namespace
