#include "zorv_syntax/src/quote.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/lexer.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_syntax {
namespace {

using derive_test::lex_ok;

// The source may hold nothing but identifiers, because `ident()` is called on each token.
std::vector<Ident> idents(std::string_view source) {
  std::vector<Ident> out;
  for (const auto& tree : lex_ok(source)) out.push_back(tree.ident());
  return out;
}

// Compares structure and punctuation spacing, not spans. On a mismatch both sides are printed as
// text.
void expect_tokens(const TokenStream& out, std::string_view expected) {
  EXPECT_TRUE(same_tokens(out, lex_ok(expected)))
      << "got:      " << out.to_string() << "\nexpected: " << lex_ok(expected).to_string();
}

TEST(Quote, InterpolatesEveryKindOfValue) {
  const TokenStream stream = lex_ok("b + 1");
  const Ident ident("Foo", Span::call_site());
  const Literal literal = Literal::string("text");
  const std::optional<Path> path = Path::from_text("::zorv::ecs");
  ASSERT_TRUE(path);
  const TokenStream type_tokens = lex_ok("Vec<&'a T>");
  ParseStream type_input(type_tokens);
  const Type type = parse_type(type_input).value();
  const std::optional<Ident> absent;
  const std::optional<Ident> present = ident;
  const std::vector<Ident> list = idents("x y z");
  const Ident* pointer = &ident;

  expect_tokens(Template("a #x c", {"x"})({{"x", stream}}), "a b + 1 c");
  expect_tokens(Template("struct #Name;", {"Name"})({{"Name", ident}}), "struct Foo;");
  expect_tokens(Template("f(#lit)", {"lit"})({{"lit", literal}}), "f(\"text\")");
  expect_tokens(Template("#P::component::Component", {"P"})({{"P", *path}}),
                "::zorv::ecs::component::Component");
  expect_tokens(Template("let v: #T;", {"T"})({{"T", type}}), "let v: Vec<&'a T> ;");
  const Template bracketed("[#x]", {"x"});
  expect_tokens(bracketed({{"x", absent}}), "[]");
  expect_tokens(bracketed({{"x", present}}), "[Foo]");
  expect_tokens(bracketed({{"x", list}}), "[x y z]");
  expect_tokens(Template("#p", {"p"})({{"p", pointer}}), "Foo");
  expect_tokens(Template("#a #b #a", {"a", "b"})({{"a", ident}, {"b", literal}}),
                "Foo \"text\" Foo");
  expect_tokens(Template("no holes")(), "no holes");
}

TEST(Quote, ExpandIntoAppends) {
  TokenStream out = lex_ok("first");
  Template("second #x", {"x"}).expand_into(out, {{"x", Ident("third", Span::call_site())}});
  expect_tokens(out, "first second third");
}

TEST(Quote, Repetitions) {
  const std::vector<Ident> names = idents("a b c");
  const std::vector<Ident> types = idents("A B");
  const std::vector<Ident> empty;
  const Ident one("x", Span::call_site());
  const std::vector<QuoteBinding> values = {
      {"names", names}, {"types", types}, {"empty", empty}, {"one", one}};
  struct Case {
    const char* tmpl;
    std::vector<std::string_view> names;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"#(#names)*", {"names"}, "a b c"},
      {"#(#names),*", {"names"}, "a, b, c"},
      {"#(#names);*", {"names"}, "a; b; c"},
      {"#(#names,)*", {"names"}, "a, b, c,"},
      {"f(#(#names),*)", {"names"}, "f(a, b, c)"},
      {"#(#names: #types),*", {"names", "types"}, "a: A, b: B"},
      {"#(#types: #names),*", {"names", "types"}, "A: a, B: b"},
      {"#(#names = #one;)*", {"names", "one"}, "a = x; b = x; c = x;"},
      {"#(fn #names() -> #one { #names })*",
       {"names", "one"},
       "fn a() -> x { a } fn b() -> x { b } fn c() -> x { c }"},
      {"#(#names #names)*", {"names"}, "a a b b c c"},
      {"[#(#empty),*]", {"empty"}, "[]"},
      {"#(#names #empty),*", {"names", "empty"}, ""},
      {"#(#names)* #(#types)|*", {"names", "types"}, "a b c A | B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tmpl);
    std::vector<QuoteBinding> bindings;
    for (std::string_view name : c.names) {
      for (const auto& value : values) {
        if (value.name == name) bindings.push_back(value);
      }
    }
    expect_tokens(Template(c.tmpl, c.names)(bindings), c.expected);
  }
}

TEST(Quote, NestedRepetition) {
  const std::vector<std::vector<TokenStream>> field_attrs = {
      {lex_ok("#[a]"), lex_ok("#[b]")}, {}, {lex_ok("#[c]")}};
  const std::vector<TokenStream> vis = {lex_ok("pub"), lex_ok(""), lex_ok("pub(crate)")};
  const std::vector<Ident> members = idents("x y z");
  const std::vector<Ident> types = idents("X Y Z");
  const Template fields("struct S { #(#(#field_attrs)* #vis #members: #types,)* }",
                        {"field_attrs", "vis", "members", "types"});
  expect_tokens(
      fields({{"field_attrs", field_attrs}, {"vis", vis}, {"members", members}, {"types", types}}),
      "struct S { #[a] #[b] pub x: X, y: Y, #[c] pub(crate) z: Z, }");

  const std::vector<std::vector<Ident>> rows = {idents("a b"), idents("c")};
  const std::vector<Ident> heads = idents("R S");
  const Template calls("#(#heads(#(#rows),*);)*", {"heads", "rows"});
  expect_tokens(calls({{"heads", heads}, {"rows", rows}}), "R(a, b); S(c);");
}

TEST(Quote, TemplateTokensAtCallSiteValuesKeepTheirSpans) {
  const TokenStream value = lex_ok("\n  value");
  const Span value_span = value[0].span();
  ASSERT_EQ(value_span.line, 2u);
  const std::vector<TokenStream> list = {value, value};
  const TokenStream out =
      Template("fn f() { #v } #(#list),*", {"v", "list"})({{"v", value}, {"list", list}});
  ASSERT_EQ(out.size(), 7u);
  for (size_t i : {0, 1, 2}) EXPECT_TRUE(out[i].span().is_call_site()) << i;
  const Group& group = out[3].group();
  EXPECT_TRUE(group.span().is_call_site());
  EXPECT_TRUE(group.span_open().is_call_site());
  EXPECT_TRUE(group.span_close().is_call_site());
  EXPECT_EQ(group.stream()[0].span(), value_span);
  EXPECT_EQ(out[4].span(), value_span);
  EXPECT_TRUE(out[5].span().is_call_site());
  EXPECT_EQ(out[5].punct().spacing(), Spacing::Alone);
  EXPECT_EQ(out[6].span(), value_span);
}

TEST(Quote, PoundWithoutNameOrParenthesesIsLiteral) {
  const Literal text = Literal::string("docs");
  expect_tokens(Template("#[doc = #text] struct S;", {"text"})({{"text", text}}),
                "#[doc = \"docs\"] struct S;");
  expect_tokens(Template("#![allow(x)] a # 1 #{b} #")(), "#![allow(x)] a # 1 #{b} #");
}

// One template serves every expansion: values of one never leak into the
// next, and changing an expansion's tokens leaves the template as it was.
TEST(Quote, ExpansionsAreIndependent) {
  const Template tmpl("impl T for #Name { fn f(&self) { g(1, 2) } } #(#list),*", {"Name", "list"});
  const std::vector<Ident> first = idents("a b");
  const std::vector<Ident> second = idents("c");
  TokenStream out = tmpl({{"Name", Ident("A", Span::call_site())}, {"list", first}});
  expect_tokens(out, "impl T for A { fn f(&self) { g(1, 2) } } a, b");
  out[4].group().stream().push(Ident("changed", Span::call_site()));
  out[4].group().stream()[3].group().stream().trees().clear();
  expect_tokens(tmpl({{"Name", Ident("B", Span::call_site())}, {"list", second}}),
                "impl T for B { fn f(&self) { g(1, 2) } } c");
}

TEST(Quote, LongListIsWrittenInFull) {
  std::vector<Ident> names;
  std::vector<Literal> values;
  for (uint64_t i = 0; i < 10000; ++i) {
    names.push_back(format_ident("field{}", {std::to_string(i)}));
    values.push_back(Literal::integer_unsuffixed(i));
  }
  const TokenStream out = Template("S { #(#names: #values),* }",
                                   {"names", "values"})({{"names", names}, {"values", values}});
  ASSERT_EQ(out.size(), 2u);
  const TokenStream& body = out[1].group().stream();
  ASSERT_EQ(body.size(), 4u * 10000 - 1);
  EXPECT_EQ(body[4 * 9999].ident().text(), "field9999");
  EXPECT_EQ(body[4 * 9999 + 2].literal().repr(), "9999");
}

TEST(Quote, FaultsInATemplateThrowWhenItIsMade) {
  struct Case {
    const char* tmpl;
    std::vector<std::string_view> names;
  };
  const std::vector<Case> cases = {
      {"#missing", {}},
      {"#(#list)* #missing", {"list"}},
      {"#list", {"list", "unused"}},
      {"#(#list)*", {"list", "list"}},
      {"#(#list)", {"list"}},
      {"#(#list),", {"list"}},
      {"#(#list) x", {"list"}},
      {"#(x)*", {}},
      {"\"unterminated", {}},
      {"(", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tmpl);
    EXPECT_THROW(Template(c.tmpl, c.names), std::logic_error);
  }
}

TEST(Quote, FaultsInAnExpansionThrow) {
  const std::vector<Ident> list = idents("a b");
  const Ident one("x", Span::call_site());
  const Template pair("#a #b", {"a", "b"});
  EXPECT_THROW(pair({{"b", one}, {"a", one}}), std::logic_error);
  EXPECT_THROW(pair({{"a", one}}), std::logic_error);
  EXPECT_THROW(pair({{"a", one}, {"b", one}, {"c", one}}), std::logic_error);
  EXPECT_THROW(pair({{"a", one}, {"c", one}}), std::logic_error);
  EXPECT_THROW(Template("#(#one)*", {"one"})({{"one", one}}), std::logic_error);
  EXPECT_THROW(Template("#(#(#list)*)*", {"list"})({{"list", list}}), std::logic_error);
}

TEST(FormatIdent, BuildsIdentifiers) {
  const Ident raw_type = Ident::new_raw("type", Span::call_site());
  const Ident raw_foo = Ident::new_raw("Foo", Span::call_site());
  const Ident plain("Foo", Span::call_site());
  struct Case {
    Ident made;
    const char* expected;
  };
  // The `r#` of a raw argument is kept when it opens the new name, as in `r#FooBuilder`. Further
  // in it is dropped, since `fieldr#type` would not be an identifier.
  const std::vector<Case> cases = {
      {format_ident("{}Builder", {raw_foo}), "r#FooBuilder"},
      {format_ident("field{}", {raw_type}), "fieldtype"},
      {format_ident("{}", {raw_type}), "r#type"},
      {format_ident("{}Item", {plain}), "FooItem"},
      {format_ident("{}_{}", {"a", std::string("b")}), "a_b"},
      {format_ident("{}_{}", {plain, raw_type}), "Foo_type"},
      {format_ident("t{}", {"0"}), "t0"},
      {format_ident("FetchState", {}), "FetchState"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.made.to_string(), c.expected);
  }
  // The newline and blanks give a span with a real position. Without a span argument the result
  // gets the call site instead.
  const Span span = lex_ok("\n   x")[0].span();
  EXPECT_EQ(format_ident("{}X", {plain}, span).span(), span);
  EXPECT_TRUE(format_ident("{}X", {plain}).span().is_call_site());
}

// Identifiers and members are parts that need no character table: even a
// letter the tables do not know (an unassigned code point stands for one of
// a later Unicode version) makes a name.
TEST(FormatIdent, TrustsIdentifierAndMemberParts) {
  const Ident later = Ident::unchecked("M𿿽", false, Span::call_site());
  EXPECT_EQ(format_ident("{}Item", {later}).to_string(), "M𿿽Item");
  EXPECT_EQ(format_ident("{}Item", {FormatArg::unraw(Ident::new_raw("Q", Span::call_site()))})
                .to_string(),
            "QItem");
  const Member named = Member::named(Ident::unchecked("f𿿽", false, Span::call_site()));
  const Member raw = Member::named(Ident::new_raw("type", Span::call_site()));
  EXPECT_EQ(format_ident("field{}", {named}).to_string(), "fieldf𿿽");
  EXPECT_EQ(format_ident("field{}", {raw}).to_string(), "fieldtype");
  EXPECT_EQ(format_ident("{}", {raw}).to_string(), "r#type");
  EXPECT_EQ(format_ident("field_{}", {Member::unnamed(3, Span::call_site())}).to_string(),
            "field_3");
  EXPECT_THROW(format_ident("{}", {Member::unnamed(0, Span::call_site())}), Stop);
  EXPECT_THROW(format_ident("field{}", {"x𿿽"}), Stop) << "text arguments are checked";
}

// The finished text is what gets checked, so an argument that is no identifier by itself can still
// be used after a valid start, as with `t{}` and `0`.
TEST(FormatIdent, InvalidTextStops) {
  for (const char* arg : {"1a", "a-b", "", "a b"}) {
    SCOPED_TRACE(arg);
    EXPECT_THROW(format_ident("{}", {arg}), Stop);
  }
}

// Both directions count as a mismatch: too few arguments for the placeholders, and an argument
// with no placeholder.
TEST(FormatIdent, ArgumentCountMismatchThrows) {
  EXPECT_THROW(format_ident("{}{}", {"a"}), std::logic_error);
  EXPECT_THROW(format_ident("x", {"a"}), std::logic_error);
}

}  // namespace
}  // namespace zorv_syntax
