/*
 * Checks the bundle derive by comparing its whole output with expected source. One helper holds
 * the text shared by the generated implementations, and the tests pass it the pieces that depend
 * on the fields, generics and attributes. Attribute errors are looked at twice: the parsing steps
 * are called directly to learn where an error lies, and the full derive is run to see that its
 * output is that error and nothing else.
 */
#include "zorv_ecs_macros/src/bundle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_ecs_macros/src/lib.h"

namespace {

using derive_test::column_of;
using derive_test::error_at;
using derive_test::lex_ok;
using derive_test::same_as;
using zorv_syntax::TokenStream;

TokenStream derive(std::string_view source) {
  // Must come before the derive, which looks up the engine's path in the manifest. The expected
  // texts rely on this one giving `zorv_ecs`.
  derive_test::use_zorv_ecs_manifest();
  return zorv_ecs_macros::derive_bundle(lex_ok(source));
}

// The compile error that the derive returned, parsed back.
zorv_syntax::Error derive_error(std::string_view source) {
  derive_test::use_zorv_ecs_manifest();
  const auto input = derive_test::derive_input(source);
  // Container attributes are read before the shape and the fields are looked at, so their errors
  // win. `#[bundle(ignore)] enum E { A }` thus yields the attribute error although the type is not
  // a struct.
  if (auto attributes = zorv_ecs_macros::bundle::parse_bundle_attributes(input); !attributes) {
    return attributes.error();
  }
  const auto* data = input.data.as_struct();
  // This text and "no error" below match no expected message, so a case that gets here by mistake
  // fails in the comparison.
  if (!data) return zorv_syntax::Error(zorv_syntax::Span::call_site(), "not a struct");
  auto kinds = zorv_ecs_macros::bundle::parse_field_kinds(data->fields);
  EXPECT_FALSE(kinds.ok()) << source;
  return kinds.ok() ? zorv_syntax::Error(zorv_syntax::Span::call_site(), "no error")
                    : kinds.error();
}

// The three implementations of a bundle `Name` with the given pieces.
std::string bundle_output(const std::string& header, const std::string& capture,
                          const std::string& chain_ids, const std::string& chain_get,
                          const std::string& rebuilt, const std::string& pattern,
                          const std::string& forwards, bool from_components = true) {
  // `header` is split at `|`: the left part holds the generics after `impl`, the right part the
  // type with its arguments and where clause. For "| B" the left part is empty and the right part
  // is " B". The bar is required: without it find gives npos, npos + 1 wraps to 0, and the whole
  // header would land in both places.
  std::string out =
      "unsafe impl" + header.substr(0, header.find('|')) + " zorv_ecs::bundle::Bundle for" +
      header.substr(header.find('|') + 1) +
      " { fn component_ids(components: &mut zorv_ecs::component::ComponentsRegistrator,) "
      "-> impl ::core::iter::Iterator<Item = zorv_ecs::component::ComponentId> + use<" +
      capture + "> { ::core::iter::empty() " + chain_ids +
      " } fn get_component_ids(components: &zorv_ecs::component::Components,) "
      "-> impl ::core::iter::Iterator<Item = ::core::option::Option<"
      "zorv_ecs::component::ComponentId>> { ::core::iter::empty() " +
      chain_get + " } }";
  // Leaving out this implementation is the one effect of `ignore_from_components`; the other two
  // implementations stay the same.
  if (from_components) {
    out += " unsafe impl" + header.substr(0, header.find('|')) +
           " zorv_ecs::bundle::BundleFromComponents for" + header.substr(header.find('|') + 1) +
           " { #[allow(unused_variables, non_snake_case)] unsafe fn from_components<__T, __F>("
           "ctx: &mut __T, func: &mut __F) -> Self where __F: ::core::ops::FnMut(&mut __T) -> "
           "zorv_ecs::ptr::OwningPtr<'_> { Self { " +
           rebuilt + " } } }";
  }
  out += " impl" + header.substr(0, header.find('|')) + " zorv_ecs::bundle::DynamicBundle for" +
         header.substr(header.find('|') + 1) +
         " { type Effect = (); #[allow(unused_variables)] #[allow(non_snake_case, reason = "
         "\"deconstruct_moving_ptr uses #active_field_locals as a local binding name\")] #[inline] "
         "unsafe fn get_components(ptr: zorv_ecs::ptr::MovingPtr<'_, Self>, func: &mut impl "
         "::core::ops::FnMut(zorv_ecs::component::StorageType, zorv_ecs::ptr::OwningPtr<'_>)) { "
         "use zorv_ecs::__macro_exports::DebugCheckedUnwrap; "
         "zorv_ecs::ptr::deconstruct_moving_ptr!({ " +
         pattern + " = ptr; }); " + forwards +
         " } #[allow(unused_variables)] #[inline] unsafe fn apply_effect(ptr: "
         "zorv_ecs::ptr::MovingPtr<'_, ::core::mem::MaybeUninit<Self>>, func: &mut "
         "zorv_ecs::world::EntityWorldMut<'_>,) {} }";
  return out;
}

// The ignored C shows up in two places: it is rebuilt from its default value, and the pattern
// binds it to `_`. It adds no component ids and no call to get_components. The tuple field 0 is
// bound as `field_0`, since a number cannot be a variable name.
TEST(DeriveBundle, TupleStructWithAnIgnoredField) {
  EXPECT_TRUE(same_as(
      derive("struct B(A, #[bundle(ignore)] C);"),
      bundle_output("| B", "", ".chain(<A as zorv_ecs::bundle::Bundle>::component_ids(components))",
                    ".chain(<A as zorv_ecs::bundle::Bundle>::get_component_ids(components))",
                    "0: <A as zorv_ecs::bundle::BundleFromComponents>::from_components(ctx, "
                    "&mut *func), 1: ::core::default::Default::default(),",
                    "let B { 0: field_0, 1: _, }",
                    "<A as zorv_ecs::bundle::DynamicBundle>::get_components(field_0, func);")));
}

// The source order x, a, y, b becomes a, b, x, y, with declaration order kept inside each group.
// Naming the members keeps each value with its own field despite the new order. Rust evaluates a
// struct expression as written, so the components are taken for a and then for b. A repeated
// `ignore` and an empty `#[bundle()]` change nothing.
TEST(DeriveBundle, IgnoredFieldsComeAfterTheActiveOnes) {
  EXPECT_TRUE(same_as(
      derive("struct S { #[bundle(ignore)] x: X, a: A, #[bundle(ignore)] #[bundle(ignore)] "
             "y: Y, #[bundle()] b: B<u8> }"),
      bundle_output(
          "| S", "",
          ".chain(<A as zorv_ecs::bundle::Bundle>::component_ids(components)) "
          ".chain(<B<u8> as zorv_ecs::bundle::Bundle>::component_ids(components))",
          ".chain(<A as zorv_ecs::bundle::Bundle>::get_component_ids(components)) "
          ".chain(<B<u8> as zorv_ecs::bundle::Bundle>::get_component_ids(components))",
          "a: <A as zorv_ecs::bundle::BundleFromComponents>::from_components(ctx, &mut *func), "
          "b: <B<u8> as zorv_ecs::bundle::BundleFromComponents>::from_components(ctx, "
          "&mut *func), x: ::core::default::Default::default(), "
          "y: ::core::default::Default::default(),",
          "let S { a: field_a, b: field_b, x: _, y: _, }",
          "<A as zorv_ecs::bundle::DynamicBundle>::get_components(field_a, func); "
          "<B<u8> as zorv_ecs::bundle::DynamicBundle>::get_components(field_b, func);")));
}

TEST(DeriveBundle, EmptyShapesAndGenerics) {
  struct Case {
    const char* source;
    std::string expected;
  };
  // Without active fields both id functions return just the empty iterator, and nothing is
  // forwarded. `ignore_from_components` may be repeated, inside one attribute or across several. A
  // raw field keeps its prefix as a member but loses it in the binding: `r#type` is bound as
  // `field_type`.
  const std::vector<Case> cases = {
      {"struct U;", bundle_output("| U", "", "", "", "", "let U {}", "")},
      {"struct All { #[bundle(ignore)] a: A }",
       bundle_output("| All", "", "", "", "a: ::core::default::Default::default(),",
                     "let All { a: _, }", "")},
      // Every type and const parameter is captured; lifetimes are not.
      {"struct G<'a, T: Tr, U, const N: usize> where T: 'a;",
       bundle_output("<'a, T: Tr, U, const N: usize> | G<'a, T, U, N> where T: 'a", "T, U, N,", "",
                     "", "", "let G {}", "")},
      {"#[bundle(ignore_from_components)] struct V;",
       bundle_output("| V", "", "", "", "", "let V {}", "", false)},
      {"#[bundle(ignore_from_components, ignore_from_components)] #[bundle()] "
       "#[bundle(ignore_from_components)] struct V;",
       bundle_output("| V", "", "", "", "", "let V {}", "", false)},
      {"struct r#W { r#type: A }",
       bundle_output("| r#W", "",
                     ".chain(<A as zorv_ecs::bundle::Bundle>::component_ids(components))",
                     ".chain(<A as zorv_ecs::bundle::Bundle>::get_component_ids(components))",
                     "r#type: <A as zorv_ecs::bundle::BundleFromComponents>::from_components("
                     "ctx, &mut *func),",
                     "let r#W { r#type: field_type, }",
                     "<A as zorv_ecs::bundle::DynamicBundle>::get_components(field_type, func);")},
      // Only attributes named exactly `bundle` are read.
      {"#[bundles(x)] #[a::bundle(x)] struct N { #[bundle_field(x)] a: A }",
       bundle_output("| N", "",
                     ".chain(<A as zorv_ecs::bundle::Bundle>::component_ids(components))",
                     ".chain(<A as zorv_ecs::bundle::Bundle>::get_component_ids(components))",
                     "a: <A as zorv_ecs::bundle::BundleFromComponents>::from_components(ctx, "
                     "&mut *func),",
                     "let N { a: field_a, }",
                     "<A as zorv_ecs::bundle::DynamicBundle>::get_components(field_a, func);")},
  };
  for (const auto& c : cases) EXPECT_TRUE(same_as(derive(c.source), c.expected)) << c.source;
}

TEST(DeriveBundle, AttributeErrors) {
  struct Case {
    std::string source;
    const char* message;
    // The text at which the error must start; it is turned into a column of `source`. For a path
    // that is the first segment, `a::`, and not the name at its end.
    std::string at;
  };
  const char* container =
      "Invalid bundle container attribute. Allowed attributes: `ignore_from_components`";
  const char* field = "Invalid bundle attribute. Use `ignore`";
  // A word that is valid in one place is refused in the other: `ignore` on the container,
  // `ignore_from_components` on a field. In `ignore = true` and `ignore(x)` the word itself is
  // accepted, so the error points at what follows it, where a comma should be.
  const std::vector<Case> cases = {
      {"#[bundle(ignore)] struct B;", container, "ignore"},
      {"#[bundle(ignore_from_components)] #[bundle(other)] struct B;", container, "other"},
      {"#[bundle(a::ignore_from_components)] struct B;", container, "a::"},
      {"#[bundle(ignore)] enum E { A }", container, "ignore"},
      {"struct B { #[bundle(ignore_from_components)] a: A }", field, "ignore_from_components"},
      {"struct B(A, #[bundle(ignore, skip)] C);", field, "skip"},
      {"#[bundle] struct B;", "expected attribute arguments in parentheses: #[bundle(...)]",
       "bundle"},
      {"struct B { #[bundle = 1] a: A }", "expected parentheses: #[bundle(...)]", "="},
      {"struct B { #[bundle(ignore = true)] a: A }", "expected `,`", "="},
      {"struct B { #[bundle(ignore(x))] a: A }", "expected `,`", "(x)"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(error_at(derive_error(c.source), c.message, column_of(c.source, c.at))) << c.source;
    // The derive's whole output is that error.
    EXPECT_TRUE(
        same_as(derive(c.source), std::string("::core::compile_error! { \"") + c.message + "\" }"))
        << c.source;
  }
}

TEST(DeriveBundle, ShapeErrors) {
  for (const char* source : {"enum E { A }", "union U { a: u8 }"}) {
    const auto out = derive(source);
    // The first letter of the source picks the plural that the message must use.
    const std::string kind = source[0] == 'e' ? "enums" : "unions";
    EXPECT_TRUE(same_as(out,
                        "::core::compile_error! { \"#[derive(Bundle)] only supports "
                        "structs, not " +
                            kind + "\" }"))
        << source;
    // The error's first token carries the position of the type definition, which starts at column
    // 1 in both sources.
    EXPECT_EQ(out[0].span().column, 1u);
  }
}

}  // namespace
