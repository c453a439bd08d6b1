/*
 * Verifies that the FQ values turn into absolute `::core` paths, first one by one and then spliced
 * into a template. Absolute paths matter because generated code lands in scopes where a short name
 * such as Option may mean something else.
 */
#include "zorv_macro_utils/src/fq_std.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zorv_syntax/src/lexer.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_macro_utils::fq_std {
namespace {

using zorv_syntax::TokenStream;

struct Case {
  TokenStream tokens;
  const char* path;
};

TEST(FqStd, EachValueWritesItsPathAtTheCallSite) {
  // A new FQ value needs a row here with the exact path it should write.
  const std::vector<Case> cases = {
      {zorv_syntax::to_token_stream(FQClone{}), "::core::clone::Clone"},
      {zorv_syntax::to_token_stream(FQDefault{}), "::core::default::Default"},
      {zorv_syntax::to_token_stream(FQOption{}), "::core::option::Option"},
      {zorv_syntax::to_token_stream(FQResult{}), "::core::result::Result"},
      {zorv_syntax::to_token_stream(FQSend{}), "::core::marker::Send"},
      {zorv_syntax::to_token_stream(FQSync{}), "::core::marker::Sync"},
      {zorv_syntax::to_token_stream(FQInto{}), "::core::convert::Into"},
      {zorv_syntax::to_token_stream(FQIterator{}), "::core::iter::Iterator"},
  };
  for (const Case& c : cases) {
    // The wanted tokens are lexed from text and so carry source positions, while the written ones
    // sit at the call site. The token comparison therefore cannot cover spans, and the loop below
    // checks them separately.
    const TokenStream want = zorv_syntax::lex(c.path).value();
    EXPECT_TRUE(zorv_syntax::same_tokens(c.tokens, want))
        << c.tokens.to_string() << " is not " << want.to_string();
    for (const auto& tree : c.tokens) EXPECT_TRUE(tree.span().is_call_site()) << c.path;
  }
}

// No group around the path, so it can stand before `::`, after `as` or in a
// bound list.
TEST(FqStd, StandsWhereverAPathMayStand) {
  // The names after the text are the placeholders, each written with `#` in it, and the call
  // supplies a value for each by the same name. `#Option::Some(x)` must read as one longer path,
  // `::core::option::Option::Some(x)`.
  const zorv_syntax::Template tmpl(
      "#Option::Some(x); <T as #Default>::default(); Self: #Send + #Sync",
      {"Option", "Default", "Send", "Sync"});
  const TokenStream out = tmpl(
      {{"Option", FQOption{}}, {"Default", FQDefault{}}, {"Send", FQSend{}}, {"Sync", FQSync{}}});
  const TokenStream want = zorv_syntax::lex(
                               "::core::option::Option::Some(x); <T as "
                               "::core::default::Default>::default(); Self: "
                               "::core::marker::Send + ::core::marker::Sync")
                               .value();
  EXPECT_TRUE(zorv_syntax::same_tokens(out, want)) << out.to_string() << "\n" << want.to_string();
}

}  // namespace
}  // namespace zorv_macro_utils::fq_std
