// Unicode letter case, independent of the C locale, for snake-case names.
#pragma once

namespace zorv_macro_utils::label {

// The Unicode Uppercase and Lowercase properties.
bool is_uppercase(char32_t c);
bool is_lowercase(char32_t c);

// The first character of the full lowercase mapping of `c` (`c` itself when
// it has none): `İ` lowercases to "i̇", of which this gives `i`.
char32_t first_lowercase(char32_t c);

}  // namespace zorv_macro_utils::label
