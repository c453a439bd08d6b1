/*
 * Splits single entries of a require list into the component's path and an optional constructor,
 * and compares both with expected Rust text. Each entry is lexed and parsed on its own with
 * Require::parse, without the surrounding attribute. A constructor is expected back as a closure
 * without parameters, whichever way it was written.
 */
#include "zorv_ecs_macro_logic/src/component_require.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/support/derive_test_support.h"

namespace {

using derive_test::lex_ok;
using derive_test::same_as;
using zorv_ecs_macro_logic::component::Require;

// One entry and the two parts it should give; the constructor includes its leading `||`.
struct RequireCase {
  std::string entry;
  std::string component_path;
  std::string constructor;  // empty: none
};

class RequireParse : public ::testing::TestWithParam<RequireCase> {};

TEST_P(RequireParse, PathAndConstructor) {
  const RequireCase& c = GetParam();
  auto require = zorv_syntax::parse_all(lex_ok(c.entry), Require::parse);
  ASSERT_TRUE(require) << c.entry << ": " << require.error().messages()[0].text;
  EXPECT_TRUE(same_as(to_token_stream(require->component_path), c.component_path)) << c.entry;
  if (c.constructor.empty()) {
    // An entry that merely names a type must leave the constructor unset, not set to an empty
    // stream.
    EXPECT_FALSE(require->constructor) << c.entry;
  } else {
    ASSERT_TRUE(require->constructor) << c.entry;
    EXPECT_TRUE(same_as(*require->constructor, c.constructor)) << c.entry;
  }
}

// The path ends at the first segment that begins with a capital. In `module::Type::new()` that is
// `Type`, so the path is `module::Type` and the whole expression becomes the constructor. If
// nothing follows the type, there is no constructor. After `=` the given expression is used as
// written, yet the path is still cut: `D::One = make()` gives `D`.
INSTANTIATE_TEST_SUITE_P(
    Table, RequireParse,
    ::testing::Values(RequireCase{"A", "A", ""}, RequireCase{"B(1)", "B", "|| B(1)"},
                      RequireCase{"C { x: 1, ..default() }", "C", "|| C { x: 1, ..default() }"},
                      RequireCase{"D::One", "D", "|| D::One"},
                      RequireCase{"E::ONE", "E", "|| E::ONE"},
                      RequireCase{"F::new(1)", "F", "|| F::new(1)"},
                      RequireCase{"G = make(1, 2, 3)", "G", "|| make(1, 2, 3)"},
                      RequireCase{"module::Type", "module::Type", ""},
                      RequireCase{"module::Type::new()", "module::Type", "|| module::Type::new()"},
                      RequireCase{"D::One { x: 1 }", "D", "|| D::One { x: 1 }"},
                      RequireCase{"D::One = make()", "D", "|| make()"},
                      // Generic arguments: type form where the path names the
                      // type, expression form where it is called or built.
                      RequireCase{"Wrap<u32>", "Wrap<u32>", ""},
                      RequireCase{"Wrap<u32>(5)", "Wrap<u32>", "|| Wrap::<u32>(5)"},
                      RequireCase{"Wrap::<u32>(5)", "Wrap::<u32>", "|| Wrap::<u32>(5)"},
                      RequireCase{"P<u8> { x: 1 }", "P<u8>", "|| P::<u8> { x: 1 }"},
                      RequireCase{"D<u8>::One", "D<u8>", "|| D::<u8>::One"},
                      RequireCase{"m::W<u8>::new(1)", "m::W<u8>", "|| m::W::<u8>::new(1)"},
                      // Unicode capitals count; a raw identifier begins with `r`.
                      RequireCase{"Ä::Ö", "Ä", "|| Ä::Ö"}, RequireCase{"r#A::B", "r#A::B", ""},
                      RequireCase{"::crate_a::Thing", "::crate_a::Thing", ""},
                      RequireCase{"u32", "u32", ""}));

// `make(1)` is a call with no capitalised segment, so no type can be taken from it, and the error
// points at the entry's first token. A bare lower-case name such as `u32` is accepted in the table
// above because nothing follows it.
TEST(RequireParse, ConstructorCallWithoutTypeIsRefused) {
  auto require = zorv_syntax::parse_all(lex_ok("make(1)"), Require::parse);
  ASSERT_FALSE(require);
  EXPECT_EQ(require.error().messages()[0].text,
            "Expected the component type before its constructor");
  EXPECT_EQ(require.error().messages()[0].start.column, 1u);
}

}  // namespace
