// Each derive on each of its inputs, from lexed tokens to generated tokens.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/micro/inputs.h"
#include "bench/micro/register.h"
#include "zorv_ecs_macros/src/entry_table.h"
#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/lexer.h"

namespace zorv_bench {

namespace {

using zorv_syntax::TokenStream;

// Why the derive cannot be measured on this input, or empty: a derive that
// answers with compile errors would time its error path, not its templates.
std::string unusable(const zorv_ecs_macros::DeriveEntry& entry, const TokenStream& tokens) {
  try {
    const std::string out = entry.function(tokens).to_string();
    if (out.find("not implemented yet") != std::string::npos) return "not implemented yet";
    if (out.find("compile_error") != std::string::npos) return "compile errors: " + out;
    return "";
  } catch (const zorv_syntax::Stop& stop) {
    return std::string("stopped: ") + stop.what();
  }
}

void run_derive(benchmark::State& state, const BenchInput& input) {
  const zorv_ecs_macros::DeriveEntry* entry = zorv_ecs_macros::find_derive(input.derive);
  const TokenStream tokens = zorv_syntax::lex(input.source).value();
  if (const std::string why = unusable(*entry, tokens); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  size_t out_tokens = 0;
  for (auto _ : state) {
    TokenStream out = entry->function(tokens);
    out_tokens = count_tokens(out);
    benchmark::DoNotOptimize(out);
  }
  per_token(state, count_tokens(tokens));
  state.counters["out_tokens"] = static_cast<double>(out_tokens);
}

}  // namespace

void register_derive_benchmarks() {
  for (const BenchInput& input : derive_inputs()) {
    benchmark::RegisterBenchmark(("derive/" + input.derive + "/" + input.shape).c_str(), run_derive,
                                 input);
  }
}

}  // namespace zorv_bench
