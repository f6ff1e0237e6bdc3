#include <benchmark/benchmark.h>
static void bm(benchmark::State& s) { for (auto _ : s) {} }
BENCHMARK(bm);
