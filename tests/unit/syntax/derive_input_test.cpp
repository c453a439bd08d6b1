/*
 * Checks the parser of derive input from whole items down to visibilities, meta items and outer
 * attributes. Most tests are tables: a source is lexed, parsed, and either printed back and
 * compared with the lexed source or inspected part by part. Sources with `$(...)` go through
 * lex_expanded first, which turns these into the invisible groups that a macro expansion leaves.
 * The last tests cover refused input, with the message and the column it points at.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_syntax {
namespace {

using derive_test::derive_input;
using derive_test::lex_ok;
using derive_test::same_as;
using derive_test::text_of;
using derive_test::without_invisible_groups;

// The counterpart of derive_input for tokens that are already expanded. A parse error is recorded
// as a test failure and the item `struct Unparsed;` is returned, so the caller goes on with a
// valid struct that has no generics and no fields.
DeriveInput derive_input_from(const TokenStream& tokens) {
  auto input = parse_derive_input(tokens);
  if (!input.ok()) {
    ADD_FAILURE() << input.error().messages()[0].text;
    return derive_input("struct Unparsed;");
  }
  return std::move(input).value();
}

TEST(ParseDeriveInput, PrintsBackAsWritten) {
  // Trailing commas, empty bodies, raw identifiers and the place of the where clause are all part
  // of what must survive: it follows the fields of a tuple struct but precedes the braces of a
  // named one.
  const std::vector<const char*> cases = {
      "struct A;",
      "pub struct A {}",
      "struct A();",
      "pub(crate) struct A { a: u8, pub b: Vec<Vec<u8>>, }",
      "pub(self) struct A(u8, pub(super) u16,);",
      "pub(in a::b) struct A<T>(T) where T: C;",
      "struct A<T>(pub (A, B), pub (crate) u8, pub(crate::B));",
      "struct A<T> where T: C;",
      "struct A<T = Vec<u8>> { a: T }",
      "struct A<T: Iterator<Item = Vec<u8>>> where T: Into<Vec<u8>>, { a: T }",
      "#[derive(X)] /// doc\n struct A<'a, 'b: 'a, T: 'a + ?Sized, const N: usize = 3,>"
      " where T: Tr<'a>, for<'c> &'c T: Fn(&'c u8) -> u8, 'a: 'b { a: &'a T, b: [u8; N] }",
      "struct A { r#type: u8, #[x] pub(in self::m) b: fn(u8) -> u8 }",
      "enum E {}",
      "pub(crate) enum E { A, B(u8, #[x] u16), C { a: u8 }, D = 3, }",
      "enum E<T> where T: C { A(T), B = 1 + 2 }",
      "union U<T: Copy> where T: C { a: T, b: u8 }",
      "#[a::b] #[c(d, e = 1)] #[f[g]] #[h{i}] #[j = 1 + 2] struct A;",
  };
  for (const char* source : cases) {
    // Both sides are printed from tokens, so the layout of the source does not count, while a lost
    // or added token does.
    EXPECT_EQ(to_token_stream(derive_input(source)).to_string(), text_of(source)) << source;
  }
}

// Items as `macro_rules!` builds them, every fragment in an invisible group
// (`$(...)`): each reads as the item written out, and prints back as it.
TEST(ParseDeriveInput, ReadsFragmentsOfAMacro) {
  // The groups stand at different depths: around a visibility, a name, a lifetime, a bound, a
  // whole attribute or only its value. `$()` is an empty visibility, and `$($(pub))` is a group
  // within a group.
  const std::vector<const char*> cases = {
      "$(pub) struct $(A) { $(pub(crate)) x: $(u8), $() y: $(Vec<u8>) }",
      "$() struct A($() $(u8), $(pub) u16);",
      "$(#[doc = \" x\"]) #[$(allow(dead_code))] #[doc = $(\"y\")] struct A;",
      "struct P<$('a), T: $(Clone) + Send, $(U): $(Iterator<Item = u8>)> where T: $($('a)) { x: "
      "&$('a) T }",
      "struct A<const N: $(usize) = $(3)>([u8; $(N)]);",
      "enum E { $(A), B = $(1 + 2), #[$(x)] C { $(pub) c: $(u8) } }",
      "struct A { a: $crate::Req, b: $($crate::m::B<$(u8)>) }",
      "$($(pub)) struct A;",
  };
  for (const char* source : cases) {
    SCOPED_TRACE(source);
    const TokenStream tokens = derive_test::lex_expanded(source);
    auto input = parse_derive_input(tokens);
    ASSERT_TRUE(input.ok()) << input.error().messages()[0].text;
    // The groups are removed on both sides, so it does not matter which of them the parsed item
    // keeps; the tokens inside and their order must be the same.
    EXPECT_EQ(without_invisible_groups(to_token_stream(*input)).to_string(),
              without_invisible_groups(tokens).to_string());
  }
  DeriveInput item = derive_input_from(
      derive_test::lex_expanded("$(pub) struct $(A)<$('a)> { $(pub(crate)) x: $(u8), $() y: u8 }"));
  EXPECT_EQ(item.vis.kind, Visibility::Kind::Public);
  EXPECT_EQ(item.ident.text(), "A");
  // Asserted before the indexing below, which needs one lifetime; an item that failed to parse has
  // none and ends the test here.
  ASSERT_EQ(item.generics.lifetimes().size(), 1u);
  // The identifier of a lifetime comes without its apostrophe: `'a` gives `a`.
  EXPECT_EQ(item.generics.lifetimes()[0]->lifetime.ident.text(), "a");
  const Fields& fields = item.data.as_struct()->fields;
  EXPECT_EQ(fields.fields[0].vis.kind, Visibility::Kind::Crate);
  // A visibility is read through its group, so `$(pub(crate))` is simply Crate, but a type keeps
  // the group as a kind of its own. Code that matches on type kinds has to expect Group around
  // `u8` here.
  EXPECT_EQ(fields.fields[0].type.kind, Type::Kind::Group);
  EXPECT_EQ(fields.fields[1].vis.kind, Visibility::Kind::Inherited);
  // `$()` counts as no visibility at all, and its empty group leaves no trace in the tokens.
  EXPECT_TRUE(fields.fields[1].vis.tokens.empty());
}

TEST(ParseDeriveInput, PrintsChangesToTheWhereClause) {
  struct Case {
    const char* source;
    const char* printed;
  };
  // The added predicate has to land where the kind of item wants its where clause. In the enum
  // case a clause with a trailing comma exists already, so `T: D,` becomes `T: D, T: C` with
  // neither a second `where` nor a second comma.
  const std::vector<Case> cases = {
      {"struct A<T>(T);", "struct A<T>(T) where T: C;"},
      {"struct A<T>;", "struct A<T> where T: C;"},
      {"struct A<T> { a: T }", "struct A<T> where T: C { a: T }"},
      {"enum E<T> where T: D, { A(T) }", "enum E<T> where T: D, T: C { A(T) }"},
      {"union U<T> { a: T }", "union U<T> where T: C { a: T }"},
  };
  for (const Case& c : cases) {
    DeriveInput input = derive_input(c.source);
    // make_where_clause gives the clause to push to, also for items written without one.
    input.generics.make_where_clause().push(
        WherePredicate{WherePredicate::Kind::Type, lex_ok("T: C")});
    EXPECT_TRUE(same_as(to_token_stream(input), c.printed)) << c.source;
  }
}

TEST(ParseDeriveInput, Parts) {
  DeriveInput input = derive_input("#[a] pub struct S<T> { pub r#type: T, b: u8 }");
  EXPECT_EQ(input.attrs.size(), 1u);
  EXPECT_EQ(input.vis.kind, Visibility::Kind::Public);
  EXPECT_EQ(input.ident.text(), "S");
  ASSERT_NE(input.data.as_struct(), nullptr);
  // Columns count from 1: `#[a]` takes 1 to 4 and `pub` 6 to 8, so `struct` starts at 10.
  EXPECT_EQ(input.data.as_struct()->struct_token.span().column, 10u);
  const Fields& fields = input.data.as_struct()->fields;
  EXPECT_EQ(fields.kind, Fields::Kind::Named);
  // Token 8 is the brace group, after `#`, `[a]`, `pub`, `struct`, `S`, `<`, `T` and `>`; named
  // fields are located by their braces.
  EXPECT_EQ(fields.span().column,
            lex_ok("#[a] pub struct S<T> { pub r#type: T, b: u8 }")[8].span().column);
  std::vector<Member> members = fields.members();
  ASSERT_EQ(members.size(), 2u);
  // text() keeps the raw prefix, which generated code needs to name the field; unraw_text() drops
  // it, leaving the bare name.
  EXPECT_EQ(members[0].text(), "r#type");
  EXPECT_EQ(members[0].unraw_text(), "type");
  EXPECT_EQ(members[0].span.column, 28u);
  EXPECT_EQ(to_token_stream(members[1]).to_string(), "b");

  DeriveInput tuple = derive_input("struct T(u8, pub u16);");
  std::vector<Member> positions = tuple.data.as_struct()->fields.members();
  ASSERT_EQ(positions.size(), 2u);
  EXPECT_EQ(positions[1].text(), "1");
  EXPECT_EQ(positions[1].unraw_text(), "1");
  // The position of a tuple field is not written in the source, so there is no token to point at
  // and the span is the call site.
  EXPECT_TRUE(positions[1].span.is_call_site());
  TokenStream literal = to_token_stream(positions[1]);
  ASSERT_TRUE(literal[0].is_literal());
  // The index prints without a type suffix, as Rust requires in an access such as `self.1`.
  EXPECT_EQ(literal[0].literal().repr(), "1");
  EXPECT_EQ(tuple.data.as_struct()->fields.fields[1].vis.kind, Visibility::Kind::Public);

  DeriveInput unit = derive_input("struct U;");
  EXPECT_EQ(unit.data.as_struct()->fields.kind, Fields::Kind::Unit);
  // A unit struct has no delimiters that could locate its fields.
  EXPECT_TRUE(unit.data.as_struct()->fields.span().is_call_site());

  DeriveInput enumeration = derive_input("enum E { A = 1, B { x: u8 }, C(u8) }");
  const DataEnum* data = enumeration.data.as_enum();
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->variants.size(), 3u);
  // The discriminant holds the expression alone, without the `=`.
  EXPECT_EQ(data->variants[0].discriminant->tokens.to_string(), "1");
  EXPECT_EQ(data->variants[1].fields.kind, Fields::Kind::Named);
  EXPECT_EQ(data->variants[2].fields.kind, Fields::Kind::Unnamed);
  EXPECT_EQ(derive_input("union U { a: u8 }").data.as_union()->union_token.text(), "union");
}

TEST(ParseVisibility, Forms) {
  using K = Visibility::Kind;
  struct Case {
    const char* source;
    K kind;
    const char* vis;
    const char* rest;
  };
  // Parentheses after `pub` belong to the visibility only if they hold `crate`, `self` or `super`
  // alone, or `in` with a path. Otherwise they stay in the rest as the type of a tuple field:
  // `pub(crate::A)` gives `pub` and leaves `(crate::A)`.
  const std::vector<Case> cases = {
      {"x", K::Inherited, "", "x"},
      {"pub x", K::Public, "pub", "x"},
      {"pub(crate) x", K::Crate, "pub(crate)", "x"},
      {"pub(self) x", K::Self, "pub(self)", "x"},
      {"pub(super) x", K::Super, "pub(super)", "x"},
      {"pub(in a::b) x", K::In, "pub(in a::b)", "x"},
      {"pub(in crate) x", K::In, "pub(in crate)", "x"},
      {"pub (A, B)", K::Public, "pub", "(A, B)"},
      {"pub (A)", K::Public, "pub", "(A)"},
      {"pub(crate::A)", K::Public, "pub", "(crate::A)"},
      {"pub(in)", K::Public, "pub", "(in)"},
      // `$vis` fragments of a macro: `$(...)` is an invisible group.
      {"$(pub) x", K::Public, "pub", "x"},
      {"$(pub(crate)) x", K::Crate, "pub(crate)", "x"},
      {"$(pub(in $crate::m)) x", K::In, "pub(in $crate::m)", "x"},
      {"$() x", K::Inherited, "", "x"},
      {"$() (A, B)", K::Inherited, "", "(A, B)"},
  };
  for (const Case& c : cases) {
    TokenStream tokens = derive_test::lex_expanded(c.source);
    ParseStream input(tokens);
    auto vis = parse_visibility(input);
    ASSERT_TRUE(vis.ok()) << c.source;
    EXPECT_EQ(vis->kind, c.kind) << c.source;
    // The expected text is expanded too, since `$crate` has to become a single identifier on both
    // sides.
    EXPECT_EQ(vis->tokens.to_string(), derive_test::lex_expanded(c.vis).to_string()) << c.source;
    // With invisible groups removed, the check is the same whether or not the empty group of `$()
    // x` is still in the rest.
    EXPECT_EQ(without_invisible_groups(input.rest()).to_string(), text_of(c.rest)) << c.source;
  }
}

TEST(ParseMeta, Forms) {
  using K = Meta::Kind;
  struct Case {
    const char* source;
    K kind;
    const char* path;
  };
  // All three delimiters make a List, and a path may have several segments before any of the
  // forms.
  const std::vector<Case> cases = {
      {"a", K::Path, "a"},
      {"a::b", K::Path, "a::b"},
      {"r#type", K::Path, "r#type"},
      {"a(x, y = 1)", K::List, "a"},
      {"a::b[x]", K::List, "a::b"},
      {"a{x}", K::List, "a"},
      {"a = 1 + 2", K::NameValue, "a"},
      {"doc = \"text\"", K::NameValue, "doc"},
  };
  for (const Case& c : cases) {
    auto meta = parse_all(lex_ok(c.source), parse_meta);
    ASSERT_TRUE(meta.ok()) << c.source;
    EXPECT_EQ(meta->kind, c.kind) << c.source;
    EXPECT_EQ(to_token_stream(meta->path).to_string(), text_of(c.path)) << c.source;
    EXPECT_EQ(to_token_stream(*meta).to_string(), text_of(c.source)) << c.source;
  }
  auto value = parse_all(lex_ok("a = 1 + 2"), parse_meta);
  // The value is parsed as an expression, not kept as loose tokens: `1 + 2` is one Binary.
  EXPECT_EQ(value->value->kind, Expr::Kind::Binary);
  auto list = parse_all(lex_ok("a[x]"), parse_meta);
  // The kind does not tell the delimiters apart, so the list has to remember its own.
  EXPECT_EQ(list->list->delimiter(), Delimiter::Bracket);
}

TEST(ParseOuterAttributes, StopsAtInnerAttributesAndOtherTokens) {
  TokenStream tokens = lex_ok("#[a] #[b(c)] #![d] x");
  ParseStream input(tokens);
  auto attrs = parse_outer_attributes(input);
  ASSERT_TRUE(attrs.ok());
  ASSERT_EQ(attrs->size(), 2u);
  EXPECT_TRUE((*attrs)[0].path().is_ident("a"));
  EXPECT_TRUE((*attrs)[1].path().is_ident("b"));
  // An inner attribute also begins with `#`, so the parser must look at the `!` behind it before
  // it takes anything; the `#` is still in the rest.
  EXPECT_EQ(input.rest().to_string(), text_of("#![d] x"));
}

TEST(ParseDeriveInput, Errors) {
  struct Case {
    const char* source;
    const char* message;
    uint32_t column;
  };
  // Column 0 means that the input ended outside any group, where no token is left to point at.
  // Inside a group the end is located at the closing delimiter: in `struct A { a: }` that is the
  // brace at column 15, and in `#[] struct A;` the bracket at column 3. Other errors point at the
  // first token that does not fit. The lists of expected tokens depend on what was read before:
  // after a where clause, parentheses are no longer offered.
  const std::vector<Case> cases = {
      {"", "unexpected end of input, expected one of: `struct`, `enum`, `union`", 0},
      {"fn a() {}", "expected one of: `struct`, `enum`, `union`", 1},
      {"pub(crate) trait A {}", "expected one of: `struct`, `enum`, `union`", 12},
      {"struct A",
       "unexpected end of input, expected one of: `where`, parentheses, curly braces, `;`", 0},
      {"struct A<T> where T: C [T];", "expected curly braces or `;`", 24},
      {"struct A {} x", "unexpected token", 13},
      {"struct A(u8) {}", "expected `;`", 14},
      {"struct A(u8) where T: C {}", "expected `;`", 25},
      {"struct A { a: u8 b: u8 }", "expected `,`", 18},
      {"struct A { a u8 }", "expected `:`", 14},
      {"struct A { fn: u8 }", "expected identifier, found keyword `fn`", 12},
      {"struct A { a: }",
       "unexpected end of input, expected one of: parentheses, `fn`, "
       "`unsafe`, `extern`, identifier, `::`, `<`, `dyn`, `impl`, square "
       "brackets, `*`, `&`, `!`, `_`, lifetime",
       15},
      {"struct fn;", "expected identifier, found keyword `fn`", 8},
      {"struct A<3>;", "expected one of: lifetime, identifier, `const`", 10},
      {"enum E { A B }", "expected `,`", 12},
      {"enum E { 3 }", "expected identifier", 10},
      {"enum E;", "expected curly braces", 7},
      {"union U(u8);", "expected curly braces", 8},
      {"#[a b] struct A;", "unexpected token", 5},
      {"#[] struct A;", "unexpected end of input, expected identifier", 3},
  };
  for (const Case& c : cases) {
    auto input = parse_derive_input(lex_ok(c.source));
    ASSERT_FALSE(input.ok()) << c.source;
    // Parsing stops at the first error, so there is one message and no follow-up errors.
    ASSERT_EQ(input.error().messages().size(), 1u) << c.source;
    EXPECT_EQ(input.error().messages()[0].text, c.message) << c.source;
    EXPECT_EQ(input.error().messages()[0].start.column, c.column) << c.source;
  }
}

// Each `&` opens a type within a type, 10000 deep, yet to the lexer they are flat punctuation in
// one pair of parentheses. The depth therefore arises in the type parser, which has to return an
// error instead of using up the stack.
TEST(ParseDeriveInput, DeepNestingIsRefused) {
  std::string source = "struct A(";
  for (int i = 0; i < 10000; ++i) source += "&";
  source += "u8);";
  auto input = parse_derive_input(lex_ok(source));
  ASSERT_FALSE(input.ok());
  EXPECT_EQ(input.error().messages()[0].text, kNestingMessage);
}

}  // namespace
}  // namespace zorv_syntax
