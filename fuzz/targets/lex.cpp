// Any bytes as Rust source: the lexer never crashes, and what it gives
// prints and lexes back to the same tokens, the same way twice.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/support/check.h"
#include "zorv_syntax/src/lexer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  auto tokens = zorv_syntax::lex(source);
  auto again = zorv_syntax::lex(source);
  if (tokens.ok() != again.ok()) zorv_fuzz::fail("the lexer judged the same text twice apart");
  if (!tokens) return 0;
  if (!zorv_fuzz::identical(*tokens, *again)) zorv_fuzz::fail("the lexer gave two outputs");
  zorv_fuzz::check_round_trip(*tokens);
  zorv_fuzz::check_encoding(*tokens);
  return 0;
}
