#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/micro/register.h"

int main(int argc, char** argv) {
  // The derives stop without a package manifest to name the engine from.
  setenv("CARGO_MANIFEST_DIR", ZORV_BENCH_MANIFEST_DIR, 1);
  zorv_bench::register_derive_benchmarks();
  zorv_bench::register_syntax_benchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
