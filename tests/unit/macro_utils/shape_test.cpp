/*
 * Checks both outcomes of get_struct_fields(): a struct yields its fields with their kind and
 * count, while an enum or union yields an error that names the derive. The local parse() unwraps
 * its results unchecked, so each case must be well-formed source.
 */
#include "zorv_macro_utils/src/shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zorv_syntax/src/lexer.h"

namespace zorv_macro_utils::shape {
namespace {

zorv_syntax::DeriveInput parse(const std::string& source) {
  return zorv_syntax::parse_derive_input(zorv_syntax::lex(source).value()).value();
}

TEST(GetStructFields, StructsOfEveryShape) {
  struct Case {
    std::string source;
    zorv_syntax::Fields::Kind kind;
    size_t size;
  };
  // Empty braces give Named with size 0, not Unit, so code that looks for structs without fields
  // must check the size rather than the kind.
  const std::vector<Case> cases = {
      {"struct S;", zorv_syntax::Fields::Kind::Unit, 0},
      {"struct S {}", zorv_syntax::Fields::Kind::Named, 0},
      {"struct S { a: u8, b: u16 }", zorv_syntax::Fields::Kind::Named, 2},
      {"struct S<T>(T, u8) where T: Copy;", zorv_syntax::Fields::Kind::Unnamed, 2},
  };
  for (const Case& c : cases) {
    const auto input = parse(c.source);
    const auto fields = get_struct_fields(input.data, "derive(Bundle)");
    ASSERT_TRUE(fields.ok()) << c.source;
    EXPECT_EQ(fields.value()->kind, c.kind) << c.source;
    EXPECT_EQ(fields.value()->size(), c.size) << c.source;
  }
}

TEST(GetStructFields, RefusesEnumsAndUnionsAtTheirKeyword) {
  struct Case {
    std::string source;
    const char* derive;
    std::string message;
    uint32_t line, column;
  };
  const std::vector<Case> cases = {
      {"enum E { A, B(u8) }", "derive(Bundle)",
       "#[derive(Bundle)] only supports structs, not enums", 1, 1},
      {"pub enum Empty {}", "derive(QueryData)",
       "#[derive(QueryData)] only supports structs, not enums", 1, 5},
      {"#[repr(C)]\npub(crate) union U { a: u32 }", "derive(WorldQuery)",
       "#[derive(WorldQuery)] only supports structs, not unions", 2, 12},
  };
  for (const Case& c : cases) {
    const auto input = parse(c.source);
    const auto fields = get_struct_fields(input.data, c.derive);
    ASSERT_FALSE(fields.ok()) << c.source;
    const auto& message = fields.error().messages().front();
    EXPECT_EQ(message.text, c.message);
    EXPECT_EQ(message.start.line, c.line) << c.source;
    EXPECT_EQ(message.start.column, c.column) << c.source;
  }
}

}  // namespace
}  // namespace zorv_macro_utils::shape
