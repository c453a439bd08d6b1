/*
 * Checks how paths are parsed, queried, built and printed back as tokens. The parsers differ in
 * which arguments they accept after a segment, so the main table looks at both the path taken and
 * the tokens left behind. Other tests sort generic arguments by kind, build paths from plain text
 * or by adding segments, and rewrite type paths for use in expressions. Comparisons go through
 * printed tokens, so spacing in the expected strings does not matter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_syntax {
namespace {

using derive_test::lex_ok;
using derive_test::same_as;
using derive_test::text_of;

// For sources meant to be valid. A failed parse is reported here with its source and yields an
// empty Path.
Path path_of(std::string_view source) {
  auto path = parse_all(lex_ok(source), parse_path);
  EXPECT_TRUE(path.ok()) << source;
  return path.ok() ? path.value() : Path{};
}

TEST(ParsePath, EachFormEndsWhereItShould) {
  using Parser = std::function<Result<Path>(ParseStream&)>;
  struct Case {
    Parser parse;
    const char* source;
    const char* path;
    const char* rest;
  };
  // The same text can end at different places: for `a::b<c> rest`, parse_path takes `<c>`, while
  // parse_expr_path stops before `<`, which could be a comparison, and needs `::<`. The mod style
  // takes no arguments but lets keywords such as `fn` be segments. In `a <= b` the `<` belongs to
  // an operator, so no arguments start there. Without parentheses, `(1)` is left over, yet
  // `Fn(u8)` inside angle brackets is still read.
  const std::vector<Case> cases = {
      {parse_path, "a::b<c> rest", "a::b<c>", "rest"},
      {parse_path, "a::b<c>::d<e, f>::g", "a::b<c>::d<e, f>::g", ""},
      {parse_path, "Fn(A, B) -> C, x", "Fn(A, B) -> C", ", x"},
      {parse_path, "Vec::<T>::Item, x", "Vec::<T>::Item", ", x"},
      {parse_path, "a <= b", "a", "<= b"},
      {parse_path, "::r#type::Self", "::r#type::Self", ""},
      {parse_expr_path, "a::b<c> rest", "a::b", "<c> rest"},
      {parse_expr_path, "Vec::<T>::new()", "Vec::<T>::new", "()"},
      {parse_expr_path, "super::a(x)", "super::a", "(x)"},
      {parse_mod_style_path, "crate::self::r#type::fn<T>", "crate::self::r#type::fn", "<T>"},
      {parse_mod_style_path, "a(b)", "a", "(b)"},
      {parse_path_without_parens, "B(1)", "B", "(1)"},
      {parse_path_without_parens, "m::W<u8>::new(1)", "m::W<u8>::new", "(1)"},
      {parse_path_without_parens, "W<dyn Fn(u8)>(1)", "W<dyn Fn(u8)>", "(1)"},
      // `$(...)` is a macro's fragment; `$crate` the root it hands over.
      {parse_path, "$crate::a::B<u8>", "$crate::a::B<u8>", ""},
      {parse_expr_path, "$crate::f()", "$crate::f", "()"},
      {parse_mod_style_path, "$crate::m", "$crate::m", ""},
      {parse_path, "$(a::b)::c, x", "a::b::c", ", x"},
      {parse_path, "$($(a)::b)<$(u8)> + x", "a::b<$(u8)>", "+ x"},
      {parse_path_without_parens, "$(B)(1)", "B", "(1)"},
  };
  for (const Case& c : cases) {
    TokenStream tokens = derive_test::lex_expanded(c.source);
    ParseStream input(tokens);
    auto path = c.parse(input);
    ASSERT_TRUE(path.ok()) << c.source << ": " << path.error().messages()[0].text;
    // The expected path is lexed with the same macro notation, because an argument such as `$(u8)`
    // can hold an invisible group.
    EXPECT_EQ(to_token_stream(*path).to_string(), derive_test::lex_expanded(c.path).to_string())
        << c.source;
    // Checking the rest catches a parser that stops too early or takes too much, even when the
    // path itself looks right.
    EXPECT_EQ(input.rest().to_string(), text_of(c.rest)) << c.source;
  }
}

TEST(ParsePath, Errors) {
  struct Case {
    const char* source;
    const char* message;
    uint32_t column;
  };
  // Column 0 marks the end of top-level input, where there is no closing delimiter to point at. In
  // `a::b<c` the argument `c` is complete, so a separator is what is missing. In `a::fn` the
  // second segment is at fault, at column 4.
  const std::vector<Case> cases = {
      {"fn", "expected identifier, found keyword `fn`", 1},
      {"a::fn", "expected identifier, found keyword `fn`", 4},
      {"a::", "unexpected end of input, expected identifier", 0},
      {"a::b<c", "unexpected end of input, expected `,`", 0},
      {"3", "expected identifier", 1},
  };
  for (const Case& c : cases) {
    auto path = parse_all(lex_ok(c.source), parse_path);
    ASSERT_FALSE(path.ok()) << c.source;
    EXPECT_EQ(path.error().messages()[0].text, c.message) << c.source;
    EXPECT_EQ(path.error().messages()[0].start.column, c.column) << c.source;
  }
}

TEST(PathArguments, KindsOfArguments) {
  using K = GenericArgument::Kind;
  Path path = path_of("A<'a, T, 3, {N}, Item = u8, M = 4, Item: Clone, Vec<u8>>");
  const PathArguments& arguments = path.segments[0].arguments;
  EXPECT_EQ(arguments.kind, PathArguments::Kind::AngleBracketed);
  // The value after `=` decides between the two associated kinds: `Item = u8` holds a type, `M =
  // 4` a constant. A `:` makes a constraint instead, and a braced `{N}` counts as a constant just
  // like `3`.
  const std::vector<K> expected = {K::Lifetime,  K::Type,       K::Const,      K::Const,
                                   K::AssocType, K::AssocConst, K::Constraint, K::Type};
  ASSERT_EQ(arguments.args.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(arguments.args[i].kind, expected[i]) << i;
  EXPECT_EQ(arguments.args[7].tokens.to_string(), text_of("Vec<u8>"));
  EXPECT_EQ(path_of("Fn(u8) -> u8").segments[0].arguments.kind, PathArguments::Kind::Parenthesized);
}

// A plain type argument shares its tokens with the type parsed for it; the
// named ones must still reach past the name to the whole binding.
TEST(PathArguments, EachArgumentKeepsItsTokens) {
  Path path = path_of("A<'a, T, 3, Item = u8, M = 4, Item: Clone, Item, Vec<u8>, &'a [T; 2]>");
  // `Item` appears three times on purpose: alone it is only the name, while with `= u8` or `:
  // Clone` the tokens must run to the end of the binding.
  const std::vector<std::string> expected = {"'a",          "T",    "3",       "Item = u8", "M = 4",
                                             "Item: Clone", "Item", "Vec<u8>", "&'a [T; 2]"};
  const auto& args = path.segments[0].arguments.args;
  ASSERT_EQ(args.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(args[i].tokens.to_string(), text_of(expected[i])) << i;
  }
}

TEST(PathFromText, PlainPathsOnly) {
  struct Case {
    const char* text;
    const char* path;  // nullptr: refused
  };
  // Text must be a whole path of names: empty text, a dangling or doubled `::`, a space between
  // names, a leading digit and generic arguments are all refused.
  const std::vector<Case> cases = {
      {"zorv_ecs", "zorv_ecs"},
      {"::zorv::ecs", "::zorv::ecs"},
      {"r#type::a", "r#type::a"},
      {"", nullptr},
      {"::", nullptr},
      {"a::", nullptr},
      {"a::::b", nullptr},
      {"a b", nullptr},
      {"1a", nullptr},
      {"a<T>", nullptr},
  };
  for (const Case& c : cases) {
    // Gives an id that can be recognised later, to follow the span into the path.
    auto path = Path::from_text(c.text, Span{7, 0, 0});
    ASSERT_EQ(path.has_value(), c.path != nullptr) << c.text;
    if (!path) continue;
    TokenStream tokens = to_token_stream(*path);
    EXPECT_EQ(tokens.to_string(), text_of(c.path)) << c.text;
    // Every token must carry the given span, the `::` separators as well as the names.
    for (const TokenTree& tree : tokens) EXPECT_EQ(tree.span().id, 7u) << c.text;
  }
}

TEST(Path, IdentQueries) {
  struct Case {
    const char* source;
    const char* ident;  // nullptr: no single identifier
  };
  // A single identifier means one segment, no leading `::` and no arguments. A raw name qualifies
  // and keeps its `r#`.
  const std::vector<Case> cases = {
      {"a", "a"}, {"r#a", "r#a"}, {"::a", nullptr}, {"a::b", nullptr}, {"a<T>", nullptr},
  };
  for (const Case& c : cases) {
    Path path = path_of(c.source);
    const Ident* ident = path.get_ident();
    ASSERT_EQ(ident != nullptr, c.ident != nullptr) << c.source;
    if (ident) {
      EXPECT_EQ(ident->to_string(), c.ident) << c.source;
    }
  }
  EXPECT_TRUE(path_of("a").is_ident("a"));
  EXPECT_FALSE(path_of("a").is_ident("b"));
  // The raw prefix counts in the comparison, so `r#a` does not match `a`.
  EXPECT_FALSE(path_of("r#a").is_ident("a"));
  EXPECT_FALSE(path_of("a::a").is_ident("a"));
}

TEST(Path, PushSegment) {
  Path path = *Path::from_text("zorv");
  path.push_segment(Ident("ecs", Span::call_site()));
  path.push_segment(Ident("component", Span::call_site()));
  EXPECT_TRUE(same_as(to_token_stream(path), "zorv::ecs::component"));
  // Starting from an empty path, the first segment must not bring a `::` in front of it.
  Path empty;
  empty.push_segment(Ident("a", Span::call_site()));
  EXPECT_EQ(to_token_stream(empty).to_string(), text_of("a"));
}

TEST(Path, ExprTokensAddTurbofish) {
  struct Case {
    const char* type_path;
    const char* expr_path;
  };
  // In an expression `Wrap<u32>` would read as a comparison, so `::` goes before the arguments of
  // each segment that has them. A path already written as `Vec::<T>::new` must not get a second
  // one.
  const std::vector<Case> cases = {
      {"Wrap<u32>", "Wrap::<u32>"},
      {"D<u8>::One", "D::<u8>::One"},
      {"::a::B<'a, T>::C<U>", "::a::B::<'a, T>::C::<U>"},
      {"Vec::<T>::new", "Vec::<T>::new"},
      {"a::b", "a::b"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(same_as(path_of(c.type_path).to_expr_tokens(), c.expr_path)) << c.type_path;
  }
}

TEST(ParseLifetime, NameAfterApostrophe) {
  auto lifetime = parse_all(lex_ok("'a"), parse_lifetime);
  ASSERT_TRUE(lifetime.ok());
  // The apostrophe is not part of the stored name.
  EXPECT_EQ(lifetime->ident.text(), "a");
  auto missing = parse_all(lex_ok("a"), parse_lifetime);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().messages()[0].text, "expected lifetime");
  // The name may be given with or without its apostrophe; either way exactly one is printed.
  EXPECT_EQ(to_token_stream(Lifetime::make("'__w")).to_string(), text_of("'__w"));
  EXPECT_EQ(to_token_stream(Lifetime::make("__s")).to_string(), text_of("'__s"));
}

}  // namespace
}  // namespace zorv_syntax
