#include "zorv_syntax/src/token.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/lexer.h"

namespace zorv_syntax {
namespace {

TEST(IdentTest, ValidityOfTexts) {
  struct Case {
    std::string text;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"x", true},
      {"_", true},
      {"_x", true},
      {"x1_y", true},
      {"größe", true},
      {"変数", true},
      {"fn", true},
      {"self", true},
      {"r#type", true},
      {"r#x", true},
      {"r#größe", true},
      {"", false},
      {"1x", false},
      {"a-b", false},
      {"a b", false},
      {"fieldr#x", false},
      {"r#", false},
      {"r#self", false},
      {"r#Self", false},
      {"r#super", false},
      {"r#crate", false},
      {"r#_", false},
      {"r#r#x", false},
      {"😀", false},
      {"x\xff", false},
      {"\xcc\x81x", false},
      // Letters of Unicode 15, 16 and 17, as the supported rustc knows them.
      {"f𑼄", true},
      {"𐗀", true},
      {"𐥀_", true},
      {"𿿽", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Ident::is_valid(c.text), c.valid) << c.text;
    if (c.valid) {
      EXPECT_NO_THROW(Ident(c.text, Span::call_site())) << c.text;
    } else {
      EXPECT_THROW(Ident(c.text, Span::call_site()), Stop) << c.text;
    }
  }
}

TEST(IdentTest, InvalidTextStopsWithItsName) {
  try {
    Ident("fieldr#x", Span::call_site());
    // Reached only if the constructor did not throw, as the test would otherwise pass without
    // having checked the message.
    FAIL() << "no stop";
  } catch (const Stop& stop) {
    EXPECT_STREQ(stop.what(), "`fieldr#x` is not a valid identifier");
  }
}

// `text()` leaves out the raw prefix and `to_string()` includes it. Equality takes rawness into
// account, so a raw identifier equals neither the bare word nor the plain identifier with the same
// text.
TEST(IdentTest, RawForms) {
  Ident raw("r#type", Span::call_site());
  EXPECT_TRUE(raw.is_raw());
  EXPECT_EQ(raw.text(), "type");
  EXPECT_EQ(raw.to_string(), "r#type");
  EXPECT_FALSE(raw.is_keyword());
  EXPECT_FALSE(raw == "type");

  Ident plain("type", Span::call_site());
  EXPECT_FALSE(plain.is_raw());
  EXPECT_TRUE(plain.is_keyword());
  EXPECT_FALSE(raw == plain);

  // `new_raw` takes the name without its prefix, and applies the same ban on `self` as the
  // `r#self` spelling.
  EXPECT_EQ(Ident::new_raw("match", Span::call_site()).to_string(), "r#match");
  EXPECT_THROW(Ident::new_raw("self", Span::call_site()), Stop);
}

TEST(IdentTest, Keywords) {
  for (const char* word : {"as",      "async", "await", "dyn", "try",    "yield",    "Self",
                           "self",    "super", "crate", "_",   "macro",  "abstract", "become",
                           "unsized", "where", "fn",    "pub", "struct", "while",    "$crate"}) {
    EXPECT_TRUE(is_keyword(word)) << word;
  }
  for (const char* word : {"gen", "union", "auto", "default", "macro_rules", "foo", "Fn", "",
                           "Entity", "x", "wher", "pubs", "$crat", "f0", "u32"}) {
    EXPECT_FALSE(is_keyword(word)) << word;
  }
}

TEST(LiteralTest, KindOfRepr) {
  struct Case {
    std::string repr;
    LitKind kind;
  };
  // The kind is worked out from the spelling alone. `1f32` is a float because of its suffix, but
  // in `0x1f32` the `f` is a hex digit, so that one stays an integer. A point or an exponent makes
  // a decimal number a float, and a minus sign needs digits after it.
  const std::vector<Case> cases = {
      {"b'x'", LitKind::Byte},
      {"b'\\n'", LitKind::Byte},
      {"'x'", LitKind::Char},
      {"'\\u{1F600}'", LitKind::Char},
      {"1", LitKind::Integer},
      {"0x1f", LitKind::Integer},
      {"0x1f32", LitKind::Integer},
      {"0b1010_u8", LitKind::Integer},
      {"1u8", LitKind::Integer},
      {"1_000", LitKind::Integer},
      {"-7", LitKind::Integer},
      {"1.0", LitKind::Float},
      {"1.", LitKind::Float},
      {"1e5", LitKind::Float},
      {"1E-5", LitKind::Float},
      {"1e_5", LitKind::Float},
      {"1f32", LitKind::Float},
      {"2.5e3f64", LitKind::Float},
      {"-1.5", LitKind::Float},
      {"\"a\"", LitKind::Str},
      {"\"a\"suffix", LitKind::Str},
      {"r\"a\"", LitKind::StrRaw},
      {"r#\"a\"#", LitKind::StrRaw},
      {"b\"a\"", LitKind::ByteStr},
      {"br\"a\"", LitKind::ByteStrRaw},
      {"br##\"a\"##", LitKind::ByteStrRaw},
      {"c\"a\"", LitKind::CStr},
      {"cr\"a\"", LitKind::CStrRaw},
      {"", LitKind::Err},
      {"x", LitKind::Err},
      {"r", LitKind::Err},
      {"-", LitKind::Err},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Literal(c.repr, Span::call_site()).kind(), c.kind) << c.repr;
  }
}

TEST(LiteralTest, StrValue) {
  struct Case {
    std::string repr;
    std::optional<std::string> value;
  };
  const std::vector<Case> cases = {
      {"\"plain\"", "plain"},
      {"\"\"", ""},
      {"\"a\\nb\\rc\\td\"", "a\nb\rc\td"},
      {"\"\\'\\\"\\\\\\0\"", std::string("'\"\\\0", 4)},
      {"\"\\x41\\x7F\"", "A\x7f"},
      {"\"\\u{e9}\\u{1F600}\\u{1_F600}\"", "é😀😀"},
      {"\"a\\\n    \t b\"", "ab"},
      {"\"é変\"", "é変"},
      {"\"a\"suffix", "a"},
      {"r\"a\\n\"", "a\\n"},
      {"r#\"a\"b\"#", "a\"b"},
      {"r##\"x\"#y\"##", "x\"#y"},
      {"r\"\"", ""},
      {"\"\\q\"", std::nullopt},
      {"\"\\x80\"", std::nullopt},
      {"\"\\u{D800}\"", std::nullopt},
      {"\"\\u{110000}\"", std::nullopt},
      {"\"\\u{}\"", std::nullopt},
      {"\"unterminated", std::nullopt},
      {"b\"x\"", std::nullopt},
      {"c\"x\"", std::nullopt},
      {"'a'", std::nullopt},
      {"1", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Literal(c.repr, Span::call_site()).str_value(), c.value) << c.repr;
  }
}

TEST(LiteralTest, StringEscapes) {
  struct Case {
    std::string value;
    std::string repr;
  };
  const std::vector<Case> cases = {
      {"a\"b", "\"a\\\"b\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"\n\r\t", "\"\\n\\r\\t\""},
      {std::string("\0", 1), "\"\\0\""},
      {"\x01\x1f\x7f", "\"\\u{1}\\u{1f}\\u{7f}\""},
      {"é😀", "\"é😀\""},
      {"'", "\"'\""},
      {"bad\xff", "\"bad\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) {
    Literal literal = Literal::string(c.value);
    EXPECT_EQ(literal.repr(), c.repr);
    EXPECT_EQ(literal.kind(), LitKind::Str);
  }
}

TEST(LiteralTest, IntegerUnsuffixed) {
  EXPECT_EQ(Literal::integer_unsuffixed(0).repr(), "0");
  // The largest 64-bit value must print in full, which a detour through a signed or floating type
  // would spoil.
  EXPECT_EQ(Literal::integer_unsuffixed(UINT64_MAX).repr(), "18446744073709551615");
  EXPECT_EQ(Literal::integer_unsuffixed(3).kind(), LitKind::Integer);
}

TEST(GroupTest, OneSpanSetsAllThree) {
  Span span{7, 2, 3};
  Group group(Delimiter::Brace, TokenStream(), span);
  EXPECT_EQ(group.span_open(), span);
  EXPECT_EQ(group.span_close(), span);

  // Starts with three different spans, so that one left unchanged by `set_span` would show up.
  TokenTree tree =
      Group(Delimiter::Parenthesis, TokenStream(), Span{1, 1, 1}, Span{2, 1, 1}, Span{3, 1, 5});
  tree.set_span(span);
  EXPECT_EQ(tree.span(), span);
  EXPECT_EQ(tree.group().span_open(), span);
  EXPECT_EQ(tree.group().span_close(), span);
}

TEST(TokenStreamTest, ToStringOfLexedText) {
  struct Case {
    std::string source;
    std::string printed;
  };
  // A blank separates tokens except after joint punctuation and after a lifetime's apostrophe. In
  // `a::b` the second colon is followed by a name and gets its blank, but in `::<` it is joint
  // with `<`, so the three print together.
  const std::vector<Case> cases = {
      {"a::b::<C>()", "a :: b ::< C > ()"},
      {"(a, b)", "(a , b)"},
      {"{ }", "{}"},
      {"[x]", "[x]"},
      {"&'a mut T", "& 'a mut T"},
      {"x += 1 ..= 2", "x += 1 ..= 2"},
      {"r#type", "r#type"},
      {"#[doc = \"x\"]", "# [doc = \"x\"]"},
      {"f(1.0f32, b'x', \"s\")", "f (1.0f32 , b'x' , \"s\")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lex(c.source)->to_string(), c.printed) << c.source;
  }
}

// A group without a delimiter leaves no trace in the text, so its bounds can't be recovered by
// lexing the output again.
TEST(TokenStreamTest, NoneGroupPrintsContentsOnly) {
  TokenStream inner = lex("a + b").value();
  TokenStream stream = lex("x *").value();
  stream.push(Group(Delimiter::None, inner));
  EXPECT_EQ(stream.to_string(), "x * a + b");
}

// A joint `/` before `/` or `*` must not print as a comment opener.
TEST(TokenStreamTest, JointSlashNeverOpensAComment) {
  for (char next : {'/', '*'}) {
    TokenStream stream;
    stream.push(Punct('/', Spacing::Joint, Span::call_site()));
    stream.push(Punct(next, Spacing::Alone, Span::call_site()));
    stream.push(Ident("x", Span::call_site()));
    auto relexed = lex(stream.to_string());
    ASSERT_TRUE(relexed.ok()) << stream.to_string();
    // Had `//` been printed together, the comment would have swallowed `x` and left fewer than
    // three tokens.
    EXPECT_EQ(relexed->size(), 3u) << stream.to_string();
  }
}

// Layout and spans are ignored, but joint spacing, delimiters, the raw prefix, a literal's exact
// spelling and the number of tokens in a group all count.
TEST(TokenStreamTest, SameTokensComparesStructureNotSpans) {
  auto tokens = [](const char* source) { return lex(source).value(); };
  EXPECT_TRUE(same_tokens(tokens("f(a, [b])"), tokens("f ( a ,\n [ b ] )")));
  EXPECT_TRUE(same_tokens(tokens("x"), lex("x", {.call_site_spans = true}).value()));
  EXPECT_FALSE(same_tokens(tokens("+="), tokens("+ =")));
  EXPECT_FALSE(same_tokens(tokens("(a)"), tokens("[a]")));
  EXPECT_FALSE(same_tokens(tokens("r#a"), tokens("a")));
  EXPECT_FALSE(same_tokens(tokens("1"), tokens("1u8")));
  EXPECT_FALSE(same_tokens(tokens("(a)"), tokens("(a b)")));
  EXPECT_FALSE(same_tokens(tokens("a"), tokens("\"a\"")));
}

// Covers a temporary and a named const stream as the argument, and an empty stream as the target.
TEST(TokenStreamTest, ExtendAppends) {
  TokenStream stream = lex("a").value();
  stream.extend(lex("b c").value());
  const TokenStream tail = lex("d").value();
  stream.extend(tail);
  EXPECT_EQ(stream.to_string(), "a b c d");
  TokenStream empty;
  empty.extend(lex("e").value());
  EXPECT_EQ(empty.to_string(), "e");
}

}  // namespace
}  // namespace zorv_syntax
