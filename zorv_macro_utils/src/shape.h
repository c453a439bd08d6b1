// The one shape check that several derives share: structs only.
#pragma once

#include <string_view>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_macro_utils::shape {

// The fields of a struct; for an enum or a union the error
// "#[{derive_text}] only supports structs, not enums" (or "not unions") at
// the `enum` or `union` keyword.
zorv_syntax::Result<const zorv_syntax::Fields*> get_struct_fields(const zorv_syntax::Data& data,
                                                                  std::string_view derive_text);

}  // namespace zorv_macro_utils::shape
