/*
 * Covers parsing, editing and printing of generic parameter lists and where clauses, and their
 * split into the three pieces that an `impl` needs. Source text goes through one helper that
 * parses the list and then the clause; tests either print the result directly or call
 * `split_for_impl` on it. The split drops and reorders parts, while direct printing keeps the list
 * as written. Edits such as inserting a parameter or pushing a predicate are made between parsing
 * and printing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_syntax {
namespace {

using derive_test::lex_ok;
using derive_test::same_as;
using derive_test::text_of;

// `<...>` followed by an optional where clause.
Result<Generics> parse_generics_and_where(ParseStream& input) {
  // The order follows the source: the clause can only be read once the closing `>` has been
  // consumed. An error from either step is returned at once, so the error table sees messages from
  // both parsers.
  ZORV_ASSIGN_OR_RETURN(Generics generics, parse_generics(input));
  ZORV_ASSIGN_OR_RETURN(generics.where_clause, parse_where_clause(input));
  return generics;
}

Generics generics_of(std::string_view source) {
  auto generics = parse_all(lex_ok(source), parse_generics_and_where);
  // EXPECT is used because ASSERT needs a function that returns void. On a parse error the test is
  // marked failed and goes on with empty generics.
  EXPECT_TRUE(generics.ok()) << source << ": "
                             << (generics.ok() ? "" : generics.error().messages()[0].text);
  return generics.ok() ? generics.value() : Generics{};
}

TEST(SplitForImpl, Forms) {
  struct Case {
    const char* source;
    const char* impl_generics;
    const char* type_generics;
    const char* where_clause;
  };
  // Impl generics keep attributes and bounds but drop defaults, which Rust does not allow there;
  // type generics keep bare names. Lifetimes move to the front in both, so `<T, 'a: 'b + 'c, const
  // N: u8, 'b>` gives `<'a, 'b, T, N>`. Only an `=` at the top level starts a default: the one in
  // `Iterator<Item = Vec<u8>>` is part of the bound and stays. A trailing comma is kept. `<>` and
  // a bare `where` print nothing.
  const std::vector<Case> cases = {
      {"", "", "", ""},
      {"<>", "", "", ""},
      {"<'a, T: C = D, const N: usize = 3> where T: E", "<'a, T: C, const N: usize>", "<'a, T, N>",
       "where T: E"},
      {"<T, 'a: 'b + 'c, const N: u8, 'b>", "<'a: 'b + 'c, 'b, T, const N: u8>", "<'a, 'b, T, N>",
       ""},
      {"<T: ?Sized + for<'a> Fn(&'a u8) + 'static, U: (Clone) + use<'a>>",
       "<T: ?Sized + for<'a> Fn(&'a u8) + 'static, U: (Clone) + use<'a>>", "<T, U>", ""},
      {"<#[cfg(x)] T: Copy, #[a] 'a,>", "<#[a] 'a, #[cfg(x)] T: Copy,>", "<'a, T,>", ""},
      {"<T:, U: A +>", "<T:, U: A +>", "<T, U>", ""},
      {"<T = Vec<u8>>", "<T>", "<T>", ""},
      {"<T: Iterator<Item = Vec<u8>>>", "<T: Iterator<Item = Vec<u8>>>", "<T>", ""},
      {"<const N: usize = { 1 + 2 }, const M: i8 = -1, const K: u8 = N>",
       "<const N: usize, const M: i8, const K: u8>", "<N, M, K>", ""},
      {"<T> where", "<T>", "<T>", ""},
      {"<T> where T: A, for<'a> &'a T: B + 'a, 'a: 'b,", "<T>", "<T>",
       "where T: A, for<'a> &'a T: B + 'a, 'a: 'b,"},
      {"<T> where T:", "<T>", "<T>", "where T:"},
  };
  for (const Case& c : cases) {
    // The parsed generics are a temporary that is gone after this statement, so the split must own
    // its tokens and not refer back to them.
    SplitGenerics split = generics_of(c.source).split_for_impl();
    EXPECT_TRUE(same_as(split.impl_generics, c.impl_generics)) << c.source;
    EXPECT_TRUE(same_as(split.type_generics, c.type_generics)) << c.source;
    EXPECT_TRUE(same_as(split.where_clause, c.where_clause)) << c.source;
  }
}

TEST(SplitForImpl, KeepsSpans) {
  Generics generics = generics_of("<T: C>");
  SplitGenerics split = generics.split_for_impl();
  // In `<T: C>` the bracket is at column 1 and `T` at column 2. Reused tokens keep these spans, so
  // compiler messages can point at the user's source.
  EXPECT_EQ(split.impl_generics[1].span().column, 2u);
  EXPECT_EQ(split.type_generics[0].span().column, 1u);
}

TEST(Generics, ParamsAndPrinting) {
  Generics generics = generics_of("<'a, #[x] T: A = B, const N: usize = 3, U,>");
  ASSERT_EQ(generics.lifetimes().size(), 1u);
  EXPECT_EQ(generics.lifetimes()[0]->lifetime.ident.text(), "a");
  ASSERT_EQ(generics.type_params().size(), 2u);
  EXPECT_EQ(generics.type_params()[0]->ident.text(), "T");
  EXPECT_EQ(generics.type_params()[0]->attrs.size(), 1u);
  EXPECT_EQ(to_token_stream(*generics.type_params()[0]->default_type).to_string(), text_of("B"));
  EXPECT_EQ(generics.type_params()[1]->ident.text(), "U");
  ASSERT_EQ(generics.const_params().size(), 1u);
  EXPECT_EQ(generics.const_params()[0]->default_value->to_string(), text_of("3"));
  // Direct printing keeps what the split drops, here the defaults, along with the attribute and
  // the trailing comma.
  EXPECT_EQ(to_token_stream(generics).to_string(),
            text_of("<'a, #[x] T: A = B, const N: usize = 3, U,>"));
}

TEST(Generics, InsertParam) {
  auto lifetime = [](const char* name) {
    return GenericParam{LifetimeParam{{}, Lifetime::make(name), std::nullopt, {}}};
  };
  struct Case {
    const char* source;
    const char* impl_generics;
    const char* type_generics;
  };
  const std::vector<Case> cases = {
      {"", "<'__w, '__s>", "<'__w, '__s>"},
      {"<'a, T: C>", "<'__w, '__s, 'a, T: C>", "<'__w, '__s, 'a, T>"},
      {"<T,>", "<'__w, '__s, T,>", "<'__w, '__s, T,>"},
  };
  for (const Case& c : cases) {
    Generics generics = generics_of(c.source);
    // Index 0 and then 1 puts the new lifetimes in this order before the existing parameters. An
    // empty list gains its angle brackets from the first insert.
    generics.insert_param(0, lifetime("__w"));
    generics.insert_param(1, lifetime("__s"));
    SplitGenerics split = generics.split_for_impl();
    EXPECT_TRUE(same_as(split.impl_generics, c.impl_generics)) << c.source;
    EXPECT_TRUE(same_as(split.type_generics, c.type_generics)) << c.source;
  }
  Generics generics = generics_of("<T>");
  // An index past the end appends. The list is printed directly because a split would move the
  // lifetime to the front and hide where it was inserted.
  generics.insert_param(5, lifetime("a"));
  EXPECT_TRUE(same_as(to_token_stream(generics), "<T, 'a>"));
}

TEST(WhereClause, PushAddsCommasAsNeeded) {
  auto predicate = [](const char* text) {
    return WherePredicate{WherePredicate::Kind::Type, lex_ok(text)};
  };
  struct Case {
    const char* source;
    const char* where_clause;
  };
  // Pushing works whether the clause is missing, empty or filled. A comma is added only if the
  // last predicate has none, so `T: C` and `T: C,` give the same result.
  const std::vector<Case> cases = {
      {"<T>", "where Self: Send"},
      {"<T> where", "where Self: Send"},
      {"<T> where T: C", "where T: C, Self: Send"},
      {"<T> where T: C,", "where T: C, Self: Send"},
  };
  for (const Case& c : cases) {
    Generics generics = generics_of(c.source);
    generics.make_where_clause().push(predicate("Self: Send"));
    EXPECT_TRUE(same_as(generics.split_for_impl().where_clause, c.where_clause)) << c.source;
  }
  EXPECT_TRUE(to_token_stream(WhereClause::empty()).empty());
}

TEST(ParseGenerics, Errors) {
  struct Case {
    const char* source;
    const char* message;
    uint32_t column;
  };
  // Column 0 means that the input ended. Bounds may be empty, so in `<T: 3>` the list simply stops
  // at the `3` and a comma is expected there, at column 5. Lifetimes accept only lifetimes as
  // bounds, hence the same message for `<'a: T>` at column 6.
  const std::vector<Case> cases = {
      {"<3>", "expected one of: lifetime, identifier, `const`", 2},
      {"<T U>", "expected `,`", 4},
      {"<T", "unexpected end of input, expected `,`", 0},
      {"<'a: T>", "expected `,`", 6},
      {"<const N>", "expected `:`", 9},
      {"<T: 3>", "expected `,`", 5},
      {"<T> where T", "unexpected end of input, expected `:`", 0},
      {"<T> where 'a T", "expected `:`", 14},
  };
  for (const Case& c : cases) {
    auto generics = parse_all(lex_ok(c.source), parse_generics_and_where);
    ASSERT_FALSE(generics.ok()) << c.source;
    EXPECT_EQ(generics.error().messages()[0].text, c.message) << c.source;
    EXPECT_EQ(generics.error().messages()[0].start.column, c.column) << c.source;
  }
}

}  // namespace
}  // namespace zorv_syntax
