// The properties of one derive on one input, through the entry table and
// through the C ABI that the Rust face calls.
#pragma once

#include <string_view>

#include "zorv_syntax/src/token.h"

namespace zorv_fuzz {

// The slot (1 to 15) of the derive called `name`; a finding when there is none.
unsigned slot_of(std::string_view name);

void check_derive(unsigned slot, const zorv_syntax::TokenStream& input);

}  // namespace zorv_fuzz
