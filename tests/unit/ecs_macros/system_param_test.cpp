#include "zorv_ecs_macros/src/system_param.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_ecs_macros/src/lib.h"
#include "zorv_ecs_macros/src/system_param_analysis.h"
#include "zorv_syntax/src/quote.h"

namespace {

namespace sp = zorv_ecs_macros::system_param;
using derive_test::column_of;
using derive_test::derive_input;
using derive_test::error_at;
using derive_test::lex_ok;
using derive_test::same_as;
using zorv_syntax::TokenStream;

TokenStream each_with_comma(const auto& list) {
  static const zorv_syntax::Template each("#(#list,)*", {"list"});
  return each({{"list", list}});
}

// Runs the public entry point, whose result is plain tokens even when the source does not parse.
// The manifest is set first because the derive reads it once the item has turned out to be a
// struct, and throws Stop if there is none.
TokenStream derive(std::string_view source) {
  derive_test::use_zorv_ecs_manifest();
  return zorv_ecs_macros::derive_system_param(lex_ok(source));
}

// Runs the inner function to get at the error itself, with its spans. If the derive succeeds by
// mistake, the expectation records that and a made-up "no error" is returned, so out.error() is
// not read on a good result and the caller can go on to its next case.
zorv_syntax::Error derive_error(std::string_view source) {
  derive_test::use_zorv_ecs_manifest();
  const TokenStream tokens = lex_ok(source);
  auto out = zorv_ecs_macros::derive_system_param_impl(tokens, derive_input(source));
  EXPECT_FALSE(out.ok()) << source;
  return out.ok() ? zorv_syntax::Error(zorv_syntax::Span::call_site(), "no error") : out.error();
}

// One source and the five forms its generics take. `params` and `wild` are lists and go through
// each_with_comma, so their texts end in a comma; `nodefault`, `idents` and `nobounds` are
// compared as whole streams and have no trailing comma.
struct GenericFormsCase {
  const char* source;
  const char* params;
  const char* wild;
  const char* nodefault;
  const char* idents;
  const char* nobounds;
};

TEST(SystemParamAnalysis, GenericForms) {
  // Lifetimes show up in `wild` alone, one `'_` for each, wherever they stand in the parameter
  // list. For `T: Tr = D`, `nodefault` drops the `= D`, `nobounds` drops the `: Tr` and `idents`
  // keeps just `T`. A const parameter keeps its `: usize` in `nobounds`, since that is its type
  // and not a bound. An attribute such as `#[cfg(all())]` stays in each form except `idents`.
  const std::vector<GenericFormsCase> cases = {
      {"struct Foo<'w, 's> {}", "", "'_, '_,", "", "", ""},
      {"struct Foo {}", "", "", "", "", ""},
      {"struct Foo<'w, T: Tr = D, const N: usize = 3> {}", "T: Tr = D, const N: usize = 3,", "'_,",
       "T: Tr, const N: usize", "T, N", "T = D, const N: usize = 3"},
      {"struct Foo<T, #[cfg(all())] U: A + B, 's> {}", "T, #[cfg(all())] U: A + B,", "'_,",
       "T, #[cfg(all())] U: A + B", "T, U", "T, #[cfg(all())] U"},
  };
  for (const auto& c : cases) {
    const auto forms = sp::generic_forms(derive_input(c.source).generics);
    EXPECT_TRUE(same_as(each_with_comma(forms.params), c.params)) << c.source;
    EXPECT_TRUE(same_as(each_with_comma(forms.wild), c.wild)) << c.source;
    EXPECT_TRUE(same_as(forms.nodefault, c.nodefault)) << c.source;
    EXPECT_TRUE(same_as(forms.idents, c.idents)) << c.source;
    EXPECT_TRUE(same_as(forms.nobounds, c.nobounds)) << c.source;
  }
}

// "p0, p1, ..., pN," for the entries from `first` to `last`.
std::string entries(const char* prefix, int first, int last) {
  // Both ends are included, so entries("p", 0, 0) gives "p0, " and a `first` above `last` gives an
  // empty string.
  std::string out;
  for (int i = first; i <= last; ++i) out += prefix + std::to_string(i) + ", ";
  return out;
}

// The tuple for one full block of sixteen: index 1 covers entries 16 to 31. The comma after the
// closing parenthesis makes the group an entry of the list around it.
std::string group(const char* prefix, int index) {
  return "(" + entries(prefix, 16 * index, 16 * index + 15) + "), ";
}

std::string groups(const char* prefix, int first, int last) {
  std::string out;
  for (int i = first; i <= last; ++i) out += group(prefix, i);
  return out;
}

// Up to sixteen entries stay flat. Above that, each full block of sixteen becomes a nested tuple,
// and the entries left over move to the front, before the groups. With 40 fields, 32 to 39 come
// first and then two groups, ten entries in all. The step repeats while more than sixteen entries
// remain.
TEST(SystemParamAnalysis, TuplesOfAtMostSixteen) {
  struct Case {
    int fields;
    // A plain function pointer is enough because the lambdas capture nothing. The prefix is a
    // parameter so that one expectation serves both the types ("x") and the patterns ("p").
    std::string (*expected)(const char*);
  };
  const std::vector<Case> cases = {
      {0, [](const char*) { return std::string(); }},
      {1, [](const char* p) { return entries(p, 0, 0); }},
      {16, [](const char* p) { return entries(p, 0, 15); }},
      {17, [](const char* p) { return entries(p, 16, 16) + group(p, 0); }},
      {33, [](const char* p) { return entries(p, 32, 32) + groups(p, 0, 1); }},
      {40, [](const char* p) { return entries(p, 32, 39) + groups(p, 0, 1); }},
      {256, [](const char* p) { return groups(p, 0, 15); }},
      {257,
       [](const char* p) {
         // The first pass leaves 17 entries: p256, then groups 0 to 15. That is still one too
         // many, so a second pass wraps the first sixteen of them, p256 with groups 0 to 14, and
         // moves the one left over, group 15, to the front.
         return group(p, 15) + "(" + entries(p, 256, 256) + groups(p, 0, 14) + "), ";
       }},
  };
  for (const auto& c : cases) {
    // Types and patterns have the same length and must come out with the same nesting, because the
    // derive later takes a tuple of the type's shape apart with the pattern.
    std::vector<TokenStream> types, pats;
    for (int i = 0; i < c.fields; ++i) {
      types.push_back(lex_ok("x" + std::to_string(i)));
      pats.push_back(lex_ok("p" + std::to_string(i)));
    }
    const auto tuples = sp::group_by_sixteen(types, pats);
    EXPECT_TRUE(same_as(each_with_comma(tuples.types), c.expected("x"))) << c.fields;
    EXPECT_TRUE(same_as(each_with_comma(tuples.pats), c.expected("p"))) << c.fields;
  }
}

TEST(SystemParamAnalysis, FieldListsOfNamedAndTupleStructs) {
  // The parsed input is a temporary that is gone after this statement, so the lists checked below
  // must not point back into it.
  const auto named = sp::field_lists(
      derive_input("struct Foo<'w, 's> { a: A<'w>, r#type: B<'s> }").data.as_struct()->fields);
  ASSERT_TRUE(named.ok());
  EXPECT_TRUE(same_as(each_with_comma(named->members), "a, r#type,"));
  // A local name is `field` plus the member name without its `r#`, since `fieldr#type` would not
  // be an identifier. The members and the path strings keep the `r#`.
  EXPECT_TRUE(same_as(each_with_comma(named->locals), "fielda, fieldtype,"));
  EXPECT_TRUE(same_as(each_with_comma(named->names), R"("::a", "::r#type",)"));
  // Without an attribute the message is the expression `err.message`, which passes on the text of
  // the field's own error in the generated code.
  EXPECT_TRUE(same_as(each_with_comma(named->messages), "err.message, err.message,"));

  const std::string tuple_source = "struct Foo<'w>(A<'w>, B);";
  const auto tuple = sp::field_lists(derive_input(tuple_source).data.as_struct()->fields);
  ASSERT_TRUE(tuple.ok());
  // Tuple fields are addressed by position, and the same number serves for the local name and the
  // path string: 0 gives `field0` and "::0".
  EXPECT_TRUE(same_as(each_with_comma(tuple->members), "0, 1,"));
  EXPECT_TRUE(same_as(each_with_comma(tuple->locals), "field0, field1,"));
  EXPECT_TRUE(same_as(each_with_comma(tuple->names), R"("::0", "::1",)"));
  // A position carries the span of its field's type.
  EXPECT_EQ(tuple->members[1].span.column, column_of(tuple_source, "B"));
}

TEST(SystemParamAnalysis, ValidationMessagesAreRawTokens) {
  // Whatever follows the `=` is taken up to the closing parenthesis without being parsed, so later
  // commas and even an empty message pass through. A field's first system_param attribute decides
  // alone: `#[system_param(bad)]` in second place raises no error, and an empty first one hides a
  // message in the second. Attributes of another name are passed over.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {R"(#[system_param(validation_message = "Pick a weapon")])", R"("Pick a weapon")"},
      {R"(#[system_param(validation_message = "a", b = c)])", R"("a", b = c)"},
      {R"(#[system_param(validation_message = "x",)])", R"("x",)"},
      {"#[system_param(validation_message = )]", ""},
      {"#[system_param()]", "err.message"},
      {"#[other(validation_message = 1)]", "err.message"},
      {R"(#[system_param(validation_message = "first")] #[system_param(bad)])", R"("first")"},
      {R"(#[system_param()] #[system_param(validation_message = "second")])", "err.message"},
  };
  for (const auto& [attrs, message] : cases) {
    const std::string source = std::string("struct Foo { ") + attrs + " a: A }";
    const auto lists = sp::field_lists(derive_input(source).data.as_struct()->fields);
    ASSERT_TRUE(lists.ok()) << source;
    EXPECT_TRUE(same_as(lists->messages[0], message)) << source;
  }
}

TEST(SystemParamAnalysis, ReadOnlyWhereClause) {
  const auto path = derive_test::engine();
  // One predicate per field type is added after the struct's own predicates. With neither fields
  // nor a clause of its own the result is empty, without a bare `where`. A trailing comma in the
  // source, as in `where T: Tr,`, is not doubled.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"struct Foo;", ""},
      {"struct Foo { a: A, b: B<T> }",
       "where A: zorv_ecs::system::ReadOnlySystemParam, "
       "B<T>: zorv_ecs::system::ReadOnlySystemParam"},
      {"struct Foo<T> where T: Tr, { a: A }",
       "where T: Tr, A: zorv_ecs::system::ReadOnlySystemParam"},
      {"struct Foo<T> where T: Tr;", "where T: Tr"},
  };
  for (const auto& [source, expected] : cases) {
    const auto input = derive_input(source);
    const auto lists = sp::field_lists(input.data.as_struct()->fields);
    ASSERT_TRUE(lists.ok()) << source;
    EXPECT_TRUE(same_as(sp::read_only_where(input.generics, lists->types, path), expected))
        << source;
  }
}

// The expected place is given as text and looked up in the source, so `at` must be chosen such
// that its first match is the right one, or `occurrence`, which counts from 1, must pick a later
// one.
struct ErrorCase {
  std::string source;
  const char* message;
  std::string at;  // the text the error starts at
  int occurrence = 1;
};

// Shared by the cases with a bad lifetime. The check goes by name, so any lifetime other than `'w`
// and `'s` gets this text, whatever its bounds or attributes.
const char* const kLifetimeMessage =
    "invalid lifetime name: expected `'w` or `'s`\n 'w -- refers to data stored in the "
    "World.\n 's -- refers to data stored in the SystemParam's state.'";

TEST(SystemParamErrors, MessagesAndPlacesInOrder) {
  // The order of checks decides which error shows when several apply. The kind of item comes
  // first, so an enum with a bad attribute is reported as an enum. `validation_message` is
  // accepted on fields and `builder` on the struct, and each is unsupported in the other place.
  // `builder` takes no value, so anything but a comma after it is an error. Each struct attribute
  // is read, so a bad second one is found behind a good first one.
  const std::vector<ErrorCase> cases = {
      {"enum Foo { A }", "#[derive(SystemParam)] only supports structs, not enums", "enum"},
      {"union Foo { a: u8 }", "#[derive(SystemParam)] only supports structs, not unions", "union"},
      {"#[system_param(x)] enum Foo { A }",
       "#[derive(SystemParam)] only supports structs, not enums", "enum"},
      {"struct Foo { #[system_param(message = 1)] a: A }", "Unsupported attribute", "message"},
      {"struct Foo { #[system_param(builder)] a: A }", "Unsupported attribute", "builder"},
      {"struct Foo { #[system_param(a::b)] a: A }", "Unsupported attribute", "a::b"},
      {"struct Foo { #[system_param] a: A }",
       "expected attribute arguments in parentheses: #[system_param(...)]", "system_param"},
      {"struct Foo { #[system_param = 1] a: A }", "expected parentheses: #[system_param(...)]",
       "="},
      {"struct Foo { #[system_param(\"x\")] a: A }",
       "unexpected literal in nested attribute, expected ident", "\"x\""},
      {"struct Foo { #[system_param(+)] a: A }",
       "unexpected token in nested attribute, expected ident", "+"},
      {"struct Foo { #[system_param(validation_message \"x\")] a: A }", "expected `=`", "\"x\""},
      {"struct Foo { a: A, #[system_param(x)] b: B }", "Unsupported attribute", "x"},
      {"#[system_param(validation_message = \"x\")] struct Foo;", "Unsupported attribute",
       "validation_message"},
      {"#[system_param(builder = true)] struct Foo;", "expected `,`", "="},
      {"#[system_param(builder(x))] struct Foo;", "expected `,`", "(x)"},
      {"#[system_param(builder)] #[system_param(other)] struct Foo;", "Unsupported attribute",
       "other"},
      {"struct Foo<'a>;", kLifetimeMessage, "'a"},
      {"struct Foo<'w, 'a: 'w>;", kLifetimeMessage, "'a"},
      {"struct Foo<#[cfg(x)] 'b, 's>;", kLifetimeMessage, "#"},
      // Field attributes come before the lifetimes, the struct attributes last.
      {"#[system_param(bad)] struct Foo<'a> { #[system_param(worse)] a: A }",
       "Unsupported attribute", "worse"},
      {"#[system_param(bad)] struct Foo<'a> { a: A }", kLifetimeMessage, "'a"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(
        error_at(derive_error(c.source), c.message, column_of(c.source, c.at, c.occurrence)))
        << c.source;
  }
}

TEST(SystemParamErrors, LifetimeErrorSpansTheWholeParameter) {
  const std::string source = "struct Foo<'w, 'a: 'w>;";
  const auto error = derive_error(source);
  // Start and end are the spans of the first and last token, and a span's column is where its
  // token starts. The parameter `'a: 'w` begins at offset 15 of the text, and its last token is
  // the `w` after the apostrophe, at offset 20.
  EXPECT_EQ(error.messages()[0].start.column, column_of(source, "'a"));
  EXPECT_EQ(error.messages()[0].end.column, column_of(source, "w", 2));
}

TEST(SystemParamErrors, AcceptedShapes) {
  // The two lifetimes may come in either order, alone or with bounds. `builder` may be repeated,
  // within one attribute or across several, and a trailing comma is fine. The last source shows
  // that the attribute path must be exactly `system_param`: the `x` in the other two attributes
  // would otherwise be unsupported.
  for (const char* source : {
           "struct Foo<'s, 'w>;",
           "struct Foo<'w>;",
           "struct Foo<'w: 's, 's>;",
           "struct Foo<T>(T);",
           "struct Foo();",
           "#[system_param(builder)] #[system_param(builder)] struct Foo;",
           "#[system_param(builder, builder,)] struct Foo;",
           "#[system_param()] #[system_parameter(x)] #[a::system_param(x)] struct Foo;",
       }) {
    derive_test::use_zorv_ecs_manifest();
    const TokenStream tokens = lex_ok(source);
    EXPECT_TRUE(zorv_ecs_macros::derive_system_param_impl(tokens, derive_input(source)).ok())
        << source;
  }
}

TEST(SystemParamErrors, ManifestIsReadAfterTheShapeCheck) {
  // With no manifest the two failures can be told apart. The enum is turned down with a returned
  // error before the manifest is looked for, while the good struct gets as far as reading it and
  // throws Stop.
  derive_test::use_no_manifest();
  const std::string source = "enum Foo { A }";
  auto out = zorv_ecs_macros::derive_system_param_impl(lex_ok(source), derive_input(source));
  EXPECT_FALSE(out.ok());
  const std::string good = "struct Foo;";
  EXPECT_THROW((void)zorv_ecs_macros::derive_system_param_impl(lex_ok(good), derive_input(good)),
               zorv_syntax::Stop);
}

TEST(SystemParamErrors, ParseErrorIsTheWholeOutput) {
  // A `struct` without a name cannot be parsed. The entry point does not throw here but returns
  // the error as tokens, with no half-finished impl beside it.
  const auto out = derive("struct");
  EXPECT_TRUE(derive_test::contains(out, "::core::compile_error!"));
  EXPECT_FALSE(derive_test::contains(out, "impl"));
}

// The whole expansion for two fields. The `const _` block keeps the alias and FetchState out of
// the user's scope while the impls still apply. The alias ties the field types into one tuple,
// whose State is what FetchState stores, named with `'static` because the struct has no lifetimes
// of its own. In get_param the pattern first binds each local to its part of the state, then a
// `let` of the same name replaces it with the fetched value. Fields are fetched in order, and the
// `?` ends at the first failure.
const char* const kTwoFieldsOutput = R"(const _: () = {
  type __StructFieldsAlias<'w, 's, > = (A<'w>, B<'s>,);
  #[doc(hidden)]
  struct FetchState<> {
    state: <__StructFieldsAlias::<'static, 'static, > as zorv_ecs::system::SystemParam>::State,
  }
  unsafe impl<> zorv_ecs::system::SystemParam for Foo<'_, '_, > {
    type State = FetchState<>;
    type Item<'w, 's> = Foo<'w, 's>;
    fn init_state(world: &mut zorv_ecs::world::World) -> Self::State {
      FetchState {
        state: <__StructFieldsAlias::<'_, '_, > as zorv_ecs::system::SystemParam>::init_state(world),
      }
    }
    fn init_access(state: &Self::State, system_meta: &mut zorv_ecs::system::SystemMeta,
                   system_access: &mut zorv_ecs::system::SystemAccess,
                   world: &mut zorv_ecs::world::World) {
      <__StructFieldsAlias::<'_, '_, > as zorv_ecs::system::SystemParam>::init_access(
          &state.state, system_meta, system_access, world);
    }
    fn apply(state: &mut Self::State, system_meta: &zorv_ecs::system::SystemMeta,
             world: &mut zorv_ecs::world::World) {
      <__StructFieldsAlias::<'_, '_, > as zorv_ecs::system::SystemParam>::apply(
          &mut state.state, system_meta, world);
    }
    fn queue(state: &mut Self::State, system_meta: &zorv_ecs::system::SystemMeta,
             world: zorv_ecs::world::DeferredWorld) {
      <__StructFieldsAlias::<'_, '_, > as zorv_ecs::system::SystemParam>::queue(
          &mut state.state, system_meta, world);
    }
    #[inline]
    unsafe fn get_param<'w, 's>(state: &'s mut Self::State,
        system_meta: &zorv_ecs::system::SystemMeta,
        world: zorv_ecs::world::unsafe_world_cell::UnsafeWorldCell<'w>,
        change_tick: zorv_ecs::change_detection::Tick,)
        -> ::core::result::Result<Self::Item<'w, 's>, zorv_ecs::system::SystemParamValidationError> {
      let (fielda, fieldb,) = &mut state.state;
      let fielda = unsafe {
        <A<'w> as zorv_ecs::system::SystemParam>::get_param(fielda, system_meta, world, change_tick)
      }.map_err(|err| zorv_ecs::system::SystemParamValidationError::new::<Self>(
          err.skipped, err.message, "::a"))?;
      let fieldb = unsafe {
        <B<'s> as zorv_ecs::system::SystemParam>::get_param(fieldb, system_meta, world, change_tick)
      }.map_err(|err| zorv_ecs::system::SystemParamValidationError::new::<Self>(
          err.skipped, "Pick a weapon", "::b"))?;
      ::core::result::Result::Ok(Foo { a: fielda, b: fieldb, })
    }
  }
  unsafe impl<'w, 's, > zorv_ecs::system::ReadOnlySystemParam for Foo<'w, 's>
      where A<'w>: zorv_ecs::system::ReadOnlySystemParam,
            B<'s>: zorv_ecs::system::ReadOnlySystemParam {}
};)";

TEST(SystemParamOutput, TwoFieldsWithLifetimes) {
  // The attribute on `b` changes a single place in the output: the message given to that field's
  // map_err, where `a` still uses `err.message`.
  EXPECT_TRUE(same_as(derive("struct Foo<'w, 's> { a: A<'w>, "
                             "#[system_param(validation_message = \"Pick a weapon\")] b: B<'s> }"),
                      kTwoFieldsOutput));
}

TEST(SystemParamOutput, HeadersOfGenericsAndShapes) {
  struct Case {
    const char* source;
    std::vector<const char*> pieces;
  };
  // The alias declares both lifetimes even when the struct has neither. A single field needs the
  // comma in `(A,)`, as `(A)` would be just `A`. Defaults stay in the alias and the state struct
  // but are left out of impl headers, where Rust does not allow them. The state struct copies the
  // visibility and where clause. A tuple struct is built as `Foo { 0: field0, }`, so one form
  // serves both shapes.
  const std::vector<Case> cases = {
      {"struct Foo { a: A }",
       {"type __StructFieldsAlias<'w, 's, > = (A,);", "let (fielda,) = &mut state.state;"}},
      {"struct Unit;",
       {"type __StructFieldsAlias<'w, 's, > = ();", "let () = &mut state.state;",
        "::core::result::Result::Ok(Unit {})",
        "unsafe impl<'w, 's, > zorv_ecs::system::ReadOnlySystemParam for Unit {}"}},
      {"struct Foo<'w, T: Tr = D>(A<'w, T>);",
       {"type __StructFieldsAlias<'w, 's, T = D> = (A<'w, T>,);", "struct FetchState<T: Tr = D,>",
        "unsafe impl<T: Tr> zorv_ecs::system::SystemParam for Foo<'_, T>",
        "type State = FetchState<T>;", "type Item<'w, 's> = Foo<'w, T>;",
        "unsafe impl<'w, 's, T: Tr> zorv_ecs::system::ReadOnlySystemParam for Foo<'w, T>",
        "Ok(Foo { 0: field0, })"}},
      {"struct Foo<T> where T: Tr { a: A<T> }",
       {"struct FetchState<T,> where T: Tr", "SystemParam for Foo<T> where T: Tr",
        "for Foo<T> where T: Tr, A<T>: zorv_ecs::system::ReadOnlySystemParam {}"}},
      {"pub(crate) struct Foo<const N: usize>;",
       {"#[doc(hidden)] pub(crate) struct FetchState<const N: usize,>",
        "<__StructFieldsAlias::<'static, 'static, N> as"}},
  };
  for (const auto& c : cases) {
    const auto out = derive(c.source);
    for (const char* piece : c.pieces) EXPECT_TRUE(derive_test::contains(out, piece)) << c.source;
  }
}

TEST(SystemParamOutput, SeventeenFieldsGroupTheStateOnly) {
  std::string source = "struct Many {";
  for (int i = 0; i < 17; ++i) source += " f" + std::to_string(i) + ": T" + std::to_string(i) + ",";
  source += " }";
  const auto out = derive(source);
  // Seventeen is the first count that needs a group. Field 16 is left over and stands before the
  // tuple of fields 0 to 15, in the types and in the pattern alike, while the struct literal in
  // `built` keeps the declared order.
  std::string types = "T16, (", pats = "fieldf16, (", built = "Many { ";
  for (int i = 0; i < 16; ++i) {
    types += "T" + std::to_string(i) + ", ";
    pats += "fieldf" + std::to_string(i) + ", ";
  }
  for (int i = 0; i < 17; ++i) {
    built += "f" + std::to_string(i) + ": fieldf" + std::to_string(i) + ", ";
  }
  EXPECT_TRUE(derive_test::contains(out, "= (" + types + "),);"));
  EXPECT_TRUE(derive_test::contains(out, "let (" + pats + "),) = &mut state.state;"));
  // The grouping ends at the pattern: get_param is still called once per field, with the field's
  // own type and local.
  EXPECT_TRUE(derive_test::contains(
      out,
      "<T0 as zorv_ecs::system::SystemParam>::get_param(fieldf0, system_meta, world, "
      "change_tick)"));
  EXPECT_TRUE(derive_test::contains(out, "::core::result::Result::Ok(" + built + "})"));
}

TEST(SystemParamOutput, NamesAvoidTheItemsIdentifiers) {
  // An X is added until the name is not among the item's identifiers, and those inside attributes,
  // bounds and field types count. The alias name occurs in the doc attribute, so it gets one X.
  // FetchState occurs in the bound and FetchStateX in the field type, so the state struct ends up
  // with two.
  const auto out = derive(
      "#[doc(alias = __StructFieldsAlias)] struct Foo<T: Bound<FetchState>> "
      "{ a: A<FetchStateX> }");
  EXPECT_TRUE(derive_test::contains(out, "type __StructFieldsAliasX<'w, 's, T> ="));
  EXPECT_TRUE(derive_test::contains(out, "struct FetchStateXX<T: Bound<FetchState>,>"));
  EXPECT_TRUE(derive_test::contains(out, "type State = FetchStateXX<T>;"));
}

TEST(SystemParamOutput, Builder) {
  const auto out = derive("#[system_param(builder)] struct Foo<'w, 's> { foo: A<'w> }");
  // Each field adds a type parameter, `B` plus the field name, bound to be a builder for that
  // field's type. The impl takes the builder apart into the usual locals and passes them on as a
  // tuple in the state's shape, so the tuple's own builder does the work. It names FetchState and
  // so has to be inside the `const _` block.
  EXPECT_TRUE(derive_test::contains(
      out,
      "unsafe impl<'w, 's, #[allow(non_camel_case_types, reason = \"generated from snake-case "
      "field name\")] Bfoo: zorv_ecs::system::SystemParamBuilder<A<'w>>,> "
      "zorv_ecs::system::SystemParamBuilder<Foo<'w, 's, >> for FooBuilder<Bfoo,> { "
      "fn build(self, world: &mut zorv_ecs::world::World) -> <Foo<'w, 's, > as "
      "zorv_ecs::system::SystemParam>::State { let FooBuilder { foo: fieldfoo, } = self; "
      "FetchState { state: zorv_ecs::system::SystemParamBuilder::build((fieldfoo,), world) } } "
      "}"));
  // The leading `;` ends the `const _` block, so the builder struct is declared after it, where
  // the user's code can name it. Its parameters carry no builder bounds; those are on the impl.
  EXPECT_TRUE(derive_test::contains(
      out,
      "; #[doc = \"A [`SystemParamBuilder`] for a [`Foo`].\"] struct FooBuilder<"
      "#[allow(non_camel_case_types, reason = \"generated from snake-case field "
      "name\")] Bfoo,> { foo: Bfoo, }"));
  EXPECT_FALSE(derive_test::contains(derive("struct Foo;"), "FooBuilder"));
}

TEST(SystemParamOutput, BuilderShapes) {
  struct Case {
    const char* source;
    std::vector<const char*> pieces;
  };
  // Raw names follow the same rule as in field_lists: `r#type` gives `Btype` and `fieldtype`, but
  // the member stays `r#type`. The struct's own `r#` is kept on the builder's name and in its doc
  // text.
  const std::vector<Case> cases = {
      {"#[system_param(builder)] struct Unit;",
       {"let UnitBuilder {} = self;", "build((), world)", "struct UnitBuilder<> {}"}},
      // A tuple struct gets a tuple builder, taken apart by position.
      {"#[system_param(builder)] struct Pair(A, B);",
       {"let PairBuilder { 0: field0, 1: field1, } = self;",
        "struct PairBuilder<#[allow(non_camel_case_types, reason = \"generated from snake-case "
        "field name\")] B0, #[allow(non_camel_case_types, reason = \"generated from snake-case "
        "field name\")] B1,>(B0, B1,);"}},
      // The struct named as a type takes its lifetimes without bounds.
      {"#[system_param(builder)] struct Foo<'w: 's, 's, T: Tr = D> where T: Copy { a: A<'w, T> }",
       {"unsafe impl<'w: 's, 's, #[allow(non_camel_case_types, reason = \"generated from "
        "snake-case field name\")] Ba",
        "Ba: zorv_ecs::system::SystemParamBuilder<A<'w, T>>, T: Tr> "
        "zorv_ecs::system::SystemParamBuilder<Foo<'w, 's, T>> for FooBuilder<Ba,> where T: Copy",
        "-> <Foo<'w, 's, T> as zorv_ecs::system::SystemParam>::State"}},
      {"#[system_param(builder)] struct r#Foo { r#type: A }",
       {"for r#FooBuilder<Btype,>", "let r#FooBuilder { r#type: fieldtype, } = self;",
        "struct r#FooBuilder", "{ r#type: Btype, }",
        "\"A [`SystemParamBuilder`] for a [`r#Foo`].\""}},
  };
  for (const auto& c : cases) {
    const auto out = derive(c.source);
    for (const char* piece : c.pieces) EXPECT_TRUE(derive_test::contains(out, piece)) << c.source;
  }
}

}  // namespace
