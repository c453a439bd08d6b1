/*
 * Checks the FromWorld derive by comparing its output with an impl assembled from a header and a
 * body. The local derive helper installs the engine manifest and then lexes and expands the
 * source. The final test calls the macro directly instead, since it has to control the manifest
 * itself.
 */
#include "zorv_ecs_macros/src/from_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"

namespace {

using derive_test::lex_ok;
using derive_test::same_as;

zorv_syntax::TokenStream derive(std::string_view source) {
  derive_test::use_zorv_ecs_manifest();
  return zorv_ecs_macros::derive_from_world(lex_ok(source));
}

// The header needs a `|`: the text before it goes right after `impl`, the rest after `for`. So
// `<T> | G<T>` yields `impl<T> ... for G<T>`. Without the bar, both halves would be the whole
// header.
std::string from_world_impl(const std::string& header, const std::string& body) {
  return "impl" + header.substr(0, header.find('|')) + " zorv_ecs::world::FromWorld for" +
         header.substr(header.find('|') + 1) +
         " { fn from_world(world: &mut zorv_ecs::world::World) -> Self { " + body + " } }";
}

const std::string kInit = "zorv_ecs::world::FromWorld::from_world(world)";

// Tuple fields are initialised by index, as in `Self { 0: ... }`, and parameter defaults such as
// `= u8` are dropped from the impl header. For enums the first marked variant wins, whatever
// arguments its `from_world` attribute has.
TEST(DeriveFromWorld, Bodies) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"struct S { a: A, b: B }",
       from_world_impl("| S", "Self { a: " + kInit + ", b: " + kInit + " }")},
      {"struct T(A, B);", from_world_impl("| T", "Self { 0: " + kInit + ", 1: " + kInit + " }")},
      {"#[from_world] struct U;", from_world_impl("| U", "Self {}")},
      {"struct G<'a, T: Tr = u8, const N: usize> where T: 'a { #[from_world] a: &'a [T; N] }",
       from_world_impl("<'a, T: Tr, const N: usize> | G<'a, T, N> where T: 'a",
                       "Self { a: " + kInit + " }")},
      {"enum E { A(X), #[from_world] B { x: X, y: Y }, #[from_world] C }",
       from_world_impl("| E", "Self::B { x: " + kInit + ", y: " + kInit + " }")},
      {"enum E { #[doc = \"d\"] A, #[from_world(any = \"form\")] B(X) }",
       from_world_impl("| E", "Self::B { 0: " + kInit + " }")},
      {"enum E { #[from_world = 1] V }", from_world_impl("| E", "Self::V {}")},
  };
  for (const auto& [source, expected] : cases) {
    EXPECT_TRUE(same_as(derive(source), expected)) << source;
  }
}

TEST(DeriveFromWorld, ErrorsAtTheCallSite) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"enum E { A, #[not_from_world] B }", "No variant found with the `#[from_world]` attribute"},
      {"enum E {}", "No variant found with the `#[from_world]` attribute"},
      {"union U { a: u8 }", "#[derive(FromWorld)]` does not support unions"},
  };
  for (const auto& [source, message] : cases) {
    const auto out = derive(source);
    EXPECT_TRUE(same_as(out, std::string("::core::compile_error! { \"") + message + "\" }"))
        << source;
    // These errors concern the item as a whole, so no token may point into the source.
    for (const auto& tree : out) EXPECT_TRUE(tree.span().is_call_site()) << source;
  }
}

// The engine path is resolved first here, so even unparsable input throws Stop when there is no
// manifest. Only once the manifest is back does the same input produce a compile_error.
TEST(DeriveFromWorld, EnginePathComesBeforeParsing) {
  derive_test::use_no_manifest();
  EXPECT_THROW((void)zorv_ecs_macros::derive_from_world(lex_ok("struct")), zorv_syntax::Stop);
  derive_test::use_zorv_ecs_manifest();
  const auto out = zorv_ecs_macros::derive_from_world(lex_ok("struct"));
  EXPECT_NE(out.to_string().find("compile_error"), std::string::npos) << out.to_string();
}

}  // namespace
