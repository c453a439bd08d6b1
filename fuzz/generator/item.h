// The structure-aware generator: the fuzzer's bytes steer the choices that
// build one item declaration (struct, enum or union, generics, where clause,
// fields, variants), decorated with helper attributes from a derive's
// vocabulary, well formed and broken. Nodes that a `macro_rules!` fragment
// would carry are now and then marked to become invisible groups
// (invisible.h).
#pragma once

#include <string>

#include "fuzz/generator/choices.h"
#include "fuzz/generator/vocabulary.h"

namespace zorv_fuzz {

// Rust source text of one item.
std::string generate_item(Choices& choices, const Vocabulary& vocabulary);

}  // namespace zorv_fuzz
