/*
 * Checks the token stream that chain_iterators builds from a list of iterator expressions: a run
 * of method calls for a short list, a tree of nested calls for a long one. One test compares small
 * results with exact text. The other sends large results through a recursive walk that gathers
 * leaf names and nesting depth, so a lost, repeated or reordered iterator shows up.
 */
#include "zorv_ecs_macros/src/iter_chain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"

namespace {

using derive_test::contains;
using derive_test::lex_ok;
using derive_test::same_as;
using zorv_ecs_macros::iter_chain::chain_iterators;
using zorv_syntax::TokenStream;

std::vector<TokenStream> iterators(size_t count) {
  std::vector<TokenStream> out;
  for (size_t i = 0; i < count; ++i) out.push_back(lex_ok("it" + std::to_string(i) + "()"));
  return out;
}

// The `it<N>` names in order of appearance, and the deepest group nesting.
void walk(const TokenStream& tokens, size_t depth, std::vector<std::string>& names,
          size_t& deepest) {
  // Recorded on entry, so an empty group such as the `()` of `it0()` still counts as a level.
  deepest = std::max(deepest, depth);
  for (const auto& tree : tokens) {
    if (tree.is_group()) {
      walk(tree.group().stream(), depth + 1, names, deepest);
    } else if (tree.is_ident() && tree.ident().text().starts_with("it") &&
               tree.ident().text() != "iter") {
      // `iter` is excluded above because the path `::core::iter` would otherwise be counted as a
      // leaf.
      names.push_back(tree.ident().text());
    }
  }
}

TEST(IterChainTest, SixteenIteratorsChainOneAfterAnotherAndMoreFormATree) {
  EXPECT_TRUE(same_as(chain_iterators({}), "::core::iter::empty()"));
  EXPECT_TRUE(
      same_as(chain_iterators(iterators(2)), "::core::iter::empty().chain(it0()).chain(it1())"));
  const TokenStream sixteen = chain_iterators(iterators(16));
  EXPECT_TRUE(contains(sixteen, "::core::iter::empty().chain(it0())"));
  EXPECT_TRUE(contains(sixteen, ".chain(it15())"));
  EXPECT_FALSE(contains(sixteen, "::core::iter::Iterator::chain"));
  // Seventeen is the first count to form a tree. Each split gives the smaller half to the left: 17
  // into 8 and 9, 9 into 4 and 5, 5 into 2 and 3.
  EXPECT_TRUE(
      same_as(chain_iterators(iterators(17)),
              "::core::iter::Iterator::chain("
              "::core::iter::Iterator::chain("
              "::core::iter::Iterator::chain(::core::iter::Iterator::chain(it0(), it1()),"
              " ::core::iter::Iterator::chain(it2(), it3())),"
              " ::core::iter::Iterator::chain(::core::iter::Iterator::chain(it4(), it5()),"
              " ::core::iter::Iterator::chain(it6(), it7()))),"
              " ::core::iter::Iterator::chain("
              "::core::iter::Iterator::chain(::core::iter::Iterator::chain(it8(), it9()),"
              " ::core::iter::Iterator::chain(it10(), it11())),"
              " ::core::iter::Iterator::chain(::core::iter::Iterator::chain(it12(), it13()),"
              " ::core::iter::Iterator::chain(it14(),"
              " ::core::iter::Iterator::chain(it15(), it16())))))"));
}

TEST(IterChainTest, ManyIteratorsKeepTheirOrderAndNestLogarithmically) {
  for (size_t count : {17, 100, 130, 1000}) {
    std::vector<std::string> names;
    size_t deepest = 0;
    walk(chain_iterators(iterators(count)), 0, names, deepest);
    // Fatal, so that the loop below can't index past the end of names.
    ASSERT_EQ(names.size(), count);
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(names[i], "it" + std::to_string(i));
    // One group per tree level, and the leaf's own call parentheses.
    size_t levels = 0;
    while ((size_t{1} << levels) < count) ++levels;
    // For 17, 2^4 is too small and 2^5 is enough, so levels is 5 and the depth 6; for 1000 they
    // are 10 and 11.
    EXPECT_EQ(deepest, levels + 1) << count << " iterators";
  }
}

}  // namespace
