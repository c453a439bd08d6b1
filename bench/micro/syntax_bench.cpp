// The layers under the derives alone: the lexer, the derive-input parser,
// the template builder, and the token codec of the compiler bridge.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/micro/inputs.h"
#include "bench/micro/register.h"
#include "zorv_ecs_macros/src/bridge.h"
#include "zorv_syntax/src/lexer.h"
#include "zorv_syntax/src/quote.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_bench {

namespace {

using zorv_syntax::Ident;
using zorv_syntax::Span;
using zorv_syntax::TokenStream;

// Times lexing together with the count_tokens walk over the result, since both sit inside the
// loop; each pass also destroys its own stream.
void run_lex(benchmark::State& state, const std::string& source) {
  size_t tokens = 0;
  for (auto _ : state) {
    auto lexed = zorv_syntax::lex(source);
    tokens = count_tokens(*lexed);
    benchmark::DoNotOptimize(lexed);
  }
  per_token(state, tokens);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}

// Lexes once up front, so the loop times parsing alone.
void run_parse(benchmark::State& state, const std::string& source) {
  const TokenStream tokens = zorv_syntax::lex(source).value();
  // A failing parse would time the error path, so such an input is reported as an error and
  // skipped.
  if (!zorv_syntax::parse_derive_input(tokens)) {
    state.SkipWithError("the input does not parse");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(zorv_syntax::parse_derive_input(tokens));
  per_token(state, count_tokens(tokens));
}

// The shape of most derive bodies: an impl header and one statement per
// field, built from a repetition of a template made once, as every derive
// makes its own.
void run_quote(benchmark::State& state) {
  // Static, so the runs for 1, 10, 100 and 1,000 fields share one template and the loop times its
  // expansion and the token count. The listed names are those written after `#` in the text, and
  // the same three are bound at each expansion.
  static const zorv_syntax::Template map_entities(R"(
    impl #P::entity::MapEntities for #Name {
      fn map_entities<M: #P::entity::EntityMapper>(&mut self, mapper: &mut M) {
        #(self.#member.map_entities(mapper);)*
      }
    }
  )",
                                                  {"P", "Name", "member"});
  std::vector<Ident> members;
  for (int64_t i = 0; i < state.range(0); ++i) {
    members.push_back(zorv_syntax::format_ident("f{}", {std::to_string(i)}));
  }
  const TokenStream path = zorv_syntax::lex("zorv_ecs").value();
  const Ident name("Large", Span::call_site());
  size_t tokens = 0;
  for (auto _ : state) {
    TokenStream out = map_entities({{"P", path}, {"Name", name}, {"member", members}});
    tokens = count_tokens(out);
    benchmark::DoNotOptimize(out);
  }
  // Generated tokens are counted here, as the input is a number of fields and not a token stream.
  per_token(state, tokens);
}

// One iteration is an encode and a decode. The byte figure is the size of the encoded buffer,
// counted once although the loop both writes and reads it.
void run_codec(benchmark::State& state, const std::string& source) {
  const TokenStream tokens = zorv_syntax::lex(source).value();
  size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> encoded = zorv_ecs_macros::bridge::encode(tokens);
    bytes = encoded.size();
    benchmark::DoNotOptimize(zorv_ecs_macros::bridge::decode(encoded));
  }
  per_token(state, count_tokens(tokens));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

}  // namespace

void register_syntax_benchmarks() {
  for (const BenchInput& input : derive_inputs()) {
    if (input.derive != "Component" && input.derive != "QueryData") continue;
    const std::string suffix = "/" + input.derive + "/" + input.shape;
    // The arguments after the function are copied into the benchmark, which runs only after this
    // loop and its vector of inputs are gone.
    benchmark::RegisterBenchmark(("lex" + suffix).c_str(), run_lex, input.source);
    benchmark::RegisterBenchmark(("parse" + suffix).c_str(), run_parse, input.source);
    benchmark::RegisterBenchmark(("codec_round_trip" + suffix).c_str(), run_codec, input.source);
  }
  // Powers of ten from 1 to 1,000 reach run_quote as state.range(0), the number of fields.
  benchmark::RegisterBenchmark("quote/map_entities_fields", run_quote)
      ->RangeMultiplier(10)
      ->Range(1, 1000);
}

}  // namespace zorv_bench
