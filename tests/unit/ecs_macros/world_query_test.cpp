/*
 * Checks the Rust code generated for a query struct by parsing short struct sources and comparing
 * token streams with expected text. The Query fixture parses a source, derives its generics and
 * field lists, and passes the same set to both item_struct and world_query_impl. Output is
 * compared in full for the item shapes and for one generic struct, while the tests on empty and
 * tuple structs look for fragments. The last two tests check the inputs of those writers instead:
 * the spans and names in the field lists, and the merging of extra lifetimes into a generics list.
 */
#include "zorv_ecs_macros/src/world_query.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_ecs_macros/src/query_data_model.h"

namespace {

using derive_test::contains;
using derive_test::lex_ok;
using derive_test::same_as;
using zorv_ecs_macros::query_data::query_data_fields;
using zorv_ecs_macros::query_data::query_data_generics;
using zorv_ecs_macros::query_data::QueryDataFields;
using zorv_ecs_macros::query_data::QueryDataGenerics;
using zorv_syntax::Ident;
using zorv_syntax::Lifetime;
using zorv_syntax::Span;
using zorv_syntax::TokenStream;

// A struct parsed, with the lists and generics forms its derive would pass.
struct Query {
  // The initialisers rely on the order in which the members are declared: fields points into
  // input, generics is computed from input.generics, and lists needs path, fields and the
  // lifetimes in generics. Moving a member would make a later step read an object not yet
  // constructed. The source must be a struct, since the result of as_struct() is used without a
  // check.
  explicit Query(std::string_view source)
      : input(zorv_syntax::parse_derive_input(lex_ok(source)).value()),
        path(*zorv_syntax::Path::from_text("zorv_ecs")),
        fields(&input.data.as_struct()->fields),
        generics(query_data_generics(input.generics)),
        lists(query_data_fields(path, *fields, input.generics, generics.lifetimes)) {}

  // Bundles the members that both writers take, so the item and the impl are generated from the
  // same parse and the same lists.
  zorv_ecs_macros::world_query::QueryContext query() const {
    return {path, input, *fields, generics, lists};
  }

  // The empty derive attribute stands in front of the expected structs but not in front of the
  // type aliases, which shows when the writer uses it. The name QItem is passed in ready-made, so
  // the expected texts can spell it out.
  TokenStream item_struct() const {
    return zorv_ecs_macros::world_query::item_struct(query(), lex_ok("#[derive()]"),
                                                     {input.ident, lists.field_types},
                                                     Ident("QItem", Span::call_site()));
  }

  // The marker, state and fetch names are fixed here and reappear literally in the expected text.
  // Only the name of the state type is supplied: the output refers to QState but does not define
  // it.
  TokenStream world_query_impl() const {
    return zorv_ecs_macros::world_query::world_query_impl(
        query(), {Ident("_marker", Span::call_site()), Ident("QState", Span::call_site())},
        {input.ident, lists.field_types}, Ident("QFetch", Span::call_site()));
  }

  zorv_syntax::DeriveInput input;
  zorv_syntax::Path path;
  // Points into input of the same object, so a copied Query would still refer to the fields of the
  // one it was copied from.
  const zorv_syntax::Fields* fields;
  QueryDataGenerics generics;
  QueryDataFields lists;
};

// The generated doc text is itself a concat! of stringified tokens, so it must match token by
// token, including where the pieces are split. It names Q, which is why the structs in the item
// cases are called Q.
const std::string kItemDoc =
    "#[doc = ::core::concat!(\"Automatically generated [`WorldQuery`](\", "
    "::core::stringify!(zorv_ecs), \"::query::WorldQuery) item type for [`\", "
    "::core::stringify!(Q), \"`], returned when iterating over query results.\")]";

struct ItemCase {
  // Becomes the last part of the test's name, so it must be unique in the suite and made of
  // letters, digits or underscores, as GoogleTest requires.
  const char* name;
  const char* source;
  std::string expected;
};

class ItemStructTest : public ::testing::TestWithParam<ItemCase> {};

// The temporary Query lives until the end of the full expression, so its parsed input is still
// there while item_struct runs.
TEST_P(ItemStructTest, WritesTheShapeOfTheStruct) {
  EXPECT_TRUE(same_as(Query(GetParam().source).item_struct(), GetParam().expected));
}

// Structs with fields give a new struct, and the three spellings without fields give an alias to Q
// itself. Attributes on a named field are copied, while those on a tuple field are dropped:
// `#[allow(unused)] A` becomes just the projected type. A where clause goes before the braces of a
// named struct but after the parentheses of a tuple struct. The alias loses bounds, defaults and
// where clause, so `T: Bound = u8` is written as plain `T`.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ItemStructTest,
    ::testing::Values(
        ItemCase{"Named", "pub struct Q {\n  /// Doc.\n  #[allow(unused)] pub a: A,\n  b: B,\n}",
                 "#[derive()] " + kItemDoc +
                     " pub struct QItem<'__w, '__s> {"
                     " #[doc = \" Doc.\"] #[allow(unused)]"
                     " pub a: <A as zorv_ecs::query::QueryData>::Item<'__w, '__s>,"
                     " b: <B as zorv_ecs::query::QueryData>::Item<'__w, '__s>, }"},
        ItemCase{"Tuple", "pub(crate) struct Q(#[allow(unused)] A, pub B);",
                 "#[derive()] " + kItemDoc +
                     " pub(crate) struct QItem<'__w, '__s>("
                     "<A as zorv_ecs::query::QueryData>::Item<'__w, '__s>,"
                     " pub <B as zorv_ecs::query::QueryData>::Item<'__w, '__s>,);"},
        ItemCase{"Unit", "struct Q;", kItemDoc + " type QItem<'__w, '__s> = Q;"},
        ItemCase{"EmptyBraces", "struct Q {}", kItemDoc + " type QItem<'__w, '__s> = Q;"},
        ItemCase{"EmptyParens", "pub struct Q();", kItemDoc + " pub type QItem<'__w, '__s> = Q;"},
        ItemCase{"Generic", "struct Q<'a, T: Bound, const N: usize> where T: Other { a: &'a T }",
                 "#[derive()] " + kItemDoc +
                     " struct QItem<'__w, '__s, 'a, T: Bound, const N: usize> where T: Other {"
                     " a: <&'a T as zorv_ecs::query::QueryData>::Item<'__w, '__s>, }"},
        ItemCase{"GenericTuple", "struct Q<'a, T: Bound>(&'a T) where T: Other;",
                 "#[derive()] " + kItemDoc +
                     " struct QItem<'__w, '__s, 'a, T: Bound>("
                     "<&'a T as zorv_ecs::query::QueryData>::Item<'__w, '__s>,) where T: Other;"},
        ItemCase{"GenericUnit", "struct Q<'a, T: Bound = u8> where T: Other;",
                 kItemDoc + " type QItem<'__w, '__s, 'a, T> = Q<'a, T>;"}),
    [](const auto& info) { return info.param.name; });

// Covers the whole output for two fields, one borrowing with 'a and one of generic type T. Field a
// gets the slot fielda, and each trait method forwards to the field types in declaration order,
// pairing a slot of the fetch with the slot of the same name in the state.
TEST(WorldQueryImplTest, WritesFetchCloneAndEveryMemberInOrder) {
  const Query q("pub struct Q<'a, T: C> where T: D { a: &'a A, b: T }");
  // The raw literal ends at the first closing parenthesis directly followed by a double quote, so
  // the expected Rust text must not contain that pair. Line breaks and indentation are there for
  // the reader, as the comparison is about tokens.
  EXPECT_TRUE(same_as(q.world_query_impl(), R"(
    #[doc(hidden)]
    #[doc = ::core::concat!("Automatically generated internal [`WorldQuery`](",
      ::core::stringify!(zorv_ecs), "::query::WorldQuery) fetch type for [`",
      ::core::stringify!(Q), "`], used to define the world data accessed by this query.")]
    pub struct QFetch<'__w, 'a, T: C> where T: D {
      fielda: <&'a A as zorv_ecs::query::WorldQuery>::Fetch<'__w>,
      fieldb: <T as zorv_ecs::query::WorldQuery>::Fetch<'__w>,
      _marker: &'__w (),
    }
    impl<'__w, 'a, T: C> ::core::clone::Clone for QFetch<'__w, 'a, T> where T: D {
      fn clone(&self) -> Self {
        Self { fielda: self.fielda.clone(), fieldb: self.fieldb.clone(), _marker: &(), }
      }
    }
    unsafe impl<'a, T: C> zorv_ecs::query::WorldQuery for Q<'a, T> where T: D {
      type Fetch<'__w> = QFetch<'__w, 'a, T>;
      type State = QState<'a, T>;
      fn shrink_fetch<'__wlong: '__wshort, '__wshort>(
        fetch: <Q<'a, T> as zorv_ecs::query::WorldQuery>::Fetch<'__wlong>
      ) -> <Q<'a, T> as zorv_ecs::query::WorldQuery>::Fetch<'__wshort> {
        QFetch {
          fielda: <&'a A>::shrink_fetch(fetch.fielda),
          fieldb: <T>::shrink_fetch(fetch.fieldb),
          _marker: &(),
        }
      }
      unsafe fn init_fetch<'__w, '__s>(
        _world: zorv_ecs::world::unsafe_world_cell::UnsafeWorldCell<'__w>,
        state: &'__s Self::State,
        _last_run: zorv_ecs::change_detection::Tick,
        _this_run: zorv_ecs::change_detection::Tick,
      ) -> <Self as zorv_ecs::query::WorldQuery>::Fetch<'__w> {
        QFetch {
          fielda: <&'a A>::init_fetch(_world, &state.fielda, _last_run, _this_run,),
          fieldb: <T>::init_fetch(_world, &state.fieldb, _last_run, _this_run,),
          _marker: &(),
        }
      }
      const IS_DENSE: bool = true && <&'a A>::IS_DENSE && <T>::IS_DENSE;
      #[doc = r" SAFETY: we call `set_archetype` for each member that implements `Fetch`"]
      #[inline]
      unsafe fn set_archetype<'__w, '__s>(
        _fetch: &mut <Self as zorv_ecs::query::WorldQuery>::Fetch<'__w>,
        _state: &'__s Self::State,
        _archetype: &'__w zorv_ecs::archetype::Archetype,
        _table: &'__w zorv_ecs::storage::Table
      ) {
        <&'a A>::set_archetype(&mut _fetch.fielda, &_state.fielda, _archetype, _table);
        <T>::set_archetype(&mut _fetch.fieldb, &_state.fieldb, _archetype, _table);
      }
      #[doc = r" SAFETY: we call `set_table` for each member that implements `Fetch`"]
      #[inline]
      unsafe fn set_table<'__w, '__s>(
        _fetch: &mut <Self as zorv_ecs::query::WorldQuery>::Fetch<'__w>,
        _state: &'__s Self::State,
        _table: &'__w zorv_ecs::storage::Table
      ) {
        <&'a A>::set_table(&mut _fetch.fielda, &_state.fielda, _table);
        <T>::set_table(&mut _fetch.fieldb, &_state.fieldb, _table);
      }
      fn update_component_access(state: &Self::State, _access: &mut zorv_ecs::query::FilteredAccess) {
        <&'a A>::update_component_access(&state.fielda, _access);
        <T>::update_component_access(&state.fieldb, _access);
      }
      fn init_nested_access(
        state: &Self::State,
        _system_name: ::core::option::Option<&str>,
        _component_access_set: &mut zorv_ecs::query::FilteredAccessSet,
        _world: zorv_ecs::world::unsafe_world_cell::UnsafeWorldCell,
      ) {
        <&'a A>::init_nested_access(&state.fielda, _system_name, _component_access_set, _world);
        <T>::init_nested_access(&state.fieldb, _system_name, _component_access_set, _world);
      }
      fn init_state(world: &mut zorv_ecs::world::World) -> QState<'a, T> {
        QState { fielda: <&'a A>::init_state(world), fieldb: <T>::init_state(world), }
      }
      fn get_state(components: &zorv_ecs::component::Components)
          -> ::core::option::Option<QState<'a, T>> {
        ::core::option::Option::Some(QState {
          fielda: <&'a A>::get_state(components)?,
          fieldb: <T>::get_state(components)?,
        })
      }
      fn matches_component_set(
        state: &Self::State,
        _set_contains_id: &impl ::core::ops::Fn(zorv_ecs::component::ComponentId) -> bool
      ) -> bool {
        true && <&'a A>::matches_component_set(&state.fielda, _set_contains_id)
             && <T>::matches_component_set(&state.fieldb, _set_contains_id)
      }
      fn update_archetypes(_state: &mut Self::State,
                           _world: zorv_ecs::world::unsafe_world_cell::UnsafeWorldCell) {
        <&'a A>::update_archetypes(&mut _state.fielda, _world);
        <T>::update_archetypes(&mut _state.fieldb, _world);
      }
    }
  )"));
}

// With no fields to visit, what remains is the fixed frame of each member. The unit, braced and
// tuple spellings must give the same result, so an empty tuple struct also gets a braced fetch.
TEST(WorldQueryImplTest, StructWithoutFieldsFoldsToTrueAndEmptyBodies) {
  for (const char* source : {"struct Q;", "struct Q {}", "struct Q();"}) {
    const TokenStream out = Query(source).world_query_impl();
    // The marker field uses '__w even when no other field does. Rust rejects a struct with an
    // unused lifetime parameter, so the fetch type would not compile without it.
    EXPECT_TRUE(contains(out, "struct QFetch<'__w> { _marker: &'__w (), }")) << source;
    EXPECT_TRUE(contains(out, "Self { _marker: &(), }")) << source;
    // The conjunction starts from a literal `true` and each field appends `&& ...`, so zero fields
    // leave a valid expression. matches_component_set, checked next, is built the same way.
    EXPECT_TRUE(contains(out, "const IS_DENSE: bool = true;")) << source;
    EXPECT_TRUE(contains(out, "-> bool { true }")) << source;
    EXPECT_TRUE(contains(out, "-> QState { QState {} }")) << source;
    // With fields, each get_state call ends in `?`, so one missing state makes the whole result
    // None. Without fields nothing can return early and the result is Some of an empty state.
    EXPECT_TRUE(contains(out, "{ ::core::option::Option::Some(QState {}) }")) << source;
    EXPECT_TRUE(
        contains(out, "(state: &Self::State, _access: &mut zorv_ecs::query::FilteredAccess) {}"))
        << source;
  }
}

// A position is no valid field name in a braced struct that also holds _marker, so position 0
// becomes field0 and position 1 becomes field1.
TEST(WorldQueryImplTest, TupleFieldsGetNumberedSlotsInABracedFetch) {
  const TokenStream out = Query("struct Q(A, B);").world_query_impl();
  EXPECT_TRUE(contains(out,
                       "struct QFetch<'__w> {"
                       " field0: <A as zorv_ecs::query::WorldQuery>::Fetch<'__w>,"
                       " field1: <B as zorv_ecs::query::WorldQuery>::Fetch<'__w>,"
                       " _marker: &'__w (), }"));
  // The second field is followed into a method body to show that the fetch and the state are both
  // addressed by the numbered slot, not by the tuple position.
  EXPECT_TRUE(contains(out, "<B>::set_table(&mut _fetch.field1, &_state.field1, _table);"));
}

// A slot is the prefix `field` joined to the member's name without its raw marker, so r#type gives
// fieldtype. The size assertions come first because the checks after them index the lists.
TEST(WorldQueryFieldsTest, SlotsAndMembersKeepTheirSourceSpans) {
  const Query named("struct Q {\n  r#type: A,\n  speed: B,\n}");
  ASSERT_EQ(named.lists.slots.size(), 2u);
  EXPECT_EQ(named.lists.slots[0].to_string(), "fieldtype");
  EXPECT_EQ(named.lists.slots[1].to_string(), "fieldspeed");
  EXPECT_EQ(named.lists.slots[1].span().line, 3u);
  EXPECT_EQ(named.lists.slots[1].span().column, 3u);
  // The member keeps its raw prefix, unlike the slot, because it has to name the real field and
  // `type` alone is a keyword.
  EXPECT_EQ(named.lists.members[0].text(), "r#type");

  const Query tuple("struct Q(A, pub B);");
  ASSERT_EQ(tuple.lists.members.size(), 2u);
  EXPECT_EQ(tuple.lists.slots[1].to_string(), "field1");
  // In `struct Q(A, pub B);` the type B starts at column 17, after the `pub ` at column 13, so the
  // visibility is not what gives the span.
  EXPECT_EQ(tuple.lists.members[1].span.column, 17u) << "a position carries its type's span";
  EXPECT_EQ(tuple.lists.slots[1].span().column, 17u);
}

// The source puts 'a after T on purpose. The result lists the added lifetimes, then the struct's
// own lifetimes, then types and consts in their order. The type form keeps names alone, so `const
// N: usize` becomes `N`.
TEST(WorldQueryGenericsTest, InsertsTheQueryLifetimesFirst) {
  const auto input =
      zorv_syntax::parse_derive_input(lex_ok("struct Q<T: C, 'a, const N: usize> where T: D;"))
          .value();
  // Lifetime names are given without the apostrophe, which appears in the output.
  const auto ws = zorv_ecs_macros::world_query::split_with_lifetimes(
      input.generics, {Lifetime::make("__w"), Lifetime::make("__s")});
  EXPECT_TRUE(same_as(ws.impl_generics, "<'__w, '__s, 'a, T: C, const N: usize>"));
  EXPECT_TRUE(same_as(ws.type_generics, "<'__w, '__s, 'a, T, N>"));
  EXPECT_TRUE(same_as(ws.where_clause, "where T: D"));
  // The parsed input is a temporary that is gone after this statement, so the returned parts must
  // hold their own tokens. A struct without generics still gets the angle brackets for the added
  // lifetime.
  const auto plain = zorv_ecs_macros::world_query::split_with_lifetimes(
      zorv_syntax::parse_derive_input(lex_ok("struct Q;")).value().generics,
      {Lifetime::make("__w")});
  EXPECT_TRUE(same_as(plain.impl_generics, "<'__w>"));
  EXPECT_TRUE(plain.where_clause.empty());
}

}  // namespace
