// A bound on how deep a TOML document nests, taken before the TOML reader
// sees it: the reader recurses once per level and runs out of stack on
// documents tens of thousands of levels deep.
#pragma once

#include <cstddef>
#include <string_view>

namespace zorv_macro_utils::zorv_manifest {

inline constexpr size_t kMaxManifestNesting = 256;

// At least as deep as any table or value of `text` nests (dotted keys and
// table headers count one level per segment, arrays and inline tables one
// level each), assuming `text` is TOML; strings and comments do not count.
size_t nesting_depth(std::string_view text);

}  // namespace zorv_macro_utils::zorv_manifest
