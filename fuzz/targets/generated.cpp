// The bytes steer the item generator; the item, decorated with the helper
// attributes of one derive (ZORV_FUZZ_DERIVE names it), goes to that derive.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/generator/invisible.h"
#include "fuzz/generator/item.h"
#include "fuzz/support/check.h"
#include "fuzz/support/derive_check.h"
#include "fuzz/support/test_package.h"
#include "zorv_syntax/src/lexer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zorv_fuzz::use_test_package();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const unsigned slot = zorv_fuzz::slot_of(ZORV_FUZZ_DERIVE);
  zorv_fuzz::Choices choices(std::span<const uint8_t>(data, size));
  const std::string item =
      zorv_fuzz::generate_item(choices, zorv_fuzz::vocabulary_of(ZORV_FUZZ_DERIVE));
  auto tokens = zorv_syntax::lex(item);
  if (!tokens) zorv_fuzz::fail("the generator made an item that does not lex", item);
  zorv_fuzz::check_derive(slot, zorv_fuzz::invisible_groups(*tokens));
  return 0;
}
