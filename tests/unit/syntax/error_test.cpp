/*
 * Checks how errors gather messages with source ranges and turn into the `compile_error!` tokens
 * that a Rust macro hands back. Input is lexed from short strings, so the expected positions can
 * be counted by hand, with lines and columns starting at 1. Combining appends messages, and
 * rendering emits one macro call per message. Spans get their own checks because the expected
 * tokens are lexed from another string and sit at other positions.
 */
#include "zorv_syntax/src/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_syntax/src/lexer.h"

namespace zorv_syntax {
namespace {

using derive_test::lex_ok;

std::vector<std::string> texts(const Error& error) {
  std::vector<std::string> out;
  for (const auto& message : error.messages()) out.push_back(message.text);
  return out;
}

TEST(Error, SpannedCoversFirstToLastToken) {
  const TokenStream tokens = lex_ok("a +\n  b::c");
  const Error error = Error::spanned(tokens, "bad");
  ASSERT_EQ(error.messages().size(), 1u);
  const Error::Message& message = error.messages()[0];
  EXPECT_EQ(message.text, "bad");
  EXPECT_EQ(message.start, tokens[0].span());
  EXPECT_EQ(message.end, tokens[tokens.size() - 1].span());
  // The last token is `c`: after two spaces, `b` is at column 3, the colons at 4 and 5, and `c` at
  // 6.
  EXPECT_EQ(message.end.line, 2u);
  EXPECT_EQ(message.end.column, 6u);

  const TokenStream one = lex_ok("  x");
  const Error single = Error::spanned(one, "one");
  EXPECT_EQ(single.messages()[0].start, one[0].span());
  EXPECT_EQ(single.messages()[0].end, one[0].span());

  // An empty stream has no first or last token to take a span from, so both ends fall back to the
  // call site.
  const Error none = Error::spanned(TokenStream(), "none");
  EXPECT_TRUE(none.messages()[0].start.is_call_site());
  EXPECT_TRUE(none.messages()[0].end.is_call_site());

  // Over a macro's fragments (`$(...)`): from the first token inside to the
  // last; an empty fragment keeps its own span.
  const TokenStream fragments = derive_test::lex_expanded("$($(a) +) $(b $($(c)))");
  const Error inside = Error::spanned(fragments, "inside");
  EXPECT_EQ(inside.messages()[0].start.column, 5u);
  EXPECT_EQ(inside.messages()[0].end.column, 19u);
  const TokenStream empty = derive_test::lex_expanded("$()");
  EXPECT_EQ(Error::spanned(empty, "empty").messages()[0].start, empty[0].span());
}

TEST(Error, CombineKeepsOrder) {
  Error first(Span::call_site(), "1");
  Error second(Span::call_site(), "2");
  second.combine(Error(Span::call_site(), "3"));
  // `second` already holds 2 and 3, so this merge has to append a whole list and not just one
  // message.
  first.combine(second);
  first.combine(Error(Span::call_site(), "4"));
  EXPECT_EQ(texts(first), (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST(Error, RendersCompileErrorAcrossTheRange) {
  const TokenStream tokens = lex_ok("first middle last");
  const Span start = tokens[0].span();
  const Span end = tokens[2].span();
  const TokenStream out = Error(start, end, "a \"quoted\" \\ message").to_compile_error();

  EXPECT_TRUE(same_tokens(out, lex_ok(R"(::core::compile_error! { "a \"quoted\" \\ message" })")))
      << out.to_string();
  // The 8 tokens are four colons, `core`, `compile_error`, `!` and the brace group. Indexes 0 to 6
  // carry the start span; the group and the literal inside it carry the end span, so together they
  // mark the whole range.
  ASSERT_EQ(out.size(), 8u);
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(out[i].span(), start) << i;
  const Group& braces = out[7].group();
  EXPECT_EQ(braces.span(), end);
  EXPECT_EQ(braces.span_open(), end);
  EXPECT_EQ(braces.span_close(), end);
  ASSERT_EQ(braces.stream().size(), 1u);
  EXPECT_EQ(braces.stream()[0].span(), end);
  EXPECT_EQ(braces.stream()[0].literal().str_value(), "a \"quoted\" \\ message");
}

TEST(Error, RendersEveryMessageInOrder) {
  const TokenStream tokens = lex_ok("a b");
  Error error(tokens[0].span(), "first");
  error.combine(Error(tokens[1].span(), "second"));
  const TokenStream out = error.to_compile_error();
  EXPECT_TRUE(same_tokens(out, lex_ok("::core::compile_error! { \"first\" } "
                                      "::core::compile_error! { \"second\" }")))
      << out.to_string();
  // Each message takes 8 tokens, so the second begins at index 8 and its braces are at 15.
  ASSERT_EQ(out.size(), 16u);
  EXPECT_EQ(out[0].span(), tokens[0].span());
  EXPECT_EQ(out[7].group().span(), tokens[0].span());
  EXPECT_EQ(out[8].span(), tokens[1].span());
  EXPECT_EQ(out[15].group().span(), tokens[1].span());
}

}  // namespace
}  // namespace zorv_syntax
