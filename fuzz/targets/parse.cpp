// Any bytes as an item declaration: the parser never crashes; a parsed item
// prints back to tokens that parse again to the same item.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/support/check.h"
#include "zorv_syntax/src/lexer.h"
#include "zorv_syntax/src/syntax.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto tokens = zorv_syntax::lex(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!tokens) return 0;
  auto input = zorv_syntax::parse_derive_input(*tokens);
  if (!input) {
    zorv_fuzz::check_round_trip(input.error().to_compile_error());
    return 0;
  }
  const auto printed = zorv_syntax::to_token_stream(*input);
  if (!zorv_syntax::same_tokens(printed, *tokens)) {
    zorv_fuzz::fail("a parsed item prints other tokens", printed.to_string());
  }
  auto again = zorv_syntax::parse_derive_input(printed);
  if (!again) zorv_fuzz::fail("a printed item does not parse", printed.to_string());
  if (!zorv_fuzz::identical(zorv_syntax::to_token_stream(*again), printed)) {
    zorv_fuzz::fail("a printed item parses to another item", printed.to_string());
  }
  return 0;
}
