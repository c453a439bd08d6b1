#include "zorv_ecs_macros/src/query_filter.h"

#include <gtest/gtest.h>

#include "tests/unit/support/derive_test_support.h"

namespace {

using derive_test::contains;
using derive_test::first_compile_error;
using derive_test::lex_ok;
using derive_test::same_ignoring_spacing;
using zorv_ecs_macros::query_filter::derive_query_filter_impl;
using zorv_syntax::TokenStream;

// A fixture rather than plain tests, so that no test can call the derive before the manifest is in
// place; gtest runs SetUp anew for each one.
class QueryFilterTest : public ::testing::Test {
 protected:
  void SetUp() override { derive_test::use_zorv_ecs_manifest(); }
};

// Two fields, one private and one pub, show how field positions become names: position 0 turns
// into field0 in both companions, while user code still reads it as q.0.
TEST_F(QueryFilterTest, TupleStructGetsStateWorldQueryFilterAndChecks) {
  const TokenStream out = derive_query_filter_impl(lex_ok("pub struct S(With<A>, pub B);"));
  // Each fragment is looked up separately, so their order in the output is not checked. The first
  // one ends with the doc(hidden) attribute of the item that follows the state struct. In the last
  // one, dead_code_workaround mentions each field so that rustc counts it as read; a statement
  // such as `q.0;` moves the field out, so the second mention goes through q2.
  const char* expected[] = {
      R"(#[doc(hidden)]
      #[doc = ::core::concat!("Automatically generated internal [`WorldQuery`](",
        ::core::stringify!(zorv_ecs), "::query::WorldQuery) state type for [`",
        ::core::stringify!(S), "`], used for caching.")]
      pub struct SState {
        field0: <With<A> as zorv_ecs::query::WorldQuery>::State,
        field1: <B as zorv_ecs::query::WorldQuery>::State,
      }
      #[doc(hidden)])",
      "pub struct SFetch<'__w> { field0: <With<A> as zorv_ecs::query::WorldQuery>::Fetch<'__w>,"
      " field1: <B as zorv_ecs::query::WorldQuery>::Fetch<'__w>,"
      " _world_query_derive_marker: &'__w (), }",
      "unsafe impl zorv_ecs::query::WorldQuery for S",
      "type Fetch<'__w> = SFetch<'__w>; type State = SState;",
      R"(unsafe impl zorv_ecs::query::QueryFilter for S {
        const IS_ARCHETYPAL: bool = true
          && <With<A> as zorv_ecs::query::QueryFilter>::IS_ARCHETYPAL
          && <B as zorv_ecs::query::QueryFilter>::IS_ARCHETYPAL;
        #[allow(unused_variables)]
        #[inline(always)]
        unsafe fn filter_fetch<'__w>(
          _state: &Self::State,
          _fetch: &mut <Self as zorv_ecs::query::WorldQuery>::Fetch<'__w>,
          _entity: zorv_ecs::entity::Entity,
          _table_row: zorv_ecs::storage::TableRow,
        ) -> bool {
          true && <With<A>>::filter_fetch(&_state.field0, &mut _fetch.field0, _entity, _table_row)
               && <B>::filter_fetch(&_state.field1, &mut _fetch.field1, _entity, _table_row)
        }
      })",
      R"(#[allow(dead_code)]
    const _: () = {
      fn assert_filter<T>() where T: zorv_ecs::query::QueryFilter, {}
      fn assert_all<'__w>() {
        assert_filter::<With<A>>();
        assert_filter::<B>();
      }
    };
    #[allow(dead_code)]
    const _: () = {
      fn dead_code_workaround(q: S, q2: S) { q.0; q.1; q2.0; q2.1; }
    };)",
  };
  for (const char* item : expected) EXPECT_TRUE(contains(out, item));
  EXPECT_FALSE(contains(out, "#[automatically_derived]"));
  // The input begins with `pub`, so a derive that repeated the struct would start with that token
  // instead of `const`.
  EXPECT_TRUE(out[0].is_ident("const")) << "no item struct: " << out.to_string();
}

// With no fields, the `true && ...` chains shrink to a plain `true`, so the filter is archetypal
// and accepts each row. SFetch keeps its marker field even here, because Rust rejects a struct
// whose lifetime parameter '__w is unused.
TEST_F(QueryFilterTest, StructsWithoutFieldsMatchEverything) {
  for (const char* source : {"struct S;", "struct S {}", "struct S();"}) {
    const TokenStream out = derive_query_filter_impl(lex_ok(source));
    const char* expected[] = {
        "struct SState {}",
        "struct SFetch<'__w> { _world_query_derive_marker: &'__w (), }",
        "const IS_ARCHETYPAL: bool = true;",
        "-> bool { true }",
        "fn assert_all<'__w>() {}",
        "fn dead_code_workaround(q: S, q2: S) {}",
    };
    for (const char* item : expected) EXPECT_TRUE(contains(out, item)) << source;
  }
}

// Declarations carry the bounds (`'a, T: B`) while uses of the type carry bare arguments (`S<'a,
// T>`), and the where clause is repeated on each item. '__w is added just to SFetch and
// assert_all, ahead of 'a, since Rust wants lifetimes before type parameters. The field t becomes
// fieldt.
TEST_F(QueryFilterTest, GenericsGoWhereEachItemNeedsThem) {
  const TokenStream out =
      derive_query_filter_impl(lex_ok("struct S<'a, T: B> where T: C { t: &'a T }"));
  const char* expected[] = {
      "struct SState<'a, T: B> where T: C { fieldt: <&'a T as zorv_ecs::query::WorldQuery>::State, "
      "}",
      "struct SFetch<'__w, 'a, T: B> where T: C",
      "unsafe impl<'a, T: B> zorv_ecs::query::WorldQuery for S<'a, T> where T: C",
      "unsafe impl<'a, T: B> zorv_ecs::query::QueryFilter for S<'a, T> where T: C",
      "fn assert_all<'__w, 'a, T: B>() where T: C { assert_filter::<&'a T>(); }",
      "fn dead_code_workaround<'a, T: B>(q: S<'a, T>, q2: S<'a, T>) where T: C { q.t; q2.t; }",
  };
  for (const char* item : expected) EXPECT_TRUE(contains(out, item));
}

TEST_F(QueryFilterTest, TheFetchLifetimeNeverRebindsTheItems) {
  const TokenStream out = derive_query_filter_impl(lex_ok("struct S<'__w>(With<&'__w A>);"));
  const char* expected[] = {
      "struct SFetch<'__wX, '__w>",
      "type Fetch<'__wX> = SFetch<'__wX, '__w>;",
      "fn shrink_fetch<'__wlong: '__wshort, '__wshort>",
      "unsafe fn filter_fetch<'__wX>",
      "fn assert_all<'__wX, '__w>()",
  };
  for (const char* item : expected) EXPECT_TRUE(contains(out, item)) << item;
}

// A made-up name gets an X appended until it matches no identifier in the input. In the second
// case SFetch and SFetchX both occur, nested inside a tuple and an array, so the result is
// SFetchXX. Each name is settled separately: SState stays unchanged there.
TEST_F(QueryFilterTest, MadeUpNamesAvoidTheInputsIdentifiers) {
  const struct {
    const char* source;
    const char* fetch;
    const char* marker;
    const char* state;
  } cases[] = {
      {"struct S { a: With<SState> }", "SFetch", "_world_query_derive_marker", "SStateX"},
      {"struct S { _world_query_derive_marker: A, b: (SFetch, [SFetchX; 2]) }", "SFetchXX",
       "_world_query_derive_markerX", "SState"},
      {"struct r#S { r#type: A }", "SFetch", "_world_query_derive_marker", "SState"},
  };
  for (const auto& c : cases) {
    const TokenStream out = derive_query_filter_impl(lex_ok(c.source));
    EXPECT_TRUE(contains(out, std::string("type Fetch<'__w> = ") + c.fetch + "<'__w>;"))
        << c.source;
    EXPECT_TRUE(contains(out, std::string(c.marker) + ": &'__w (),")) << c.source;
    EXPECT_TRUE(contains(out, std::string("type State = ") + c.state + ";")) << c.source;
  }
  // The raw prefix cannot sit in the middle of an identifier, so r#type is joined as fieldtype,
  // not fieldr#type.
  EXPECT_TRUE(contains(derive_query_filter_impl(lex_ok("struct r#S { r#type: A }")),
                       "fieldtype: <A as zorv_ecs::query::WorldQuery>::State,"));
}

// The attribute's arguments are not validated: a bare path, a list of arbitrary tokens and a
// name-value form all give the output of the plain struct. The field's doc comment is not carried
// over either.
TEST_F(QueryFilterTest, QueryFilterAttributesChangeNothing) {
  const TokenStream plain = derive_query_filter_impl(lex_ok("struct S { a: A }"));
  for (const char* source : {
           "#[query_filter] struct S { a: A }",
           "#[query_filter(anything, at = all)] struct S { #[query_filter = 1] a: A }",
           "struct S {\n/// Not copied.\n#[query_filter(x)] a: A }",
       }) {
    EXPECT_TRUE(same_ignoring_spacing(derive_query_filter_impl(lex_ok(source)), plain)) << source;
  }
}

TEST_F(QueryFilterTest, EnumsAndUnionsAreRejectedAtTheirKeyword) {
  const struct {
    const char* source;
    const char* message;
    // Counted from 1, so `enum` after `pub ` is at column 5.
    uint32_t column;
  } cases[] = {
      {"pub enum E { A }", "#[derive(WorldQuery)] only supports structs, not enums", 5},
      {"#[query_filter] enum E {}", "#[derive(WorldQuery)] only supports structs, not enums", 17},
      {"union U { a: u32 }", "#[derive(WorldQuery)] only supports structs, not unions", 1},
  };
  for (const auto& c : cases) {
    const TokenStream out = derive_query_filter_impl(lex_ok(c.source));
    const auto error = first_compile_error(out);
    EXPECT_EQ(error.message, c.message) << c.source;
    EXPECT_EQ(error.line, 1u) << c.source;
    EXPECT_EQ(error.column, c.column) << c.source;
    // The eight tokens are two colons, core, two colons, compile_error, the exclamation mark and
    // the braced group; a ninth would mean that something was generated beside the error.
    EXPECT_EQ(out.size(), 8u) << "the error alone: " << out.to_string();
  }
}

}  // namespace
