// The label-trait derive and the small identifier utilities beside it.
#pragma once

#include <string>
#include <string_view>

#include "zorv_syntax/src/syntax.h"
#include "zorv_syntax/src/token.h"

namespace zorv_macro_utils::label {

// The whole output of a label-trait derive (`ScheduleLabel`, `SystemSet`).
zorv_syntax::TokenStream derive_label(const zorv_syntax::DeriveInput& input,
                                      std::string_view trait_name,
                                      const zorv_syntax::Path& trait_path);

// `value` with "X" appended until its text differs from every identifier in
// `haystack` (nested groups and lifetime names included); `value`'s span.
zorv_syntax::Ident ensure_no_collision(zorv_syntax::Ident value,
                                       const zorv_syntax::TokenStream& haystack);

// The lifetime `'name`, with "X" appended while the item declares a lifetime
// of that text: a lifetime that generated code binds inside the item's
// implementations (`type Trigger<'a>`, `for<'a>`) may not shadow the item's.
zorv_syntax::Lifetime fresh_lifetime(std::string_view name, const zorv_syntax::Generics& generics);

// `FooBar` gives `foo_bar`, `XMLReader` gives `xml_reader`; letters of any
// script, by their Unicode case whatever the C locale.
std::string pascal_to_snake_case(std::string_view text);

}  // namespace zorv_macro_utils::label
