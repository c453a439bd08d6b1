/*
 * Checks the token cursor that the syntax parsers are built on: what its peeks see, what its
 * parsers take, and where errors point. Sources are lexed into a TokenStream, a ParseStream walks
 * it, and a Lookahead gathers the names of failed peeks into one message. A large part covers
 * invisible groups, which peeks and takes must see through while a request for Delimiter::None
 * still finds them whole. Token streams are kept in named variables because the cursor hands out
 * pointers to their elements.
 */
#include "zorv_syntax/src/parse.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_syntax/src/lexer.h"

namespace zorv_syntax {
namespace {

namespace kw {
using relationship = CustomKeyword<"relationship">;
}

using derive_test::lex_ok;

// Checks that there is one message and where it starts; the end is not compared. A failed ASSERT
// returns from this helper only, so the calling test carries on with its next statement.
void expect_error(const Error& error, const std::string& text, uint32_t line, uint32_t column) {
  ASSERT_EQ(error.messages().size(), 1u);
  EXPECT_EQ(error.messages()[0].text, text);
  EXPECT_EQ(error.messages()[0].start.line, line);
  EXPECT_EQ(error.messages()[0].start.column, column);
}

TEST(Lookahead, NamesWhatWasPeekedInOrder) {
  struct Case {
    const char* source;
    // Runs the peeks that fill the Lookahead. Their results are ignored, as each table source is
    // chosen so that none of them matches.
    std::function<void(Lookahead&)> peeks;
    const char* message;
    uint32_t column;
  };
  // The wording depends on the number of peeks: one gives "expected `a`", two are joined by "or",
  // and three or more become "expected one of:" with commas. The order is that of the calls, not
  // alphabetical.
  const std::vector<Case> cases = {
      {"x", [](Lookahead& l) { l.peek_keyword("a"); }, "expected `a`", 1},
      {" x",
       [](Lookahead& l) {
         l.peek_keyword("a");
         l.peek_punct('=');
       },
       "expected `a` or `=`", 2},
      {"x",
       [](Lookahead& l) {
         l.peek_keyword("a");
         l.peek_op("::");
         l.peek_keyword("c");
       },
       "expected one of: `a`, `::`, `c`", 1},
      {"=",
       [](Lookahead& l) {
         l.peek_ident();
         l.peek_lifetime();
         l.peek_literal();
         l.peek_group(Delimiter::Parenthesis);
         l.peek_group(Delimiter::Brace);
         l.peek_group(Delimiter::Bracket);
       },
       "expected one of: identifier, lifetime, literal, parentheses, curly braces, square brackets",
       1},
      {"x",
       [](Lookahead& l) {
         // A custom keyword is named by its type, yet appears in the message in backticks just
         // like one peeked by text.
         l.peek<kw::relationship>();
         l.peek_keyword("linked_spawn");
       },
       "expected `relationship` or `linked_spawn`", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const TokenStream tokens = lex_ok(c.source);
    ParseStream input(tokens);
    Lookahead lookahead(input);
    c.peeks(lookahead);
    // The error points at the token the peeks looked at, which for ` x` is column 2, after the
    // space.
    expect_error(lookahead.error(), c.message, 1, c.column);
  }
}

TEST(Lookahead, EndOfInputAtTheClosingDelimiter) {
  const TokenStream tokens = lex_ok("f(\n  x\n)");
  ParseStream outer(tokens);
  // Steps over `f`, so that the next token is the parenthesised group.
  outer.advance();
  ParseStream inner = outer.advance_group(Delimiter::Parenthesis).content;
  inner.advance();
  Lookahead one(inner);
  one.peek_punct(',');
  expect_error(one.error(), "unexpected end of input, expected `,`", 3, 1);
  // A new Lookahead starts with no names, so the `,` peeked through the first one is not listed
  // twice.
  Lookahead two(inner);
  two.peek_punct(',');
  two.peek_keyword("b");
  expect_error(two.error(), "unexpected end of input, expected `,` or `b`", 3, 1);
}

TEST(Lookahead, MatchesWhatItPeeks) {
  const TokenStream tokens = lex_ok("'a relationship");
  ParseStream input(tokens);
  Lookahead lookahead(input);
  EXPECT_FALSE(lookahead.peek_ident());
  EXPECT_TRUE(lookahead.peek_lifetime());
  // A lifetime is two tokens, the apostrophe and the name, so two advances are needed to reach
  // `relationship`.
  input.advance();
  input.advance();
  Lookahead custom(input);
  EXPECT_TRUE(custom.peek<kw::relationship>());
}

TEST(ParseStream, SingleTokenParsersMessages) {
  struct Case {
    const char* source;
    std::function<Result<void>(ParseStream&)> parse;
    const char* message;
    const char* message_at_end = nullptr;  // when it differs from message
  };
  // The parsers return different result types, so this adapter drops the value and keeps the
  // error, which lets them share one table. It is a generic lambda, so each parser keeps its own
  // type until it is stored in the std::function.
  auto as_void = [](auto parse) {
    return [parse](ParseStream& input) -> Result<void> {
      auto result = parse(input);
      if (!result.ok()) return std::move(result).error();
      return {};
    };
  };
  // Near misses matter here: `: :` has the right characters but a gap, `r#x` is an identifier
  // rather than the keyword `x`, and `b"x"` is a literal but not a string. The keyword rows need a
  // separate text for the end of input, where there is no keyword to name.
  const std::vector<Case> cases = {
      {"crate", as_void([](ParseStream& in) { return in.parse_ident(); }),
       "expected identifier, found keyword `crate`", "expected identifier"},
      {"Self", as_void([](ParseStream& in) { return in.parse_ident(); }),
       "expected identifier, found keyword `Self`", "expected identifier"},
      {"1", as_void([](ParseStream& in) { return in.parse_ident(); }), "expected identifier"},
      {"1", as_void([](ParseStream& in) { return in.parse_any_ident(); }), "expected identifier"},
      {"x", as_void([](ParseStream& in) { return in.parse_punct('='); }), "expected `=`"},
      {": :", as_void([](ParseStream& in) { return in.parse_op("::"); }), "expected `::`"},
      {"y", as_void([](ParseStream& in) { return in.parse_keyword("x"); }), "expected `x`"},
      {"r#x", as_void([](ParseStream& in) { return in.parse_keyword("x"); }), "expected `x`"},
      {"x", as_void([](ParseStream& in) { return in.parse_literal(); }), "expected literal"},
      {"1", as_void([](ParseStream& in) { return in.parse_lit_str(); }), "expected string literal"},
      {"b\"x\"", as_void([](ParseStream& in) { return in.parse_lit_str(); }),
       "expected string literal"},
      {"[]", as_void([](ParseStream& in) { return in.parse_group(Delimiter::Parenthesis); }),
       "expected parentheses"},
      {"()", as_void([](ParseStream& in) { return in.parse_group(Delimiter::Brace); }),
       "expected curly braces"},
      {"{}", as_void([](ParseStream& in) { return in.parse_group(Delimiter::Bracket); }),
       "expected square brackets"},
      {"x", as_void([](ParseStream& in) { return kw::relationship::parse(in); }),
       "expected `relationship`"},
      {"r#relationship", as_void([](ParseStream& in) { return kw::relationship::parse(in); }),
       "expected `relationship`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const TokenStream tokens = lex_ok(c.source);
    ParseStream input(tokens);
    auto result = c.parse(input);
    ASSERT_FALSE(result.ok());
    expect_error(result.error(), c.message, 1, 1);
    // A failed parse must consume nothing. Comparing addresses proves that the cursor still stands
    // on the very first token, so a caller can try another parser.
    EXPECT_EQ(input.peek(), &tokens[0]);

    const TokenStream none;
    ParseStream empty(none, tokens[0].span());
    auto at_end = c.parse(empty);
    ASSERT_FALSE(at_end.ok());
    expect_error(at_end.error(),
                 std::string("unexpected end of input, ") +
                     (c.message_at_end ? c.message_at_end : c.message),
                 1, 1);
  }
}

TEST(ParseStream, IdentifierParsers) {
  const TokenStream tokens = lex_ok("r#type crate x");
  ParseStream input(tokens);
  // `type` alone is a keyword, but the raw form `r#type` counts as an ordinary identifier and
  // needs no special parser.
  auto raw = input.parse_ident();
  ASSERT_TRUE(raw.ok());
  EXPECT_TRUE(raw->is_raw());
  // `crate` is refused by parse_ident, so only the parser that allows keywords can take it.
  auto keyword = input.parse_any_ident();
  ASSERT_TRUE(keyword.ok());
  EXPECT_EQ(keyword->text(), "crate");
  auto plain = input.parse_ident();
  ASSERT_TRUE(plain.ok());
  // `r#type` fills columns 1 to 6 and `crate` 8 to 12, so `x` starts at 14.
  EXPECT_EQ(plain->span().column, 14u);
  EXPECT_TRUE(input.is_empty());
}

TEST(CustomKeyword, PeekParseDisplay) {
  EXPECT_EQ(kw::relationship::display(), "`relationship`");
  struct Case {
    const char* source;
    bool matches;
  };
  // Only the exact, plain spelling matches: not the raw form, a longer word, another case or a
  // string with the same text.
  for (const auto& c : std::vector<Case>{{"relationship", true},
                                         {"r#relationship", false},
                                         {"relationships", false},
                                         {"Relationship", false},
                                         {"\"relationship\"", false}}) {
    SCOPED_TRACE(c.source);
    const TokenStream tokens = lex_ok(c.source);
    ParseStream input(tokens);
    EXPECT_EQ(kw::relationship::peek(input), c.matches);
  }
  const TokenStream tokens = lex_ok("  relationship");
  ParseStream input(tokens);
  auto parsed = kw::relationship::parse(input);
  ASSERT_TRUE(parsed.ok());
  // The parsed keyword keeps the span of its token, two columns in, so later errors can point at
  // it.
  EXPECT_EQ(parsed->span, tokens[0].span());
  EXPECT_TRUE(input.is_empty());
}

TEST(ParseStream, ExpectEnd) {
  const TokenStream tokens = lex_ok("a (b)");
  ParseStream input(tokens);
  input.advance();
  auto leftover = input.expect_end();
  ASSERT_FALSE(leftover.ok());
  expect_error(leftover.error(), "unexpected token", 1, 3);
  // One advance passes the whole of `(b)`, since a visible group counts as a single token. Nothing
  // is left after it.
  input.advance();
  EXPECT_TRUE(input.expect_end().ok());
}

TEST(ParseStream, OperatorsNeedJointPunctuation) {
  const TokenStream tokens = lex_ok(":: : : ->");
  ParseStream input(tokens);
  EXPECT_TRUE(input.peek_op("::"));
  // Offsets count single punctuation tokens: `::` is 0 and 1, the lone colons are 2 and 3, and
  // `->` is 4 and 5. At offset 1 a colon does follow, but a space separates them, so they do not
  // form an operator.
  EXPECT_FALSE(input.peek_op("::", 1));
  EXPECT_TRUE(input.peek_op("->", 4));
  // Offset 5 is the `>` alone; an operator is not matched from its middle.
  EXPECT_FALSE(input.peek_op("->", 5));
}

TEST(ParseStream, NestingBudgetIsSharedWithNestedStreams) {
  const TokenStream tokens = lex_ok("(x)");
  ParseStream input(tokens);
  // The guards hold the depth for as long as they live, so they are kept here; a guard dropped at
  // the end of each pass would never let the budget run out.
  std::vector<DepthGuard> guards;
  for (size_t i = 0; i < kMaxNesting; ++i) {
    auto guard = input.descend();
    ASSERT_TRUE(guard.ok()) << i;
    guards.push_back(std::move(guard).value());
  }
  // Opening the group still works with the budget spent; only the call to descend counts against
  // it.
  ParseStream inner = input.advance_group(Delimiter::Parenthesis).content;
  auto too_deep = inner.descend();
  ASSERT_FALSE(too_deep.ok());
  // The error points at `x`, the next token of the inner stream, at column 2.
  expect_error(too_deep.error(), kNestingMessage, 1, 2);
  // Releasing a single guard taken through the outer stream makes room for the inner one, which
  // shows that both draw on one count.
  guards.pop_back();
  EXPECT_TRUE(inner.descend().ok());
}

// `$(...)` below is an invisible group, as a macro_rules! fragment arrives.
TEST(InvisibleGroups, PeeksLookIntoThem) {
  struct Case {
    const char* source;
    std::function<bool(const ParseStream&)> peek;
    bool expected;
  };
  // Offsets count the tokens inside the groups and not the groups themselves: in `$(a $(b)) c`,
  // `a` is 0, `b` is 1 and `c` is 2. For Delimiter::None, empty groups are still skipped, so `$()
  // $(a)` finds a group while `$($()) a` does not.
  const std::vector<Case> cases = {
      {"$(x)", [](const ParseStream& in) { return in.peek_ident(); }, true},
      {"$(pub) struct", [](const ParseStream& in) { return in.peek_keyword("pub"); }, true},
      {"$(crate)", [](const ParseStream& in) { return in.peek_any_ident(); }, true},
      {"$(::a)", [](const ParseStream& in) { return in.peek_op("::"); }, true},
      {"$(=)", [](const ParseStream& in) { return in.peek_punct('='); }, true},
      {"$('a)", [](const ParseStream& in) { return in.peek_lifetime(); }, true},
      {"$(\"s\")", [](const ParseStream& in) { return in.peek_literal(); }, true},
      {"$((a))", [](const ParseStream& in) { return in.peek_group(Delimiter::Parenthesis); }, true},
      {"$($($(x)))", [](const ParseStream& in) { return in.peek_ident(); }, true},
      // Past the end of a group, as if it were not there.
      {"$(a) b", [](const ParseStream& in) { return in.peek_ident(1); }, true},
      {"$(a $(b)) c", [](const ParseStream& in) { return in.peek_ident(2); }, true},
      {"$(:) :", [](const ParseStream& in) { return in.peek_punct(':', 1); }, true},
      // An empty group is nothing at all.
      {"$() x", [](const ParseStream& in) { return in.peek_ident(); }, true},
      {"$($()) $() x", [](const ParseStream& in) { return in.peek_ident(); }, true},
      {"$()", [](const ParseStream& in) { return in.is_empty(); }, true},
      {"$($()) $()", [](const ParseStream& in) { return in.is_empty(); }, true},
      {"$(x)", [](const ParseStream& in) { return in.is_empty(); }, false},
      // A group is seen whole only when asked for by its delimiter.
      {"$(a)", [](const ParseStream& in) { return in.peek_group(Delimiter::None); }, true},
      {"$($(a))", [](const ParseStream& in) { return in.peek_group(Delimiter::None); }, true},
      {"$() $(a)", [](const ParseStream& in) { return in.peek_group(Delimiter::None); }, true},
      {"$($()) a", [](const ParseStream& in) { return in.peek_group(Delimiter::None); }, false},
      {"a $(b)", [](const ParseStream& in) { return in.peek_group(Delimiter::None, 1); }, true},
      {"(a)", [](const ParseStream& in) { return in.peek_group(Delimiter::None); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const TokenStream tokens = derive_test::lex_expanded(c.source);
    ParseStream input(tokens);
    EXPECT_EQ(c.peek(input), c.expected);
  }
}

TEST(InvisibleGroups, TakesPassOverTheirEnds) {
  const TokenStream tokens = derive_test::lex_expanded("$(a $(b)) $() $(:: 'c) d");
  ParseStream input(tokens);
  // No call here mentions a group. Each take must enter the next group, leave finished ones and
  // skip the empty `$()` by itself.
  EXPECT_EQ(input.parse_ident()->text(), "a");
  EXPECT_EQ(input.parse_ident()->text(), "b");
  EXPECT_TRUE(input.parse_op("::").ok());
  EXPECT_EQ(parse_lifetime(input)->ident.text(), "c");
  EXPECT_EQ(input.parse_ident()->text(), "d");
  EXPECT_TRUE(input.is_empty());
  // After `d` nothing remains, so the end check must agree with is_empty.
  EXPECT_TRUE(input.expect_end().ok());
}

TEST(InvisibleGroups, ErrorsPointIntoTheFragment) {
  {
    const TokenStream source = derive_test::lex_expanded("$(  1) x");
    ParseStream input(source);
    // The error names the `1` inside the group, at column 5, rather than the group that starts at
    // column 1.
    expect_error(input.parse_ident().error(), "expected identifier", 1, 5);
    // The failed parse above consumed nothing, so the Lookahead sees the same `1` and must report
    // the same place.
    Lookahead lookahead(input);
    lookahead.peek_keyword("struct");
    lookahead.peek_ident();
    expect_error(lookahead.error(), "expected `struct` or identifier", 1, 5);
  }
  {
    // A fragment taken whole ends at its closing span.
    const TokenStream source = derive_test::lex_expanded("$(x  ) y");
    ParseStream input(source);
    // Asking for the group by its delimiter gives a stream limited to it, so parsing cannot run on
    // into `y`.
    ParseStream inner = input.advance_group(Delimiter::None).content;
    inner.advance();
    // `x` is used up, and the end of the fragment is its `)` at column 6. The outer stream already
    // stands at `y`, which the next check relies on.
    expect_error(inner.parse_ident().error(), "unexpected end of input, expected identifier", 1, 6);
    EXPECT_TRUE(input.peek_ident());
  }
  {
    // Only empty groups before the end: the end of input.
    const TokenStream source = lex_ok("(  )");
    const TokenStream empty = derive_test::lex_expanded("$($())");
    // The end span comes from another source, the `)` at column 4 of `(  )`. The groups hold no
    // token to point at, so the error must fall back to this span.
    ParseStream input(empty, source[0].group().span_close());
    expect_error(input.parse_ident().error(), "unexpected end of input, expected identifier", 1, 4);
  }
}

TEST(InvisibleGroups, ConsumedTokensKeepAGroupTakenWhole) {
  const TokenStream tokens = derive_test::lex_expanded("$(a b) c");
  ParseStream input(tokens);
  // A fork marks the start. It stays in place while input moves on, so the two positions bound
  // what was consumed.
  ParseStream start = input.fork();
  input.advance();
  // Only part of the group is consumed so far, so its token comes out bare.
  EXPECT_EQ(input.consumed_since(start).to_string(), "a");
  input.advance();
  // Now all of `a b` has been taken, so the range gives back one group instead of two loose
  // tokens. Keeping it matters where a fragment must stay a single unit when its tokens are
  // emitted again.
  const TokenStream whole = input.consumed_since(start);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_TRUE(whole[0].is_group());
  EXPECT_EQ(whole[0].group().delimiter(), Delimiter::None);
  ParseStream middle = input.fork();
  input.advance();
  EXPECT_EQ(input.consumed_since(middle).to_string(), "c");
  ParseStream partway(tokens);
  partway.advance();
  // The same rule applies to what remains: a group already entered cannot be returned whole, so
  // `b` appears without it, followed by `c`.
  EXPECT_EQ(partway.rest().to_string(), "b c");
}

TEST(ParseStream, CrateOfAMacroIsAPathRoot) {
  const TokenStream tokens = derive_test::lex_expanded("$crate $crate");
  // `$crate` is lexed as one identifier token, dollar sign included, not as punctuation and a
  // name.
  ASSERT_TRUE(tokens[0].is_ident("$crate"));
  ParseStream input(tokens);
  // It behaves like a keyword: refused as a plain identifier, accepted where keywords are allowed,
  // and matched by its text. That lets it start a path without being usable as a name.
  EXPECT_FALSE(input.peek_ident());
  EXPECT_TRUE(input.peek_any_ident());
  expect_error(input.parse_ident().error(), "expected identifier, found keyword `$crate`", 1, 1);
  EXPECT_EQ(input.parse_any_ident()->text(), "$crate");
  // The first `$crate` was taken just above, so this peek looks at the second.
  EXPECT_TRUE(input.peek_keyword("$crate"));
}

TEST(ParseStream, StringValuesTakeNoSuffix) {
  struct Case {
    const char* source;
    const char* message;  // none: accepted
  };
  // Quotes inside a literal must not be taken for its end, whether guarded by `#` marks or by a
  // backslash; otherwise the rest would look like a suffix.
  const std::vector<Case> cases = {
      {"\"SparseSet\"", nullptr},
      {"r#\"a\"b\"#", nullptr},
      {"r\"a\"", nullptr},
      {"\"a\\\"b\"", nullptr},
      {"\"SparseSet\"bogus", "unexpected suffix `bogus` on string literal"},
      {"\"a\"x", "unexpected suffix `x` on string literal"},
      {"r##\"a\"##_s", "unexpected suffix `_s` on string literal"},
      {"$($(\"a\"x))", "unexpected suffix `x` on string literal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const TokenStream tokens = derive_test::lex_expanded(c.source);
    ParseStream input(tokens);
    auto literal = input.parse_lit_str();
    if (!c.message) {
      EXPECT_TRUE(literal.ok());
      // An accepted literal is consumed in full, with nothing split off after it.
      EXPECT_TRUE(input.is_empty());
      continue;
    }
    ASSERT_FALSE(literal.ok());
    // In `$($("a"x))` two `$(` openings take columns 1 to 4, so the literal starts at 5. The other
    // sources begin with the literal itself.
    const uint32_t column = std::string_view(c.source).starts_with("$") ? 5 : 1;
    expect_error(literal.error(), c.message, 1, column);
  }
}

TEST(Lookahead, NamesEveryPeekBeyondSixteen) {
  const TokenStream tokens = lex_ok("x");
  ParseStream input(tokens);
  Lookahead lookahead(input);
  std::string message = "expected one of: ";
  // Eighteen words, two more than sixteen, so a list that stopped at sixteen would lack `q` and
  // `r`.
  const std::vector<std::string> words = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                          "j", "k", "l", "m", "n", "o", "p", "q", "r"};
  for (size_t i = 0; i < words.size(); ++i) {
    lookahead.peek_keyword(words[i]);
    // The first name gets no comma, giving `a`, `b` and so on, in the order of the peeks.
    message += (i > 0 ? ", `" : "`") + words[i] + "`";
  }
  expect_error(lookahead.error(), message, 1, 1);
}

}  // namespace
}  // namespace zorv_syntax
