/*
 * Checks derive_settings_group, which gives a type a group name, an optional key and an optional
 * source file. The expected impl is assembled by settings_impl and compared as a whole with the
 * derive's output. One table covers the names chosen from the type's shape and its attribute, and
 * another covers the error messages with their positions. The remaining tests cover generics and
 * the order in which failures are reported. The manifest decides the path in the impl header, so
 * each test selects one first.
 */
#include "zorv_ecs_macros/src/settings_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_ecs_macros/src/lib.h"
#include "zorv_syntax/src/error.h"

namespace {

using derive_test::lex_ok;
using derive_test::same_as;

// The group is bare text that gets its quotes here, while key and file must already be complete
// Rust expressions, either kNone or the result of some().
std::string settings_impl(const std::string& header, const std::string& group,
                          const std::string& key, const std::string& file) {
  return header + " { fn settings_group_name() -> &'static str { \"" + group +
         "\" } fn settings_key_name() -> ::core::option::Option<&'static str> { " + key +
         " } fn settings_source() -> ::core::option::Option<&'static str> { " + file + " } }";
}

const std::string kNone = "::core::option::Option::None";
// The text is pasted between quotes without escaping, so a caller passes it as Rust source: a tab
// has to arrive as a backslash and a t.
std::string some(const std::string& text) {
  return "::core::option::Option::Some(\"" + text + "\")";
}

// The group defaults to the type name in snake case. The key defaults to that same name for enums,
// tuple structs and unit structs, but to None for structs with named fields, including the empty
// `S {}`. The file is None unless given.
TEST(DeriveSettingsGroup, NamesByShapeAndAttribute) {
  derive_test::use_manifest("[dependencies]\nzorv-settings = \"*\"\n");
  const std::string header = "impl zorv_settings::SettingsGroup for ";
  struct Case {
    std::string source;
    // Spelled as in the source, raw prefix included, because it goes into the impl header.
    std::string name;
    std::string group, key, file;
  };
  // A run of capitals is one word up to the capital that starts the next, so XMLReader gives
  // xml_reader and MyAPI gives my_api; a digit does not split, so Vec3D gives vec3d. Within one
  // attribute the last value wins, as group "a" then "b" gives b. A second settings_group
  // attribute is not even checked, so its invalid `group = 5, what` causes no error.
  const std::vector<Case> cases = {
      {"struct MySettings { test: bool }", "MySettings", "my_settings", kNone, kNone},
      {"#[settings_group(group = \"my_group\")] struct MySettings { test: bool }", "MySettings",
       "my_group", kNone, kNone},
      {"struct S {}", "S", "s", kNone, kNone},
      {"enum MySettingsEnum { Variant1, Variant2 }", "MySettingsEnum", "my_settings_enum",
       some("my_settings_enum"), kNone},
      {"struct XMLReader(u8);", "XMLReader", "xml_reader", some("xml_reader"), kNone},
      {"struct Vec3D;", "Vec3D", "vec3d", some("vec3d"), kNone},
      {"#[settings_group(key = \"my_key\")] enum E { A }", "E", "e", some("my_key"), kNone},
      {"#[settings_group(key = \"my_key\")] struct T(u8);", "T", "t", some("my_key"), kNone},
      {"#[settings_group(key = \"my_key\")] struct U;", "U", "u", some("my_key"), kNone},
      {"#[settings_group(file = \"my_file\")] struct MyAPI { a: u8 }", "MyAPI", "my_api", kNone,
       some("my_file")},
      {"#[settings_group(group = \"a\", group = \"b\",)] struct S { a: u8 }", "S", "b", kNone,
       kNone},
      {"#[settings_group()] struct S { a: u8 }", "S", "s", kNone, kNone},
      {"#[settings_group{group = \"g\"}] struct S { a: u8 }", "S", "g", kNone, kNone},
      {"#[settings_group(group = r\"raw\", file = \"tab\\there\")] struct S { a: u8 }", "S", "raw",
       kNone, some("tab\\there")},
      {"#[settings_group(group = \"first\")] #[settings_group(group = 5, what)] struct S { a: u8 "
       "}",
       "S", "first", kNone, kNone},
      {"#[other(key = 1)] struct S { a: u8 }", "S", "s", kNone, kNone},
      // The same type as `Ĳssel`: the raw prefix is spelling, not name.
      {"struct r#Ĳssel;", "r#Ĳssel", "ĳssel", some("ĳssel"), kNone},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(same_as(zorv_ecs_macros::derive_settings_group(lex_ok(c.source)),
                        settings_impl(header + c.name, c.group, c.key, c.file)))
        << c.source;
  }
}

// Defaults are not allowed in impl generics, so `= u8` and `= 1` disappear, and the const
// parameter is named as plain N in the argument list. This manifest lists zorv instead of
// zorv-settings, which changes the path to ::zorv::settings.
TEST(DeriveSettingsGroup, GenericTypeNamesItsArguments) {
  derive_test::use_manifest("[dependencies]\nzorv = \"*\"\n");
  EXPECT_TRUE(same_as(
      zorv_ecs_macros::derive_settings_group(
          lex_ok("struct S<'a, T: Clone = u8, const N: usize = 1>(&'a [T; N]) where T: Eq;")),
      settings_impl("impl<'a, T: Clone, const N: usize> ::zorv::settings::SettingsGroup for "
                    "S<'a, T, N> where T: Eq",
                    "s", some("s"), kNone)));
}

TEST(DeriveSettingsGroup, Errors) {
  derive_test::use_manifest("[dependencies]\nzorv-settings = \"*\"\n");
  struct Case {
    std::string source;
    std::string message;
    std::string at;  // the text the error starts at; empty for the call site
    // Needed when the text also appears earlier: in `#[settings_group(group::x`, the first `group`
    // is the tail of the attribute's own name, and the second, at column 18, is the one reported.
    int occurrence = 1;
  };
  // Some sources hold two mistakes to fix the order of the checks. A bad attribute on a union
  // reports the attribute, and `key = 1` on a struct with named fields reports the value's type
  // rather than the unsupported key.
  const std::vector<Case> cases = {
      {"#[settings_group(name = \"x\")] struct S;", "unsupported attribute", "name"},
      {"#[settings_group(group::x = \"x\")] struct S;", "unsupported attribute", "group", 2},
      {"#[settings_group(group = 5)] struct S;", "expected string literal", "5"},
      {"#[settings_group(group = b\"x\")] struct S;", "expected string literal", "b\"x\""},
      {"#[settings_group(group: \"x\")] struct S;", "expected `=`", ":"},
      {"#[settings_group(group)] struct S;", "unexpected end of input, expected `=`", ")"},
      {"#[settings_group(group =)] struct S;", "unexpected end of input, expected string literal",
       ")"},
      {"#[settings_group(group = \"a\" file = \"b\")] struct S;", "expected `,`", "file"},
      {"#[settings_group(\"a\")] struct S;",
       "unexpected literal in nested attribute, expected ident", "\"a\""},
      {"#[settings_group] struct S;",
       "expected attribute arguments in parentheses: #[settings_group(...)]", "settings_group"},
      {"#[settings_group = \"g\"] struct S;", "expected parentheses: #[settings_group(...)]", "="},
      {"#[settings_group(key = \"k\")] struct S { a: u8 }",
       "The `key` attribute is not supported for structs with named fields", ""},
      {"#[settings_group(key = \"k\")] struct S {}",
       "The `key` attribute is not supported for structs with named fields", ""},
      {"union U { a: u8 }", "SettingsGroup cannot be derived for unions", ""},
      {"#[settings_group(oops)] union U { a: u8 }", "unsupported attribute", "oops"},
      {"#[settings_group(key = 1)] struct S { a: u8 }", "expected string literal", "1"},
  };
  for (const Case& c : cases) {
    auto input = zorv_syntax::parse_derive_input(lex_ok(c.source));
    ASSERT_TRUE(input.ok()) << c.source;
    // The attribute parser is also run alone, to tell which stage refuses the input: it must fail
    // when the error points into the source, and succeed when the error comes from the later check
    // of the type's shape.
    auto attributes =
        zorv_ecs_macros::settings_group::parse_settings_group_attributes(input->attrs);
    const zorv_syntax::TokenStream out = zorv_ecs_macros::derive_settings_group(lex_ok(c.source));
    EXPECT_TRUE(same_as(out, "::core::compile_error! { \"" + c.message + "\" }")) << c.source;
    // Stops the test before out[0] is read from an empty stream.
    ASSERT_FALSE(out.empty());
    const zorv_syntax::Span span = out[0].span();
    // Errors about the type as a whole have no single token to blame, so they carry the call
    // site's span instead of a source column.
    if (c.at.empty()) {
      EXPECT_TRUE(span.is_call_site()) << c.source;
      EXPECT_TRUE(attributes.ok()) << c.source;
    } else {
      EXPECT_EQ(span.column, derive_test::column_of(c.source, c.at, c.occurrence)) << c.source;
      EXPECT_FALSE(attributes.ok()) << c.source;
    }
  }
}

// The argument x is unsupported, yet Stop is thrown instead of a compile error being returned, so
// the manifest is consulted before the attributes. The lone `struct` fails even earlier, in
// parsing, and gives an ordinary error without a manifest.
TEST(DeriveSettingsGroup, ManifestBeforeAttributes) {
  derive_test::use_no_manifest();
  EXPECT_THROW(zorv_ecs_macros::derive_settings_group(lex_ok("#[settings_group(x)] struct S;")),
               zorv_syntax::Stop);
  EXPECT_TRUE(
      same_as(zorv_ecs_macros::derive_settings_group(lex_ok("struct")),
              "::core::compile_error! { \"unexpected end of input, expected identifier\" }"));
}

}  // namespace
