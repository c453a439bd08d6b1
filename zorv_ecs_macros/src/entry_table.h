// The fifteen derives by name, in the order of the declaration table; slot n
// of the Rust face is entry n - 1, and the Rust face takes its names from here.
#pragma once

#include <span>
#include <string_view>

#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros {

struct DeriveEntry {
  std::string_view name;
  zorv_syntax::TokenStream (*function)(const zorv_syntax::TokenStream&);
};

std::span<const DeriveEntry> derive_entries();

// The entry of the derive called `name`, or nullptr.
const DeriveEntry* find_derive(std::string_view name);

}  // namespace zorv_ecs_macros
