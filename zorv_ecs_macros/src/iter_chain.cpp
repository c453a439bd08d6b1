/*
 * Writes one Rust expression that chains many iterators, flat for a short list and by recursive
 * halving for a longer one.
 */
#include "zorv_ecs_macros/src/iter_chain.h"

#include <span>

#include "zorv_syntax/src/quote.h"

namespace zorv_ecs_macros::iter_chain {

using zorv_syntax::Template;
using zorv_syntax::TokenStream;

namespace {

constexpr size_t kMaxLinearChain = 16;

// `iterators` is never empty.
TokenStream balanced_chain(std::span<const TokenStream> iterators) {
  if (iterators.size() == 1) return iterators.front();
  static const Template chain("::core::iter::Iterator::chain(#first, #second)",
                              {"first", "second"});
  // Rounds down, so 17 splits into 8 and 9. The size is at least 2 here, so neither half is empty.
  const size_t half = iterators.size() / 2;
  return chain({{"first", balanced_chain(iterators.first(half))},
                {"second", balanced_chain(iterators.subspan(half))}});
}

}  // namespace

TokenStream chain_iterators(const std::vector<TokenStream>& iterators) {
  // An empty list takes this branch and becomes a bare `::core::iter::empty()`.
  if (iterators.size() <= kMaxLinearChain) {
    static const Template linear("::core::iter::empty() #(.chain(#iterators))*", {"iterators"});
    return linear({{"iterators", iterators}});
  }
  return balanced_chain(iterators);
}

}  // namespace zorv_ecs_macros::iter_chain
