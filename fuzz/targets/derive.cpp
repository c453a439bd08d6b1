// Any bytes as the input of one derive (ZORV_FUZZ_DERIVE names it).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/support/derive_check.h"
#include "fuzz/support/test_package.h"
#include "zorv_syntax/src/lexer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zorv_fuzz::use_test_package();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static, so the name is looked up once, on the first input; an unknown name aborts there.
  static const unsigned slot = zorv_fuzz::slot_of(ZORV_FUZZ_DERIVE);
  auto tokens = zorv_syntax::lex(std::string_view(reinterpret_cast<const char*>(data), size));
  // Bytes that do not lex are passed over, not reported as a finding.
  if (tokens) zorv_fuzz::check_derive(slot, *tokens);
  return 0;
}
