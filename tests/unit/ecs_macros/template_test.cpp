/*
 * Checks the derive that generates a template type for a struct or enum. The first half calls
 * struct_impl on parsed fields and compares its four parallel lists: declarations, build, clone
 * and default expressions. The second half runs derive_from_template on whole items and checks the
 * generated impls, names and paths. Failures come in two kinds: errors in the source text are
 * returned as compile_error tokens, while others, such as a union or a missing default variant,
 * throw Stop. The derive takes its crate path from a manifest set through the test helpers, so
 * each test that runs it picks one first.
 */
#include "zorv_ecs_macros/src/template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_ecs_macros/src/lib.h"
#include "zorv_ecs_macros/src/template_fields.h"

namespace {

using derive_test::derive_input;
using derive_test::lex_ok;
using derive_test::same_as;
using zorv_ecs_macros::template_::struct_impl;
using zorv_syntax::TokenStream;

// Works for structs and for enums with at least one variant, of which the first is taken. The
// reference points into `input`: passing a temporary is fine within one call expression, but the
// result must not be kept longer than that.
const zorv_syntax::Fields& fields_of(const zorv_syntax::DeriveInput& input) {
  if (const auto* data = input.data.as_struct()) return data->fields;
  return input.data.as_enum()->variants[0].fields;
}

// Used for failure messages alone, so the separator after the last entry does no harm.
std::string joined(const std::vector<TokenStream>& list) {
  std::string out;
  for (const auto& entry : list) out += entry.to_string() + " ; ";
  return out;
}

::testing::AssertionResult list_is(const std::vector<TokenStream>& list,
                                   const std::vector<std::string>& expected) {
  // The counts are compared first because the loop indexes `expected` by positions in `list`. A
  // wrong count prints the whole list, as there is no single entry to blame.
  if (list.size() != expected.size()) {
    return ::testing::AssertionFailure() << list.size() << " entries: " << joined(list);
  }
  for (size_t i = 0; i < list.size(); ++i) {
    // Stops at the first entry that differs and adds its index to the comparison's own message.
    auto same = same_as(list[i], expected[i]);
    if (!same) return same << " (entry " << i << ")";
  }
  return ::testing::AssertionSuccess();
}

// A token stream's to_string puts spaces between tokens that handwritten Rust does not have.
// Stripping them from both sides lets plain text be searched for in the output.
std::string without_spaces(std::string text) {
  std::erase(text, ' ');
  return text;
}

// The default expression does not depend on the field's type or attribute, since type inference
// picks the impl in the generated code.
const std::string kDefault = "::core::default::Default::default()";

TEST(StructImpl, NamedStructFields) {
  // Covers the three ways a field gets its template type: without an attribute it goes through
  // FromTemplate, `built_in` goes through BuiltInTemplate, and a path such as `my::Tpl<u32>` is
  // used as written. In the declarations a plain `pub` is repeated, `pub(crate)` is left out, and
  // so is the doc attribute.
  const auto input = derive_input(
      "struct S { pub id: u32, #[template(built_in)] pub(crate) target: Entity, "
      "#[doc = \"x\"] #[template(my::Tpl<u32>)] r#type: T }");
  // The last argument tells whether the fields belong to an enum variant. With false, fields are
  // reached through `self`; with true, through the names bound by a match pattern.
  auto lists = struct_impl(fields_of(input), derive_test::engine(), false);
  ASSERT_TRUE(lists.ok());
  EXPECT_TRUE(list_is(lists->field_decls,
                      {"pub id: <u32 as zorv_ecs::template::FromTemplate>::Template",
                       "target: <Entity as zorv_ecs::template::BuiltInTemplate>::Template",
                       "r#type: my::Tpl<u32>"}));
  EXPECT_TRUE(list_is(lists->build_exprs, {"id: self.id.build_template(context)?",
                                           "target: self.target.build_template(context)?",
                                           "r#type: self.r#type.build_template(context)?"}));
  EXPECT_TRUE(list_is(lists->clone_exprs,
                      {"id: zorv_ecs::template::Template::clone_template(&self.id)",
                       "target: zorv_ecs::template::Template::clone_template(&self.target)",
                       "r#type: zorv_ecs::template::Template::clone_template(&self.r#type)"}));
  EXPECT_TRUE(list_is(lists->default_exprs,
                      {"id: " + kDefault, "target: " + kDefault, "r#type: " + kDefault}));
}

TEST(StructImpl, NamedVariantFieldsUseTheirBindings) {
  const auto input = derive_input("enum E { V { a: u8 } }");
  auto lists = struct_impl(fields_of(input), derive_test::engine(), true);
  ASSERT_TRUE(lists.ok());
  EXPECT_TRUE(
      list_is(lists->field_decls, {"a: <u8 as zorv_ecs::template::FromTemplate>::Template"}));
  // A match on `&self` binds `a` as a reference already, so clone_template gets `a` here, where a
  // struct field needs `&self.id`.
  EXPECT_TRUE(list_is(lists->build_exprs, {"a: a.build_template(context)?"}));
  EXPECT_TRUE(list_is(lists->clone_exprs, {"a: zorv_ecs::template::Template::clone_template(a)"}));
  EXPECT_TRUE(list_is(lists->default_exprs, {"a: " + kDefault}));
}

TEST(StructImpl, TupleFieldsByPositionOrBinding) {
  // The same fields are run in both modes. In a struct a position is written `self.0`; in a
  // variant a number cannot be a binding, so the names are `t0`, `t1` and so on. As with named
  // fields, `pub` is kept in the declaration and `pub(super)` is not.
  const auto input = derive_input("struct S(u8, pub(super) u16, pub u32);");
  auto in_struct = struct_impl(fields_of(input), derive_test::engine(), false);
  auto in_variant = struct_impl(fields_of(input), derive_test::engine(), true);
  ASSERT_TRUE(in_struct.ok());
  ASSERT_TRUE(in_variant.ok());
  EXPECT_TRUE(
      list_is(in_struct->field_decls, {"<u8 as zorv_ecs::template::FromTemplate>::Template",
                                       "<u16 as zorv_ecs::template::FromTemplate>::Template",
                                       "pub <u32 as zorv_ecs::template::FromTemplate>::Template"}));
  EXPECT_TRUE(list_is(in_struct->build_exprs,
                      {"self.0.build_template(context)?", "self.1.build_template(context)?",
                       "self.2.build_template(context)?"}));
  EXPECT_TRUE(
      list_is(in_struct->clone_exprs, {"zorv_ecs::template::Template::clone_template(&self.0)",
                                       "zorv_ecs::template::Template::clone_template(&self.1)",
                                       "zorv_ecs::template::Template::clone_template(&self.2)"}));
  EXPECT_TRUE(list_is(in_struct->default_exprs, {kDefault, kDefault, kDefault}));
  EXPECT_TRUE(list_is(in_variant->build_exprs,
                      {"t0.build_template(context)?", "t1.build_template(context)?",
                       "t2.build_template(context)?"}));
  EXPECT_TRUE(
      list_is(in_variant->clone_exprs, {"zorv_ecs::template::Template::clone_template(t0)",
                                        "zorv_ecs::template::Template::clone_template(t1)",
                                        "zorv_ecs::template::Template::clone_template(t2)"}));
}

TEST(StructImpl, NoFieldsGiveEmptyLists) {
  // Unit, empty braces and empty parentheses parse to different field kinds, but each must succeed
  // with four empty lists.
  for (const char* source : {"struct S;", "struct S {}", "struct S();"}) {
    auto lists = struct_impl(fields_of(derive_input(source)), derive_test::engine(), false);
    ASSERT_TRUE(lists.ok()) << source;
    EXPECT_TRUE(lists->field_decls.empty() && lists->build_exprs.empty() &&
                lists->default_exprs.empty() && lists->clone_exprs.empty())
        << source;
  }
}

TEST(StructImpl, TheLastTemplateAttributeWins) {
  // The first two sources hold the same attributes in opposite order, and the result flips with
  // them: the later one replaces the earlier, be it `built_in` or a path. Paths may carry generics
  // with lifetimes and constants. `x::template` and `templates` are other attributes and are not
  // read, so the `::bad` inside the first of them raises nothing.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"struct S(#[template(built_in)] #[template(Foo)] u8);", "Foo"},
      {"struct S(#[template(Foo)] #[template(built_in)] u8);",
       "<u8 as zorv_ecs::template::BuiltInTemplate>::Template"},
      {"struct S(#[template(Foo::<T>)] #[x::template(::bad)] #[templates] u8);", "Foo::<T>"},
      {"struct S(#[template(a::b::C<'a, T, 3>)] u8);", "a::b::C<'a, T, 3>"},
  };
  for (const auto& [source, decl] : cases) {
    auto lists = struct_impl(fields_of(derive_input(source)), derive_test::engine(), false);
    ASSERT_TRUE(lists.ok()) << source;
    EXPECT_TRUE(list_is(lists->field_decls, {decl})) << source;
  }
}

// `at` is looked up as text in the source, so it sometimes has to take in a neighbour: a bare `[`
// would match the attribute's own bracket first, which is why one case uses "[B" and another "(T".
struct ErrorCase {
  std::string source;
  std::string message;
  std::string at;
  int occurrence = 1;
};

TEST(StructImpl, TemplateAttributeErrors) {
  const std::string bad_path = "Expected a Template type path";
  // The error's place depends on how far parsing got. Empty arguments are reported at the closing
  // parenthesis, and a wrong first token, including a leading `::` or a keyword, at that token. A
  // path that starts well and then breaks off gets bad_path at the `#`, and tokens left over after
  // a complete argument are reported at the first of them. Braces work like parentheses, so
  // `#[template{Foo, x}]` fails at its comma. An earlier good attribute does not hide a later bad
  // one, and the first bad field wins.
  const std::vector<ErrorCase> cases = {
      {"struct S(#[template] u8);", "expected attribute arguments in parentheses: #[template(...)]",
       "template"},
      {"struct S(#[template = Foo] u8);", "expected parentheses: #[template(...)]", "="},
      {"struct S(#[template()] u8);", "unexpected end of input, expected identifier", ")"},
      {"struct S(#[template(::Bar)] u8);", "expected identifier", "::"},
      {"struct S(#[template(\"Bar\")] u8);", "expected identifier", "\""},
      {"struct S(#[template(=)] u8);", "expected identifier", "="},
      {"struct S(#[template([Bar])] u8);", "expected identifier", "[B"},
      {"struct S(#[template(crate::Bar)] u8);", "expected identifier, found keyword `crate`",
       "crate"},
      {"struct S(#[template(Self)] u8);", "expected identifier, found keyword `Self`", "Self"},
      {"struct S(#[template(Foo::)] u8);", bad_path, "#"},
      {"struct S(#[template(Foo<)] u8);", bad_path, "#"},
      {"struct S(#[template(built_in, x)] u8);", "unexpected token", ","},
      {"struct S(#[template(built_in::X)] u8);", "unexpected token", "::"},
      {"struct S(#[template(Foo bar)] u8);", "unexpected token", "bar"},
      {"struct S(#[template(Foo(T))] u8);", "unexpected token", "(T"},
      {"struct S(#[template{Foo, x}] u8);", "unexpected token", ","},
      {"struct S(#[template(Foo)] #[template(::Bar)] u8);", "expected identifier", "::"},
      {"struct S(u8, #[template(::A)] u8, #[template()] u8);", "expected identifier", "::"},
  };
  for (const auto& c : cases) {
    // The parsed input lives until the end of this statement, so struct_impl can read the fields
    // through the reference, and the error checked below must not depend on them.
    auto lists = struct_impl(fields_of(derive_input(c.source)), derive_test::engine(), false);
    ASSERT_FALSE(lists.ok()) << c.source;
    EXPECT_TRUE(derive_test::error_at(lists.error(), c.message,
                                      derive_test::column_of(c.source, c.at, c.occurrence)))
        << c.source;
  }
}

TEST(StructImpl, BadPathIsReportedOverTheWholeAttribute) {
  const std::string source = "struct S(#[template(Foo::)] u8);";
  auto lists = struct_impl(fields_of(derive_input(source)), derive_test::engine(), false);
  // The start is the `#` at offset 9 of the text. The end is the column where the last token
  // begins, here the bracket group at offset 10, not the column of the closing bracket.
  ASSERT_FALSE(lists.ok());
  const auto& message = lists.error().messages()[0];
  EXPECT_EQ(message.start.column, derive_test::column_of(source, "#"));
  // The brackets' group span, which the compiler shows up to the `]`.
  EXPECT_EQ(message.end.column, derive_test::column_of(source, "["));
}

// The predicate that ends the where clause of the generated Unpin impl. It is added there alone:
// the other generated impls carry just the item's own predicates. The lifetime is `'a` unless the
// item already uses that name.
const std::string kUnpin = "for<'a> [()]: zorv_ecs::template::SpecializeFromTemplate";
const std::string kBuild =
    "fn build_template(&self, context: &mut zorv_ecs::template::TemplateContext) -> "
    "zorv_ecs::error::Result<Self::Output>";

// `expected` is the complete output in StructShapes, but just the body of the default function in
// DefaultVariantOfEveryShape.
struct OutputCase {
  std::string source;
  std::string expected;
};

TEST(DeriveFromTemplate, StructShapes) {
  derive_test::use_zorv_ecs_manifest();
  // The output is five items in a fixed order: the FromTemplate impl, the Unpin impl, the template
  // type, its Template impl and its Default impl. The template type takes over the visibility, the
  // generics and the where clause, but a parameter default such as `= u8` is dropped throughout.
  // For a tuple struct the where clause follows the fields. The Unpin predicate is joined with a
  // comma only if the item's clause does not end in one already, as the last case shows.
  const std::vector<OutputCase> cases = {
      {"struct Foo;",
       "impl zorv_ecs::template::FromTemplate for Foo { type Template = FooTemplate; } "
       "impl ::core::marker::Unpin for Foo where " +
           kUnpin +
           " { } "
           "#[allow(missing_docs)] struct FooTemplate; "
           "impl zorv_ecs::template::Template for FooTemplate { type Output = Foo; " +
           kBuild +
           " { zorv_ecs::error::Result::Ok(Foo) } fn clone_template(&self) -> Self { Self } } "
           "impl ::core::default::Default for FooTemplate { fn default() -> Self { Self } }"},
      {"pub(crate) struct Foo { pub id: u32 }",
       "impl zorv_ecs::template::FromTemplate for Foo { type Template = FooTemplate; } "
       "impl ::core::marker::Unpin for Foo where " +
           kUnpin +
           " { } "
           "#[allow(missing_docs)] pub(crate) struct FooTemplate { pub id: <u32 as "
           "zorv_ecs::template::FromTemplate>::Template, } "
           "impl zorv_ecs::template::Template for FooTemplate { type Output = Foo; " +
           kBuild +
           " { zorv_ecs::error::Result::Ok(Foo { id: self.id.build_template(context)?, }) } "
           "fn clone_template(&self) -> Self { Self { id: "
           "zorv_ecs::template::Template::clone_template(&self.id), } } } "
           "impl ::core::default::Default for FooTemplate { fn default() -> Self { Self { id: "
           "::core::default::Default::default(), } } }"},
      {"pub struct Foo<T: Bar = u8>(T) where T: Clone;",
       "impl<T: Bar> zorv_ecs::template::FromTemplate for Foo<T> where T: Clone { type Template "
       "= FooTemplate<T>; } "
       "impl<T: Bar> ::core::marker::Unpin for Foo<T> where T: Clone, " +
           kUnpin +
           " { } "
           "#[allow(missing_docs)] pub struct FooTemplate<T: Bar>(<T as "
           "zorv_ecs::template::FromTemplate>::Template,) where T: Clone; "
           "impl<T: Bar> zorv_ecs::template::Template for FooTemplate<T> where T: Clone { type "
           "Output = Foo<T>; " +
           kBuild +
           " { zorv_ecs::error::Result::Ok(Foo(self.0.build_template(context)?,)) } "
           "fn clone_template(&self) -> Self { "
           "Self(zorv_ecs::template::Template::clone_template(&self.0),) } } "
           "impl<T: Bar> ::core::default::Default for FooTemplate<T> where T: Clone { fn "
           "default() -> Self { Self(::core::default::Default::default(),) } }"},
      {"struct Foo<const N: usize> where [u8; N]: Sized,;",
       "impl<const N: usize> zorv_ecs::template::FromTemplate for Foo<N> where [u8; N]: Sized, "
       "{ type Template = FooTemplate<N>; } "
       "impl<const N: usize> ::core::marker::Unpin for Foo<N> where [u8; N]: Sized, " +
           kUnpin +
           " { } "
           "#[allow(missing_docs)] struct FooTemplate<const N: usize> where [u8; N]: Sized,; "
           "impl<const N: usize> zorv_ecs::template::Template for FooTemplate<N> where [u8; N]: "
           "Sized, { type Output = Foo<N>; " +
           kBuild +
           " { zorv_ecs::error::Result::Ok(Foo) } fn clone_template(&self) -> Self { Self } } "
           "impl<const N: usize> ::core::default::Default for FooTemplate<N> where [u8; N]: "
           "Sized, { fn default() -> Self { Self } }"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(same_as(zorv_ecs_macros::derive_from_template(lex_ok(c.source)), c.expected))
        << c.source;
  }
}

TEST(DeriveFromTemplate, GenericEnum) {
  derive_test::use_zorv_ecs_manifest();
  // The template enum repeats the variants without their attributes and without the `= 3`. Build
  // and clone each match on `self` with one arm per variant: a unit variant maps straight across,
  // and the others bind their fields as `t0` or by name. Build goes from FooTemplate to Foo and
  // can fail at each `?`, while clone stays within FooTemplate. Default uses `Self::A`, the
  // variant marked in the source.
  EXPECT_TRUE(same_as(
      zorv_ecs_macros::derive_from_template(
          lex_ok("enum Foo<T: Bar> { #[default] A, B(T), #[doc = \"c\"] C { x: u8 } = 3 }")),
      "impl<T: Bar> zorv_ecs::template::FromTemplate for Foo<T> { type Template = "
      "FooTemplate<T>; } "
      "impl<T: Bar> ::core::marker::Unpin for Foo<T> where " +
          kUnpin +
          " { } "
          "#[allow(missing_docs)] enum FooTemplate<T: Bar> { A, B(<T as "
          "zorv_ecs::template::FromTemplate>::Template,), C { x: <u8 as "
          "zorv_ecs::template::FromTemplate>::Template, }, } "
          "impl<T: Bar> zorv_ecs::template::Template for FooTemplate<T> { type Output = Foo<T>; " +
          kBuild +
          " { zorv_ecs::error::Result::Ok(match self { "
          "FooTemplate::A => Foo::A, "
          "FooTemplate::B(t0,) => { Foo::B(t0.build_template(context)?,) }, "
          "FooTemplate::C { x, } => { Foo::C { x: x.build_template(context)?, } }, }) } "
          "fn clone_template(&self) -> Self { match self { "
          "FooTemplate::A => FooTemplate::A, "
          "FooTemplate::B(t0,) => { "
          "FooTemplate::B(zorv_ecs::template::Template::clone_template(t0),) }, "
          "FooTemplate::C { x, } => { FooTemplate::C { x: "
          "zorv_ecs::template::Template::clone_template(x), } }, } } } "
          "impl<T: Bar> ::core::default::Default for FooTemplate<T> { fn default() -> Self { "
          "Self::A } }"));
}

TEST(DeriveFromTemplate, DefaultVariantOfEveryShape) {
  derive_test::use_zorv_ecs_manifest();
  // The marked variant need not be the first one, and arguments in `#[default(x)]` are ignored.
  // Its fields are filled in with the same default expressions as in a struct.
  const std::vector<OutputCase> cases = {
      {"enum E { A, #[default(x)] B(u8, u16) }",
       "Self::B(::core::default::Default::default(), ::core::default::Default::default(),)"},
      {"enum E { #[default] B { x: u8 }, A }",
       "Self::B { x: ::core::default::Default::default(), }"},
  };
  for (const auto& c : cases) {
    const std::string out =
        without_spaces(zorv_ecs_macros::derive_from_template(lex_ok(c.source)).to_string());
    // The search text runs from the function's signature to its closing brace, so nothing else can
    // be in the body. Both sides lose their spaces first.
    EXPECT_NE(out.find(without_spaces("fn default() -> Self { " + c.expected + " }")),
              std::string::npos)
        << out;
  }
}

// `for<'a>` in the Unpin predicate may not shadow the item's own `'a`.
TEST(DeriveFromTemplate, UnpinLifetimeAvoidsTheItemsLifetimes) {
  derive_test::use_zorv_ecs_manifest();
  // The name is made longer until it is free: `'a` is taken by the item and `'aX` as well, so the
  // predicate uses `'aXX`.
  const auto out = zorv_ecs_macros::derive_from_template(
      lex_ok("struct Foo<'a, 'aX> { #[template(Tpl)] x: &'a &'aX u8 }"));
  EXPECT_TRUE(derive_test::contains(
      out,
      "impl<'a, 'aX> ::core::marker::Unpin for Foo<'a, 'aX> where for<'aXX> [()]: "
      "zorv_ecs::template::SpecializeFromTemplate { }"));
}

TEST(DeriveFromTemplate, RawNameGivesRawTemplateName) {
  derive_test::use_zorv_ecs_manifest();
  const std::string out =
      zorv_ecs_macros::derive_from_template(lex_ok("struct r#Foo;")).to_string();
  // The suffix goes on the end of the name and the `r#` stays in front. The space before the `;`
  // comes from to_string, which separates tokens.
  EXPECT_NE(out.find("type Template = r#FooTemplate ;"), std::string::npos) << out;
  EXPECT_NE(out.find("struct r#FooTemplate ;"), std::string::npos) << out;
}

TEST(DeriveFromTemplate, FieldErrorsAreTheWholeOutput) {
  derive_test::use_zorv_ecs_manifest();
  // Fields are read in declaration order, so in the second source the error in A is reported and
  // the one in B is not the first. Defaults on the variants do not change that.
  const std::vector<ErrorCase> cases = {
      {"struct S { a: u8, #[template()] b: u8 }", "unexpected end of input, expected identifier",
       ")"},
      {"enum E { #[default] A(#[template(::X)] u8), B { #[template] b: u8 } }",
       "expected identifier", "::"},
      // The second default variant's own field error comes before the stop.
      {"enum E { #[default] A, #[default] B(#[template(x y)] u8) }", "unexpected token", "y"},
      // A field error comes before the missing default variant.
      {"enum E { A(#[template(built_in x)] u8) }", "unexpected token", "x"},
  };
  for (const auto& c : cases) {
    // The field error comes back as tokens instead of an exception, so message and column are read
    // from the compile_error call. The search for "impl" makes sure that no generated impl is put
    // out along with it.
    const TokenStream out = zorv_ecs_macros::derive_from_template(lex_ok(c.source));
    const auto error = derive_test::first_compile_error(out);
    EXPECT_EQ(error.message, c.message) << c.source;
    EXPECT_EQ(error.column, derive_test::column_of(c.source, c.at, c.occurrence)) << c.source;
    EXPECT_EQ(out.to_string().find("impl"), std::string::npos) << out.to_string();
  }
}

TEST(DeriveFromTemplate, Stops) {
  derive_test::use_zorv_ecs_manifest();
  // Variants are handled in order, and for each the fields come before the check for a second
  // default. In the first source C has good fields and is the second default, so the derive stops
  // there and the bad attribute in D is not reached. `x::default` and `defaults` do not mark a
  // default variant. The union stops before its fields are read, or else `#[template()]` would
  // give an error of its own.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"enum E { #[default] A, B, #[default] C, D(#[template(x y)] u8) }",
       "Cannot have multiple default variants"},
      {"enum E { A, B(u8) }",
       "Deriving Template for enums requires picking a default variant using #[default]"},
      {"enum E {}",
       "Deriving Template for enums requires picking a default variant using #[default]"},
      {"enum E { #[x::default] A, #[defaults] B }",
       "Deriving Template for enums requires picking a default variant using #[default]"},
      {"union U { #[template()] a: u8 }", "Union types are not supported yet."},
  };
  for (const auto& [source, message] : cases) {
    try {
      const TokenStream out = zorv_ecs_macros::derive_from_template(lex_ok(source));
      // Reached only if nothing was thrown. Without it a derive that returned normally would pass
      // the test unnoticed.
      ADD_FAILURE() << source << " gave " << out.to_string();
    } catch (const zorv_syntax::Stop& stop) {
      EXPECT_EQ(stop.what(), message) << source;
    }
  }
}

TEST(DeriveFromTemplate, ParseFailureComesBeforeTheManifestAndTheManifestBeforeTheUnion) {
  // Having no manifest makes the order visible. `union U { a }` lacks a field type and does not
  // parse, so it gives a compile_error although the manifest is missing too. The second union
  // parses, and the message of its Stop is about the manifest, not about unions.
  derive_test::use_no_manifest();
  const auto error = derive_test::first_compile_error(
      zorv_ecs_macros::derive_from_template(lex_ok("union U { a }")));
  EXPECT_FALSE(error.message.empty());
  try {
    (void)zorv_ecs_macros::derive_from_template(lex_ok("union U { a: u8 }"));
    ADD_FAILURE() << "a union without a manifest did not stop";
  } catch (const zorv_syntax::Stop& stop) {
    EXPECT_NE(std::string(stop.what()).find("Cargo manifest does not exist at path"),
              std::string::npos)
        << stop.what();
  }
}

TEST(DeriveFromTemplate, UmbrellaPath) {
  // With `zorv` as the only dependency, the generated paths start at `::zorv::ecs` instead of
  // `zorv_ecs`. The manifest text stands in for the Cargo.toml of the crate that uses the derive.
  derive_test::use_manifest("[dependencies]\nzorv = \"*\"\n");
  const std::string out = zorv_ecs_macros::derive_from_template(lex_ok("struct Foo;")).to_string();
  EXPECT_NE(out.find("impl :: zorv :: ecs :: template :: FromTemplate for Foo"), std::string::npos)
      << out;
}

}  // namespace
