/*
 * Checks the lexer from source text to token trees, including positions, error messages and
 * printing. Successful lexing is compared through a compact textual shape, by lexing the printed
 * output again, or by reading spans and literal values directly. Failing input is checked by its
 * first message and the line and column that message carries. The last test covers the UTF-8
 * helpers on their own.
 */
#include "zorv_syntax/src/lexer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "zorv_syntax/src/lexer_xid.h"
#include "zorv_syntax/src/parse.h"

namespace zorv_syntax {
namespace {

// One word per token: `ident:x`, `raw:x`, `lit:1`, `punct:+` (`punct:++` when
// joint), and groups as `(...)`, `[...]`, `{...}`.
std::string shape(const TokenStream& stream) {
  std::string out;
  for (const auto& tree : stream) {
    if (!out.empty()) out += ' ';
    if (tree.is_ident()) {
      // The text of a raw identifier comes without its `r#`, so the prefix word is what tells
      // `r#type` from `type`.
      out += (tree.ident().is_raw() ? "raw:" : "ident:") + tree.ident().text();
    } else if (tree.is_literal()) {
      out += "lit:" + tree.literal().repr();
    } else if (tree.is_punct()) {
      // The explicit std::string matters: adding a char to a string literal would move a pointer
      // instead of appending.
      out += std::string("punct:") + tree.punct().as_char();
      // Joint means the next punctuation or lifetime name follows directly. `+=-` therefore gives
      // `punct:++ punct:=+ punct:-`, where only the last one stands alone.
      if (tree.punct().spacing() == Spacing::Joint) out += '+';
    } else {
      // The numeric value of the delimiter is the index, so this order must follow the enum.
      const char* delimiters[] = {"()", "{}", "[]", "<>"};
      const char* pair = delimiters[static_cast<int>(tree.group().delimiter())];
      // The nested call starts with its own empty string, so no space follows the opening
      // delimiter and an empty group comes out as a bare pair.
      out += pair[0] + shape(tree.group().stream()) + pair[1];
    }
  }
  return out;
}

// A dot belongs to a number only if neither another dot nor an identifier follows: `1. ` is one
// literal, but `1..2`, `1.max()` and `1.e5` end the number at `1`. After `x.`, the text `0.1` is
// still read as a single float literal.
TEST(LexerTest, Tokens) {
  struct Case {
    std::string source;
    std::string shape;
  };
  const std::vector<Case> cases = {
      {"1..2", "lit:1 punct:.+ punct:. lit:2"},
      {"x.0.1", "ident:x punct:. lit:0.1"},
      {"1.max()", "lit:1 punct:. ident:max ()"},
      {"1. ", "lit:1."},
      {"1.0f32 1e5 1e_5 1E+3 2.5e-3f64 1f32",
       "lit:1.0f32 lit:1e5 lit:1e_5 lit:1E+3 "
       "lit:2.5e-3f64 lit:1f32"},
      {"0x1f32 0o17 0b1010_u8 1_000u32", "lit:0x1f32 lit:0o17 lit:0b1010_u8 lit:1_000u32"},
      {"1.e5", "lit:1 punct:. ident:e5"},
      {"'a' 'a 'static", "lit:'a' punct:'+ ident:a punct:'+ ident:static"},
      {"'\\n' '\\'' '\\u{1F600}' 'é' '変'",
       "lit:'\\n' lit:'\\'' lit:'\\u{1F600}' lit:'é' lit:'変'"},
      {"&'a T", "punct:& punct:'+ ident:a ident:T"},
      {"&'a'", "punct:& lit:'a'"},
      {"'_", "punct:'+ ident:_"},
      {"b'x' b'\\\\' b\"y\" br#\"z\"# c\"w\" cr\"v\"",
       "lit:b'x' lit:b'\\\\' lit:b\"y\" lit:br#\"z\"# lit:c\"w\" lit:cr\"v\""},
      {"\"a\\\"b\" \"s\"suffix r\"x\" r##\"a\"#b\"##",
       "lit:\"a\\\"b\" lit:\"s\"suffix lit:r\"x\" lit:r##\"a\"#b\"##"},
      {"r#type r#x größe 変数 _ __x", "raw:type raw:x ident:größe ident:変数 ident:_ ident:__x"},
      {"r b c br", "ident:r ident:b ident:c ident:br"},
      {"+=-", "punct:++ punct:=+ punct:-"},
      {"a::<B>", "ident:a punct::+ punct::+ punct:< ident:B punct:>"},
      {"$crate #x @ ~ ^ % ? ;",
       "punct:$ ident:crate punct:# ident:x punct:@ punct:~ punct:^ "
       "punct:% punct:? punct:;"},
      {"a + // note\n b", "ident:a punct:+ ident:b"},
      {"a +/* note */= b", "ident:a punct:+ punct:= ident:b"},
      {"a /* x /* y */ z */ b", "ident:a ident:b"},
      {"/// doc", "punct:# [ident:doc punct:= lit:\" doc\"]"},
      {"///doc\r\n", "punct:# [ident:doc punct:= lit:\"doc\"]"},
      {"//! inner", "punct:# punct:! [ident:doc punct:= lit:\" inner\"]"},
      {"/** block */", "punct:# [ident:doc punct:= lit:\" block \"]"},
      {"/*! inner */", "punct:# punct:! [ident:doc punct:= lit:\" inner \"]"},
      {"/** a /* b */ c */", "punct:# [ident:doc punct:= lit:\" a /* b */ c \"]"},
      {"/// \"q\" \\", "punct:# [ident:doc punct:= lit:\" \\\"q\\\" \\\\\"]"},
      {"////not doc\n/***not doc*/ /**/ /***/ // plain", ""},
      {"#[x] #![y]", "punct:# [ident:x] punct:#+ punct:! [ident:y]"},
      {"f(a, [b], {c})", "ident:f (ident:a punct:, [ident:b] punct:, {ident:c})"},
      {"\u0085\u200e\u2028x\t\f\v\r\n", "ident:x"},
      {"a //", "ident:a"},
      {"///", "punct:# [ident:doc punct:= lit:\"\"]"},
      {"", ""},
  };
  for (const auto& c : cases) {
    auto tokens = lex(c.source);
    // This has to be fatal, because the next line dereferences the result; one bad source
    // therefore ends the whole table.
    ASSERT_TRUE(tokens.ok()) << c.source << ": " << tokens.error().messages()[0].text;
    EXPECT_EQ(shape(*tokens), c.shape) << c.source;
  }
}

// The printed text may differ from the source in spacing, so it is never compared itself. What
// must hold is that lexing it again gives the same tokens, which fails if the printer glues two
// tokens together or splits one.
TEST(LexerTest, RoundTripsThroughToString) {
  const std::vector<std::string> sources = {
      "struct Foo<'a, T: Clone + 'a, const N: usize = 3> where T: Default + ?Sized "
      "{ x: &'a mut T, y: [Option<Vec<T>>; N], }",
      "impl<T> Trait for Foo<T> { fn f(&self) -> impl Fn(u32) -> u32 + '_ { "
      "move |x: u32| x << 2 >> 1 } }",
      "let c = |a, b| { a += b; a != b && !c || d ..= e; x.0.1; 1..2; y?.z::<W>() };",
      "1 0x1f 0o17 0b1_0 1_000u32 1.0 1. 1e5 2.5E-3f64 1f32 'a' '\\n' '\\u{1F600}' b'x' "
      "b'\\'' \"s\\\"q\" r#\"raw \"q\"\"# r\"x\" b\"bytes\" br##\"x\"## c\"c\" cr\"c\" "
      "\"suffixed\"suf -7 'static",
      "/// outer doc\n//! inner doc\n/** block \"doc\" */ /*! inner block */ fn f() {}",
      "a /* x /* y */ z */ b // tail\nc",
      "#[derive(Component)] #![allow(dead_code)] "
      "#[component(on_add = hook, storage = \"SparseSet\")] pub(crate) struct S;",
      "r#type r#match größe 変数 _ __x $crate::x",
      "macro_rules! m { ($($t:tt)*) => { $($t)* }; }",
  };
  for (const auto& source : sources) {
    auto first = lex(source);
    ASSERT_TRUE(first.ok()) << source << ": " << first.error().messages()[0].text;
    std::string printed = first->to_string();
    auto second = lex(printed);
    ASSERT_TRUE(second.ok()) << printed << ": " << second.error().messages()[0].text;
    EXPECT_TRUE(same_tokens(*first, *second)) << source << "\nprinted: " << printed;
  }
}

TEST(LexerTest, SpansKnowLineAndColumn) {
  auto tokens = lex("fn f(a: u8) {\n    é x\n}").value();
  // A group counts as one token at its level: `fn`, `f`, the parentheses and the braces.
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(tokens[0].span().line, 1u);
  EXPECT_EQ(tokens[0].span().column, 1u);
  EXPECT_EQ(tokens[1].span().column, 4u);

  const Group& parens = tokens[2].group();
  // The span of a group begins at its opening delimiter, so its line and column equal those of
  // span_open.
  EXPECT_EQ(parens.span().line, 1u);
  EXPECT_EQ(parens.span().column, 5u);
  EXPECT_EQ(parens.span_open().column, 5u);
  EXPECT_EQ(parens.span_close().column, 11u);
  // Index 2 inside the parentheses is `u8`, after `a` and `:`.
  EXPECT_EQ(parens.stream()[2].span().column, 9u);

  const Group& braces = tokens[3].group();
  EXPECT_EQ(braces.span_open().line, 1u);
  EXPECT_EQ(braces.span_open().column, 13u);
  EXPECT_EQ(braces.span_close().line, 3u);
  EXPECT_EQ(braces.span_close().column, 1u);
  // Columns count characters: `é` is two bytes but one column.
  EXPECT_EQ(braces.stream()[1].span().line, 2u);
  // Four spaces put `é` in column 5 and the space in 6, so `x` is in 7; counting bytes would give
  // 8.
  EXPECT_EQ(braces.stream()[1].span().column, 7u);
}

// A group adds three ids, for the whole and for its two delimiters, before its contents. Ids are
// appended, so the caller must clear the vector between runs.
void collect_ids(const TokenStream& stream, std::vector<uint32_t>& ids) {
  for (const auto& tree : stream) {
    ids.push_back(tree.span().id);
    if (tree.is_group()) {
      ids.push_back(tree.group().span_open().id);
      ids.push_back(tree.group().span_close().id);
      collect_ids(tree.group().stream(), ids);
    }
  }
}

TEST(LexerTest, SpanIdsAreUniqueOrCallSite) {
  // The doc comment is here because it expands into several tokens that do not stand in the source
  // as such, and these need distinct ids as well.
  const char* source = "/// d\n#[a(b)] struct S<'a> { x: [u8; 2] }";
  std::vector<uint32_t> ids;
  collect_ids(lex(source).value(), ids);
  std::set<uint32_t> unique(ids.begin(), ids.end());
  // The set drops duplicates, so equal sizes mean that no id occurs twice.
  EXPECT_EQ(unique.size(), ids.size());
  // Id 0 is reserved for call-site spans, which the second half of the test requests for the whole
  // stream.
  EXPECT_FALSE(unique.contains(0));

  ids.clear();
  collect_ids(lex(source, {.call_site_spans = true}).value(), ids);
  for (uint32_t id : ids) EXPECT_EQ(id, 0u);
}

// Unterminated strings and comments are reported where they open, bad digits at the digit, and
// mismatched delimiters at the closer. For `0b102` that is the `2` in column 5.
TEST(LexerTest, ErrorsAtTheOffendingPosition) {
  struct Case {
    std::string source;
    std::string message;
    uint32_t line, column;
  };
  const std::vector<Case> cases = {
      {"x \"abc", "unterminated double quote string", 1, 3},
      {"a\n  b\"x", "unterminated double quote byte string", 2, 3},
      {"c\"x", "unterminated C string", 1, 1},
      {"r#\"abc\"", "unterminated raw string", 1, 1},
      {"br##\"abc\"#", "unterminated raw string", 1, 1},
      {"'\\n", "unterminated character literal", 1, 1},
      {"'ab'", "unterminated character literal", 1, 4},
      {"'a\n'", "unterminated character literal", 2, 1},
      {"b'x", "unterminated byte constant", 1, 1},
      {"x '", "unterminated character literal", 1, 3},
      {"'\\", "unterminated character literal", 1, 1},
      {"b'", "unterminated byte constant", 1, 1},
      {"''", "empty character literal", 1, 1},
      {"a /* x /* y */", "unterminated block comment", 1, 3},
      {"/** doc", "unterminated block doc-comment", 1, 1},
      {"(a]", "mismatched closing delimiter: `]`", 1, 3},
      {"{ (a }", "mismatched closing delimiter: `}`", 1, 6},
      {"a)", "unexpected closing delimiter: `)`", 1, 2},
      {"fn f() {\n  (x", "unclosed delimiter", 2, 3},
      {"a ` b", "unknown start of token: `", 1, 3},
      {"é \x07", "unknown start of token: \\u{7}", 1, 3},
      {"a\u00a0b", "unknown start of token: \\u{a0}", 1, 2},
      {"x \xff", "invalid UTF-8 in source", 1, 3},
      {"0x", "no valid digits found for number", 1, 1},
      {"0b102", "invalid digit for a base 2 literal", 1, 5},
      {"0o78", "invalid digit for a base 8 literal", 1, 4},
      {"r#self", "`self` cannot be a raw identifier", 1, 1},
      {"r#_", "`_` cannot be a raw identifier", 1, 1},
  };
  for (const auto& c : cases) {
    auto tokens = lex(c.source);
    ASSERT_FALSE(tokens.ok()) << c.source;
    const auto& message = tokens.error().messages().at(0);
    EXPECT_EQ(message.text, c.message) << c.source;
    EXPECT_EQ(message.start.line, c.line) << c.source;
    EXPECT_EQ(message.start.column, c.column) << c.source;
  }
}

// A depth of exactly kMaxNesting is accepted. The long input is also unclosed, so the message and
// column prove that the limit is hit first, at the parenthesis one past it.
TEST(LexerTest, NestingIsBounded) {
  std::string deepest_allowed = std::string(kMaxNesting, '(') + std::string(kMaxNesting, ')');
  EXPECT_TRUE(lex(deepest_allowed).ok());

  auto tokens = lex(std::string(10000, '('));
  ASSERT_FALSE(tokens.ok());
  const auto& message = tokens.error().messages().at(0);
  EXPECT_EQ(message.text, kNestingMessage);
  EXPECT_EQ(message.start.column, kMaxNesting + 1);
}

TEST(LexerTest, StringLiteralsSurviveTheLexer) {
  // The value with a null character passes its length, since construction from a plain char
  // pointer would stop at the null and lose it.
  const std::vector<std::string> values = {
      "",
      "plain",
      "quote \" and \\ backslash",
      std::string("\n\r\t\0", 4),
      "\x01\x1f\x7f",
      "unicode é 変 😀",
      "\"#",
      "trailing \\",
      "/* not a comment */ // nor this",
  };
  for (const auto& value : values) {
    auto tokens = lex(Literal::string(value).repr());
    ASSERT_TRUE(tokens.ok()) << value;
    // A single token shows that quotes, backslashes and comment markers inside the value did not
    // end the literal early.
    ASSERT_EQ(tokens->size(), 1u) << value;
    ASSERT_TRUE((*tokens)[0].is_literal()) << value;
    EXPECT_EQ((*tokens)[0].literal().str_value(), value);
  }
}

TEST(LexerTest, DocCommentValueIsTheCommentText) {
  auto tokens = lex("/// a \"quoted\" \\ doc\n").value();
  // The two tokens are `#` and the bracket group, whose stream is `doc`, `=` and the literal at
  // index 2.
  ASSERT_EQ(tokens.size(), 2u);
  const TokenStream& attribute = tokens[1].group().stream();
  // The value keeps the space after the slashes but not the line end, and the escapes needed for
  // the literal are undone again.
  EXPECT_EQ(attribute[2].literal().str_value(), " a \"quoted\" \\ doc");
}

// Each length of encoding, at both of its ends, decodes back whole.
TEST(LexerTest, Utf8EncodingRoundTrips) {
  // UTF-8 changes length after 0x7F, 0x7FF and 0xFFFF. The pair 0xD7FF and 0xE000 borders the
  // surrogate range, which has no valid encoding.
  for (char32_t ch :
       {0x0u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xD7FFu, 0xE000u, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
    std::string text;
    lexer::encode_utf8(ch, text);
    const lexer::Decoded decoded = lexer::decode_utf8(text, 0);
    EXPECT_EQ(decoded.ch, ch) << std::hex << static_cast<uint32_t>(ch);
    // The size counts bytes, so U+0000 has length 1: a std::string holds the zero byte as content.
    EXPECT_EQ(decoded.length, text.size()) << std::hex << static_cast<uint32_t>(ch);
  }
}

}  // namespace
}  // namespace zorv_syntax
