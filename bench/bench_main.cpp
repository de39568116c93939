// The benchmark program's entry; each bench_*.cpp adds its own cases.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
