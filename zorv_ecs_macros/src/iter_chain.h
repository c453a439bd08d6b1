// Iterators of many fields made into one.
#pragma once

#include <vector>

#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros::iter_chain {

// An expression yielding what each of `iterators` yields, in order, without
// allocating. Up to 16 iterators it is `::core::iter::empty()` followed by
// one `.chain(..)` each; from 17 on, a balanced tree of
// `::core::iter::Iterator::chain(a, b)` calls, whose type nests as deep as the
// logarithm of their number: a chain as deep as a wide item overflows the
// trait solver's recursion limit, and well before that slows the type check.
zorv_syntax::TokenStream chain_iterators(const std::vector<zorv_syntax::TokenStream>& iterators);

}  // namespace zorv_ecs_macros::iter_chain
