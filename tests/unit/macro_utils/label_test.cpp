/*
 * Tests the label derive together with two naming helpers. The derive tests build expected Rust
 * text from a header, a shared method body and shared bounds, then look at spans, which a
 * comparison of text would miss. The helper tests are tables: one for extending a name until it no
 * longer clashes with a token stream, one for converting Pascal case to snake case.
 */
#include "zorv_macro_utils/src/label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_syntax/src/lexer.h"

namespace zorv_macro_utils::label {
namespace {

using derive_test::derive_input;
using derive_test::lex_ok;
using derive_test::same_as;
using zorv_syntax::TokenStream;

// The derive adds these bounds to the impl's where clause, after the type's own predicates if it
// has some.
const std::string kBounds =
    "Self: 'static + ::core::marker::Send + ::core::marker::Sync + ::core::clone::Clone + "
    "::core::cmp::Eq + ::core::fmt::Debug + ::core::hash::Hash";

// The impl sits in an unnamed const block so that `extern crate alloc` is visible to it without
// adding a name to the user's module.
std::string label_output(const std::string& header, const std::string& trait) {
  return "const _ : () = { extern crate alloc; " + header +
         " { fn dyn_clone(&self) -> alloc::boxed::Box<dyn " + trait +
         "> { alloc::boxed::Box::new(::core::clone::Clone::clone(self)) } } };";
}

// The trait's name also ends its path, so the default gives `P::schedule::SystemSet`.
TokenStream derive(const std::string& source, const std::string& trait = "SystemSet") {
  return derive_label(derive_input(source), trait,
                      *zorv_syntax::Path::from_text("P::schedule::" + trait));
}

TEST(DeriveLabel, StructsAndEnums) {
  struct Case {
    std::string source;
    std::string header;
  };
  // The two MyLabel rows differ in a trailing comma after `Clone`; both must give exactly one
  // comma before the added bounds. The last row shows that defaults such as `= u8` and `= 3` are
  // dropped, while the bound on T stays in the impl generics and is left out of the type's
  // arguments.
  const std::vector<Case> cases = {
      {"struct MySet;", "impl P::schedule::SystemSet for MySet where " + kBounds},
      {"pub struct MySet(u8, String);", "impl P::schedule::SystemSet for MySet where " + kBounds},
      {"struct MySet { a: u8 }", "impl P::schedule::SystemSet for MySet where " + kBounds},
      {"enum Empty {}", "impl P::schedule::SystemSet for Empty where " + kBounds},
      {"enum E { A, B(u8), C { c: u8 } }", "impl P::schedule::SystemSet for E where " + kBounds},
      {"struct MyLabel<T> where T: Clone { t: T }",
       "impl<T> P::schedule::SystemSet for MyLabel<T> where T: Clone, " + kBounds},
      {"struct MyLabel<T> where T: Clone, { t: T }",
       "impl<T> P::schedule::SystemSet for MyLabel<T> where T: Clone, " + kBounds},
      {"struct L<'a, T: Eq = u8, const N: usize = 3>(&'a [T; N]);",
       "impl<'a, T: Eq, const N: usize> P::schedule::SystemSet for L<'a, T, N> where " + kBounds},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(same_as(derive(c.source), label_output(c.header, "P::schedule::SystemSet")))
        << c.source;
  }
}

TEST(DeriveLabel, NameAndWhereClauseKeepTheirSpans) {
  // The top level is `const`, `_`, `:`, `()`, `=` and the braces, which puts the block at index 5.
  const TokenStream out = derive("struct MyLabel<T> where T: Clone { t: T }");
  // const _ : () = { ... }: the impl lies inside the braces.
  const TokenStream& block = out[5].group().stream();
  std::vector<std::pair<std::string, zorv_syntax::Span>> idents;
  for (const auto& tree : block) {
    if (tree.is_ident()) idents.emplace_back(tree.ident().to_string(), tree.span());
  }
  // Finds the nth identifier with the given text. The count goes down only on a match, because
  // `&&` skips the decrement for other names. T appears in `impl<T>`, in `MyLabel<T>` and then in
  // the where clause, so occurrence 3 is the one from column 25.
  auto span_of = [&](const std::string& text, int occurrence) {
    for (const auto& [ident, span] : idents) {
      if (ident == text && --occurrence == 0) return span;
    }
    return zorv_syntax::Span::call_site();
  };
  EXPECT_EQ(span_of("MyLabel", 1).column, 8u);
  EXPECT_EQ(span_of("T", 3).column, 25u);  // in the where clause
  EXPECT_TRUE(span_of("impl", 1).is_call_site());
  EXPECT_TRUE(span_of("Self", 1).is_call_site());
}

TEST(DeriveLabel, UnionIsACompileErrorAtTheItem) {
  for (const char* trait : {"ScheduleLabel", "SystemSet"}) {
    const TokenStream out = derive("#[repr(C)]\nunion U { a: u32, b: f32 }", trait);
    EXPECT_TRUE(same_as(
        out, "::core::compile_error!(\"Cannot derive " + std::string(trait) + " for unions.\");"));
    // Two colons, core, two colons, compile_error, the exclamation mark, the group and the
    // semicolon make nine trees, with the group at index 7.
    ASSERT_EQ(out.size(), 9u);  // `::` is two puncts
    for (const auto& tree : out) {
      EXPECT_EQ(tree.span().line, 1u);
      EXPECT_EQ(tree.span().column, 1u);
    }
    // The string inside the parentheses keeps the call-site span; the item's position is on the
    // outer tokens.
    EXPECT_TRUE(out[7].group().stream()[0].span().is_call_site());
  }
}

TEST(EnsureNoCollision, AppendsXUntilUnique) {
  struct Case {
    std::string haystack;
    std::string value;
    std::string result;
  };
  // Names inside nested groups count, so with MyQueryFetch in brackets and MyQueryFetchX in braces
  // the result needs two X's. A lifetime 'state clashes with `state`, but the raw r#state does
  // not, and neither does text in doc comments or strings. Keywords are compared like other names.
  const std::vector<Case> cases = {
      {"struct MyQuery { a: u8 }", "MyQueryFetch", "MyQueryFetch"},
      {"struct MyQuery { a: Vec<Option<(MyQueryFetch,)>> }", "MyQueryFetch", "MyQueryFetchX"},
      {"struct MyQuery { a: [MyQueryFetch; 2], b: { MyQueryFetchX } }", "MyQueryFetch",
       "MyQueryFetchXX"},
      {"struct S<'state> { a: &'state u8 }", "state", "stateX"},
      {"struct S { r#state: u8 }", "state", "state"},
      {"struct S { a: u8 }", "struct", "structX"},
      {"/// Fetch\n#[doc = \"Fetch\"] struct S { a: u8 }", "Fetch", "Fetch"},
  };
  for (const Case& c : cases) {
    // An arbitrary span that the result must carry unchanged, whether or not the name was
    // extended.
    const zorv_syntax::Span span{7, 3, 4};
    const zorv_syntax::Ident ident =
        ensure_no_collision(zorv_syntax::Ident(c.value, span), lex_ok(c.haystack));
    EXPECT_EQ(ident.to_string(), c.result) << c.haystack;
    EXPECT_EQ(ident.span(), span);
  }
  // A raw name stays raw; a name made from the compiler's is trusted, even
  // with a letter that the character tables do not know.
  const auto raw = zorv_syntax::Ident::new_raw("type", zorv_syntax::Span::call_site());
  // Raw names clash with raw names, and the X is added after the name while the prefix stays in
  // front.
  EXPECT_EQ(ensure_no_collision(raw, lex_ok("struct S { r#type: u8 }")).to_string(), "r#typeX");
  EXPECT_EQ(ensure_no_collision(raw, lex_ok("struct S;")).to_string(), "r#type");
  const auto later =
      zorv_syntax::Ident::unchecked("M𿿽Fetch", false, zorv_syntax::Span::call_site());
  EXPECT_EQ(ensure_no_collision(later, zorv_syntax::TokenStream({later})).to_string(),
            "M𿿽FetchX");
}

TEST(PascalToSnakeCase, Table) {
  // The rows fit one rule: an uppercase character after the first gets an underscore if the one
  // before it is lowercase or the one after it is. In XMLReader only R qualifies, as `e` follows
  // it; in Vec3D the D follows a digit and ends the name, so nothing is inserted. An underscore
  // already present is kept, hence the double one in `foo__bar`.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"FooBar", "foo_bar"},
      {"XMLReader", "xml_reader"},
      {"MyAPI", "my_api"},
      {"Foo2Bar", "foo2_bar"},
      {"ABC", "abc"},
      {"Vec3D", "vec3d"},
      {"Foo_Bar", "foo__bar"},
      {"MySettingsEnum", "my_settings_enum"},
      {"", ""},
      {"already_snake", "already_snake"},
      // Beyond ASCII, by Unicode properties rather than the C locale.
      {"ÉtéÀÇôté", "été_à_çôté"},
      {"ΑβΓδ", "αβ_γδ"},
      {"МойТип", "мой_тип"},
      {"ŁódźŻółw", "łódź_żółw"},
      {"İzmir", "izmir"},  // only the first character of "i̇"
      {"FooⅧ", "foo_ⅷ"},   // uppercase by property, not a letter category
      {"ªB", "ª_b"},       // lowercase by property
      {"𐐀𐐨𐐁", "𐐨𐐨_𐐩"},     // outside the basic plane
      {"漢字Name", "漢字_name"},
      {"𐵐𐵰𐵑𐵱", "𐵰𐵰_𐵱𐵱"},  // Garay, of Unicode 16
  };
  for (const auto& [text, snake] : cases) EXPECT_EQ(pascal_to_snake_case(text), snake) << text;
}

}  // namespace
}  // namespace zorv_macro_utils::label
