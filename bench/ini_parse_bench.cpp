// Reading a cfg.ini grows linearly with the number of keys (sections and
// keys are looked up by name): 100 000 keys take well under a second, where
// a search of every earlier key took 13 s. The rate is reported in keys per
// second. Run: build/bench/ini_parse_bench
#include "config/IniFile.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string ManyKeys(int keys) {
    std::string text = "[OPT]\n";
    for (int i = 0; i < keys; ++i) text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    return text;
}

void ParseKeys(benchmark::State& state) {
    const std::string text = ManyKeys(int(state.range(0)));
    for (auto _ : state) {
        vorla::IniFile ini;
        ini.Parse(text);
        benchmark::DoNotOptimize(ini.GetInt("OPT", "Key0", -1));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(ParseKeys)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
