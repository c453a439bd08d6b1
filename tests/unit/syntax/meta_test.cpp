/*
 * Parses attributes written as short source strings and checks either the items a callback
 * receives or the error that comes back. The two table tests build an Attribute from each source
 * and pass it to one driver, where a Logic value selects how the callback reads an item. Accepted
 * items are appended to a string log, so comparing the log checks their content, nesting and order
 * together. The error table compares message text and token columns instead. The last tests call
 * the list parser or the argument parsers directly, to pin line numbers, early stopping and
 * leftover input.
 */
#include "zorv_syntax/src/meta.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_syntax/src/lexer.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_syntax {
namespace {

// `$(...)` is an invisible group, as a macro's fragment arrives.
Attribute attribute(std::string_view source) {
  // The tokens are local while the Attribute is returned by value, and callers go on using it
  // after this function ends.
  const TokenStream tokens = derive_test::lex_expanded(source);
  ParseStream input(tokens);
  auto attrs = parse_outer_attributes(input);
  // Exactly one attribute is expected. A source that fails to parse is reported here with its
  // text, apart from the failures of the test that asked for it.
  EXPECT_TRUE(attrs.ok() && attrs->size() == 1) << source;
  return attrs.value().at(0);
}

// Joins the segments with `::` and adds a leading `::` only when the path has one, so `::x::y` and
// `x::y` stay distinct in the log. Identifiers print through to_string, which keeps the `r#` of
// `r#mod`. Arguments on a segment are not printed.
std::string key_text(const Path& path) {
  std::string text = path.leading_colon ? "::" : "";
  for (size_t i = 0; i < path.segments.size(); ++i) {
    text += (i > 0 ? "::" : "") + path.segments[i].ident.to_string();
  }
  return text;
}

// Writes each item as `key;`, `key = expr;` or `key(...);`, as a derive
// would read flags, values and nested lists.
Result<void> record(ParseNestedMeta& meta, std::string& log) {
  // The key is logged before anything after it is read, so an item whose value fails to parse has
  // already left its key in the log.
  log += key_text(meta.path);
  // The next token picks the form, and a bare key falls through to the final `;`. Any other token
  // stays unread for the list parser to judge: in `a(x y)` this logs `x;`, and the list then fails
  // at `y`, column 7, with "expected `,`".
  if (meta.input.peek_punct('=')) {
    ParseStream* value = ZORV_TRY(meta.value());
    Expr expr = ZORV_TRY(parse_expr(*value));
    log += " = " + expr.tokens.to_string();
  } else if (meta.input.peek_group(Delimiter::Parenthesis)) {
    log += "(";
    // Inner items go through this same function into the same log, so the text nests as the source
    // does: `derive(A, B::C,)` adds `derive(`, `A;`, `B::C;`, `)` and then `;`.
    ZORV_CHECK(meta.parse_nested_meta([&](ParseNestedMeta& inner) { return record(inner, log); }));
    log += ")";
  }
  log += ";";
  return {};
}

// Ways for the callback to treat an item: log any form, demand a string value, demand a nested
// list, or refuse the key. Each one reaches different errors on the same source: `a(x)` is fine
// for Record but lacks `=` for Strings and parentheses for Nested.
enum class Logic { Record, Strings, Nested, Reject };

// Applies one way of reading to each top-level item. The log is the caller's and is appended to,
// never cleared here.
Result<void> run(const Attribute& attr, Logic logic, std::string& log) {
  return parse_nested_meta(attr, [&](ParseNestedMeta& meta) -> Result<void> {
    switch (logic) {
      case Logic::Record:
        return record(meta, log);
      case Logic::Strings: {
        ParseStream* value = ZORV_TRY(meta.value());
        Literal text = ZORV_TRY(value->parse_lit_str());
        // Logs the value of the string, not its spelling: both `"raw"` and `r"raw"` would give
        // `raw`.
        log += key_text(meta.path) + "=" + *text.str_value() + ";";
        return {};
      }
      case Logic::Nested:
        // The outer key is not logged here, only what lies inside it. So `derive()` leaves no
        // trace, and `d(x(y))` logs `x(y;);`.
        return meta.parse_nested_meta([&](ParseNestedMeta& inner) { return record(inner, log); });
      case Logic::Reject:
        // Fails before reading past the key, so the error can cover only the path: `b::c` gives
        // columns 5 to 8.
        return meta.error("unknown key");
    }
    return {};
  });
}

TEST(NestedMeta, ReadsItems) {
  struct Case {
    const char* source;
    Logic logic;
    const char* log;
  };
  const std::vector<Case> cases = {
      {"#[a(flag)]", Logic::Record, "flag;"},
      {"#[a(x = 1 + 2, y = f(3, 4), z)]", Logic::Record, "x = 1 + 2;y = f (3 , 4);z;"},
      {"#[a(derive(A, B::C,), contiguous(all))]", Logic::Record,
       "derive(A;B::C;);contiguous(all;);"},
      {"#[a(x,)]", Logic::Record, "x;"},
      {"#[a()]", Logic::Record, ""},
      {"#[a[x, y]]", Logic::Record, "x;y;"},
      {"#[a{x = 1}]", Logic::Record, "x = 1;"},
      {"#[a(::x::y, crate, type = T, r#mod)]", Logic::Record, "::x::y;crate;type = T;r#mod;"},
      {"#[a(storage = \"SparseSet\", name = r\"raw\")]", Logic::Strings,
       "storage=SparseSet;name=raw;"},
      {"#[a(derive(), d(x(y)))]", Logic::Nested, "x(y;);"},
      // Fragments of a macro: `#[$m]`, `derive($d)`, `key = $v`.
      {"#[$(a(flag))]", Logic::Record, "flag;"},
      {"#[a(derive($(Debug), $($crate::B)), $(x) = $(1))]", Logic::Record,
       "derive(Debug;$crate::B;);x = 1;"},
      {"#[a(storage = $(\"SparseSet\"), name = $($(r\"raw\")))]", Logic::Strings,
       "storage=SparseSet;name=raw;"},
      {"#[a(d($() x))]", Logic::Nested, "x;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    // A fresh log for each case keeps items of an earlier source out of the comparison.
    std::string log;
    auto result = run(attribute(c.source), c.logic, log);
    ASSERT_TRUE(result.ok()) << result.error().messages()[0].text;
    EXPECT_EQ(log, c.log);
  }
}

TEST(NestedMeta, ErrorsAtTheirTokens) {
  struct Case {
    const char* source;
    Logic logic;
    const char* message;
    // Both columns name the first character of a token, and the end is where the last covered
    // token begins. So `flag` at column 5 is 5 to 5 despite its four letters, while `b::c` is 5 to
    // 8. When input runs out, both are the column of the closing delimiter.
    uint32_t start_column;
    uint32_t end_column;
  };
  // Columns are 1-based on the single line of the source.
  const std::vector<Case> cases = {
      {"#[a]", Logic::Record, "expected attribute arguments in parentheses: #[a(...)]", 3, 3},
      {"#[a::b]", Logic::Record, "expected attribute arguments in parentheses: #[a::b(...)]", 3, 6},
      {"#[::a]", Logic::Record, "expected attribute arguments in parentheses: #[::a(...)]", 3, 5},
      {"#[a = 1]", Logic::Record, "expected parentheses: #[a(...)]", 5, 5},
      {"#[a(1)]", Logic::Record, "unexpected literal in nested attribute, expected ident", 5, 5},
      {"#[a(+)]", Logic::Record, "unexpected token in nested attribute, expected ident", 5, 5},
      {"#[a((x))]", Logic::Record, "unexpected token in nested attribute, expected ident", 5, 5},
      {"#[a('x)]", Logic::Record, "unexpected token in nested attribute, expected ident", 5, 5},
      {"#[a(x,,)]", Logic::Record, "unexpected token in nested attribute, expected ident", 7, 7},
      {"#[a(::)]", Logic::Record, "unexpected end of input, expected nested attribute", 7, 7},
      {"#[a(x::)]", Logic::Record, "unexpected end of input, expected nested attribute", 8, 8},
      {"#[a(x::1)]", Logic::Record, "unexpected literal in nested attribute, expected ident", 8, 8},
      {"#[a(x y)]", Logic::Record, "expected `,`", 7, 7},
      {"#[a(x : y)]", Logic::Record, "expected `,`", 7, 7},
      {"#[a(x = 1 2)]", Logic::Record, "expected `,`", 11, 11},
      {"#[a(d(x y))]", Logic::Record, "expected `,`", 9, 9},
      {"#[a(x)]", Logic::Strings, "unexpected end of input, expected `=`", 6, 6},
      {"#[a(x y)]", Logic::Strings, "expected `=`", 7, 7},
      {"#[a(x = 1)]", Logic::Strings, "expected string literal", 9, 9},
      {"#[a(x = y)]", Logic::Strings, "expected string literal", 9, 9},
      {"#[a(x =)]", Logic::Strings, "unexpected end of input, expected string literal", 8, 8},
      {"#[a(x = \"s\"z)]", Logic::Strings, "unexpected suffix `z` on string literal", 9, 9},
      {"#[a(x = $(1))]", Logic::Strings, "expected string literal", 11, 11},
      {"#[a(x = $())]", Logic::Strings, "unexpected end of input, expected string literal", 12, 12},
      {"#[a(x = 1)]", Logic::Nested, "expected parentheses", 7, 7},
      {"#[a(x[y])]", Logic::Nested, "expected parentheses", 6, 6},
      {"#[a(x)]", Logic::Nested, "unexpected end of input, expected parentheses", 6, 6},
      {"#[a(b::c)]", Logic::Reject, "unknown key", 5, 8},
      {"#[a(flag)]", Logic::Reject, "unknown key", 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    std::string log;
    auto result = run(attribute(c.source), c.logic, log);
    ASSERT_FALSE(result.ok());
    // One mistake must give one message. This also guards the index below, since an ASSERT leaves
    // the test body when it fails.
    ASSERT_EQ(result.error().messages().size(), 1u);
    const Error::Message& message = result.error().messages()[0];
    EXPECT_EQ(message.text, c.message);
    EXPECT_EQ(message.start.line, 1u);
    EXPECT_EQ(message.start.column, c.start_column);
    EXPECT_EQ(message.end.column, c.end_column);
  }
}

TEST(NestedMeta, EndOfInputPointsAtTheClosingDelimiter) {
  std::string log;
  auto result = run(attribute("#[a(\n  x = 1,\n  y\n)]"), Logic::Strings, log);
  ASSERT_FALSE(result.ok());
  const Error::Message& message = result.error().messages()[0];
  EXPECT_EQ(message.text, "expected string literal");
  EXPECT_EQ(message.start.line, 2u);
  EXPECT_EQ(message.start.column, 7u);

  result = run(attribute("#[a(\n  x = \"s\",\n  y\n)]"), Logic::Strings, log);
  ASSERT_FALSE(result.ok());
  const Error::Message& end = result.error().messages()[0];
  EXPECT_EQ(end.text, "unexpected end of input, expected `=`");
  EXPECT_EQ(end.start.line, 4u);
  EXPECT_EQ(end.start.column, 1u);
}

TEST(NestedMeta, LogicErrorStopsTheList) {
  int calls = 0;
  auto result = parse_nested_meta(attribute("#[a(x, y, z)]"), [&](ParseNestedMeta& meta) {
    ++calls;
    // Both branches are spelled as Result<void> because the two sides of the conditional must
    // agree on a type, from which the lambda's return type is deduced.
    return meta.path.is_ident("y") ? Result<void>(meta.error("no y")) : Result<void>();
  });
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().messages()[0].text, "no y");
  // The callback ran for `x` and `y`; the error from `y` kept `z` from being visited.
  EXPECT_EQ(calls, 2);
}

TEST(NestedMeta, AttributeArgs) {
  const Attribute list = attribute("#[a(u8 u16)]");
  auto input = attribute_args(list);
  ASSERT_TRUE(input.ok());
  // Unlike parse_args, attribute_args leaves the content unread and does not object to two types
  // in a row.
  EXPECT_EQ(input->rest().to_string(), "u8 u16");

  auto parsed = parse_args(attribute("#[a(Vec<u8>)]"), parse_type);
  ASSERT_TRUE(parsed.ok());
  // Compares printed tokens, so the spacing chosen by the printer does not matter.
  EXPECT_EQ(parsed->tokens.to_string(), lex("Vec<u8>")->to_string());

  // The parser must use up the arguments: parse_type takes `u8` at column 5 and stops, and `u16`
  // at column 8 is the token reported.
  auto leftover = parse_args(list, parse_type);
  ASSERT_FALSE(leftover.ok());
  EXPECT_EQ(leftover.error().messages()[0].text, "unexpected token");
  EXPECT_EQ(leftover.error().messages()[0].start.column, 8u);

  auto no_list = parse_args(attribute("#[a = 1]"), parse_type);
  ASSERT_FALSE(no_list.ok());
  EXPECT_EQ(no_list.error().messages()[0].text, "expected parentheses: #[a(...)]");
}

}  // namespace
}  // namespace zorv_syntax
