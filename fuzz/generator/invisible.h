// Items as `macro_rules!` hands them to a derive: the generator marks the
// nodes that a fragment (`$t:ty`, `$v:vis`, `$m:meta`, ...) would carry, and
// the marked runs become invisible groups once the text is lexed.
#pragma once

#include <string_view>

#include "zorv_syntax/src/token.h"

namespace zorv_fuzz {

inline constexpr std::string_view kFragmentStart = "__zorv_fragment_start";
inline constexpr std::string_view kFragmentEnd = "__zorv_fragment_end";

// `tokens` with each run between the markers in a group of delimiter none;
// the two markers of a run stand in one token stream, as the generator
// writes them around balanced nodes.
zorv_syntax::TokenStream invisible_groups(const zorv_syntax::TokenStream& tokens);

}  // namespace zorv_fuzz
