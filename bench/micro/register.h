// The benchmark groups, registered at start-up because their inputs are
// built at run time.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

namespace zorv_bench {

void register_derive_benchmarks();
void register_syntax_benchmarks();

// Figures per input token: tokens/s as items/s, and the time of one token.
inline void per_token(benchmark::State& state, size_t tokens) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * tokens));
  state.counters["tokens"] = static_cast<double>(tokens);
  state.counters["time/token"] = benchmark::Counter(
      static_cast<double>(tokens),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace zorv_bench
