// Items as `macro_rules!` hands them over, every fragment in an invisible
// group (`$(...)` below): each derive reads them as the item written out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_ecs_macros/src/lib.h"

namespace {

using derive_test::first_compile_error;
using derive_test::lex_expanded;
using derive_test::without_invisible_groups;
using zorv_syntax::TokenStream;

using Derive = TokenStream (*)(const TokenStream&);

// One derive run on one item. The derive name only labels failures; run is the entry point called
// twice, once with the invisible groups kept and once with them removed. The source uses the
// `$(...)` notation that lex_expanded reads, so it isn't plain Rust and must not go through an
// ordinary lexer call.
struct Case {
  const char* derive;
  Derive run;
  const char* source;
};

// Fragments in every position the derives read: item and field visibility,
// forwarded attributes and docs, helper-attribute values, generics.
const std::vector<Case> kCases = {
    {"Bundle", zorv_ecs_macros::derive_bundle,
     "$(#[doc = \"d\"]) $(pub) struct B<$('a)> { $(pub(crate)) a: $(A), #[$(bundle(ignore))] "
     "$() b: $(&'a u8) }"},
    {"MapEntities", zorv_ecs_macros::derive_map_entities,
     "$(pub) enum M { $(A) { #[$(entities)] $() e: $(Entity) }, B($($crate::E)) }"},
    {"SystemParam", zorv_ecs_macros::derive_system_param,
     "$(pub) struct P<$('w), $('s)> { #[system_param(validation_message = $(\"m\"))] $(pub) "
     "c: $(&'w Components), l: Local<$('s), u8> }"},
    {"QueryData", zorv_ecs_macros::derive_query_data,
     "#[$(query_data(mutable))] #[query_data(derive($(Debug)))] $(pub) struct Q<$('a)> { "
     "$(pub) p: $(&'a mut Pos), e: $crate::Entity }"},
    {"QueryFilter", zorv_ecs_macros::derive_query_filter,
     "$(pub(crate)) struct F<T: $(Component) + Send> { $() w: $(With<T>) }"},
    {"ScheduleLabel", zorv_ecs_macros::derive_schedule_label,
     "$(#[doc = \" d\"]) $() struct L<T: $($crate::Tr)>($(T));"},
    {"SystemSet", zorv_ecs_macros::derive_system_set, "$(pub) enum S { $(A), B($(u8)) }"},
    {"Event", zorv_ecs_macros::derive_event,
     "#[event(trigger = $(MyTrigger<Self>))] $(pub) struct E<$('a)> { $(pub) name: $(&'a str) }"},
    {"EntityEvent", zorv_ecs_macros::derive_entity_event,
     "#[entity_event(propagate = $(&'static Up), auto_propagate)] $(pub) struct E { "
     "#[$(event_target)] $(pub) t: $(Entity) }"},
    {"Message", zorv_ecs_macros::derive_message,
     "$(pub) struct M<$(T): $(Clone) + Send, const N: $(usize)> where $(T): $(Default) { t: "
     "[$(T); N] }"},
    {"Resource", zorv_ecs_macros::derive_resource,
     "#[$(require($(A)))] #[require($($crate::B) = $(B::new()))] #[component(on_add = $(hook))] "
     "$(pub) struct R { $(pub) x: $(u8) }"},
    {"SettingsGroup", zorv_ecs_macros::derive_settings_group,
     "#[settings_group(group = $($(\"g\")), file = $(\"f\"))] $(pub) struct G { $(pub) x: "
     "$(u8) }"},
    {"Component", zorv_ecs_macros::derive_component,
     "#[$(component(immutable))] #[component(storage = $($(\"SparseSet\")), on_add = "
     "$($crate::hooks::add), on_insert = $(make_hook(1)))] #[require($(A), $(B)(1), C = "
     "$(C::default()))] $(pub) struct C<T: $(Send) + Sync + 'static> { $(pub) t: $(T) }"},
    {"FromWorld", zorv_ecs_macros::derive_from_world,
     "$(pub) enum W { A(u8), #[$(from_world)] $(B) { $(pub) c: $(Counter) } }"},
    {"FromTemplate", zorv_ecs_macros::derive_from_template,
     "$(pub) struct T { #[template($(PositiveTemplate))] $(pub) h: $(i32), "
     "#[template($(built_in))] "
     "o: $(Entity) }"},
};

TEST(MacroBuiltItems, EveryDeriveReadsFragmentsAsWrittenOut) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.derive);
    // The same manifest serves every case, so it lists both zorv_ecs and zorv-settings as
    // dependencies.
    derive_test::use_manifest("[dependencies]\nzorv_ecs = \"*\"\nzorv-settings = \"*\"\n");
    const TokenStream fragments = lex_expanded(c.source);
    // The reference input is made from the same tokens by dropping the groups, so `$(pub) struct`
    // turns into `pub struct` and the two inputs can't drift apart when a case is edited.
    const TokenStream written_out = without_invisible_groups(fragments);
    const TokenStream expected = c.run(written_out);
    // Without this check a case that fails the same way for both inputs would compare equal and
    // pass. Being fatal, it also ends the loop, so the cases after a broken one don't run.
    ASSERT_EQ(first_compile_error(expected).message, "") << expected.to_string();
    // A derive may copy a fragment into its output with its group still around it. Removing the
    // groups from the result first leaves only real differences in the tokens.
    EXPECT_EQ(without_invisible_groups(c.run(fragments)).to_string(), expected.to_string());
  }
}

// An error inside a fragment points at the fragment's own tokens.
TEST(MacroBuiltItems, ErrorsPointIntoTheFragment) {
  // The field `at` holds the text whose position in source the error must have, so no column is
  // counted by hand.
  struct ErrorCase {
    Derive run;
    const char* source;
    const char* message;
    const char* at;
  };
  // The unknown storage name is reported at its key `storage`, which stands outside the fragment.
  // The other five cases point at a token inside one, even through two nested groups as with
  // `$($("Table"x))`.
  const std::vector<ErrorCase> cases = {
      {zorv_ecs_macros::derive_component, "#[component(storage = $(\"Tabel\"))] struct A;",
       "Invalid storage type `Tabel`, expected 'Table' or 'SparseSet'.", "storage"},
      {zorv_ecs_macros::derive_component, "#[component(storage = $($(\"Table\"x)))] struct A;",
       "unexpected suffix `x` on string literal", "\"Table\""},
      {zorv_ecs_macros::derive_settings_group, "#[settings_group(group = $(1))] struct A;",
       "expected string literal", "1"},
      {zorv_ecs_macros::derive_component, "#[component(on_add = $(1 + 2))] struct A;",
       "Not supported in this position, please use one of the following:\n- path to "
       "function\n- call to function yielding closure",
       "1"},
      {zorv_ecs_macros::derive_query_data, "#[query_data(derive($(3)))] struct Q;",
       "unexpected literal in nested attribute, expected ident", "3"},
      {zorv_ecs_macros::derive_message, "$(pub) $(fn) A;",
       "expected one of: `struct`, `enum`, `union`", "fn"},
  };
  derive_test::use_manifest("[dependencies]\nzorv_ecs = \"*\"\nzorv-settings = \"*\"\n");
  for (const ErrorCase& c : cases) {
    // Traced by source, since three of the cases run the same derive.
    SCOPED_TRACE(c.source);
    const auto error = first_compile_error(c.run(lex_expanded(c.source)));
    EXPECT_EQ(error.message, c.message);
    // Every source is a single line, which leaves the column as the only part of the position that
    // varies.
    EXPECT_EQ(error.line, 1u);
    // The column is looked up in the source as written, with its `$(` markers, because that is the
    // text given to lex_expanded.
    EXPECT_EQ(error.column, derive_test::column_of(c.source, c.at));
  }
}

}  // namespace
