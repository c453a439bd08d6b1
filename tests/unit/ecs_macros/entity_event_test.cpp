/*
 * Checks the derive for events that target an entity. The successful cases compare the whole
 * output, put together from helpers that write one expected implementation each. Further tests
 * check which field is chosen as the target, and which error is reported, and where, when a source
 * breaks several rules at once. Most tests set up a manifest first, because the generated paths
 * depend on it; a parse failure is shown to need none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_ecs_macros/src/event.h"
#include "zorv_ecs_macros/src/lib.h"

namespace {

using derive_test::lex_ok;
using derive_test::same_as;

const std::string kWhere = "where Self: ::core::marker::Send + ::core::marker::Sync + 'static";

// The type name is fixed, so a source compared with this text must declare a non-generic `Attack`.
std::string event_impl(const std::string& trigger) {
  return "impl zorv_ecs::event::Event for Attack " + kWhere + " { type Trigger<'a> = " + trigger +
         "; }";
}

// `member` is a field name or a tuple index, since `self.entity` and `self.0` are written the same
// way.
std::string entity_event_impl(const std::string& member) {
  return "impl zorv_ecs::event::EntityEvent for Attack " + kWhere +
         " { fn event_target(&self) -> zorv_ecs::entity::Entity { "
         "zorv_ecs::entity::ContainsEntity::entity(&self." +
         member + ") } }";
}

// Expected when the event propagates; the cases with a plain or a custom trigger do not have this
// implementation.
std::string set_target_impl(const std::string& member) {
  return "impl zorv_ecs::event::SetEntityEventTarget for Attack " + kWhere +
         " { fn set_event_target(&mut self, entity: zorv_ecs::entity::Entity) { self." + member +
         " = ::core::convert::Into::into(entity); } }";
}

// The traversal type used when propagation is on and the attribute names no other.
const std::string kChildOf = "&'static zorv_ecs::hierarchy::ChildOf";

struct OutputCase {
  std::string source;
  std::string expected;
};

TEST(DeriveEntityEvent, TriggersAndPropagation) {
  derive_test::use_zorv_ecs_manifest();
  // Both propagation keys select the propagating trigger and differ in its first argument: false
  // for `propagate`, true for `auto_propagate`. Keys may share an attribute or be spread over
  // several, and an empty attribute or a trailing comma is accepted. The last case shows that
  // `#[event(...)]` is not read by this derive.
  const std::vector<OutputCase> cases = {
      {"struct Attack { entity: Entity }",
       event_impl("zorv_ecs::event::EntityTrigger") + entity_event_impl("entity")},
      {"#[entity_event(propagate)] struct Attack(Entity);",
       event_impl("zorv_ecs::event::PropagateEntityTrigger<false, Self, " + kChildOf + ">") +
           entity_event_impl("0") + set_target_impl("0")},
      {"#[entity_event(auto_propagate)] struct Attack(Entity);",
       event_impl("zorv_ecs::event::PropagateEntityTrigger<true, Self, " + kChildOf + ">") +
           entity_event_impl("0") + set_target_impl("0")},
      {"#[entity_event(auto_propagate, propagate = &'static MyTraversal)] struct Attack(Entity);",
       event_impl("zorv_ecs::event::PropagateEntityTrigger<true, Self, &'static MyTraversal>") +
           entity_event_impl("0") + set_target_impl("0")},
      {"#[entity_event(propagate = Up<Self>,)] #[entity_event()] struct Attack { entity: E }",
       event_impl("zorv_ecs::event::PropagateEntityTrigger<false, Self, Up<Self> >") +
           entity_event_impl("entity") + set_target_impl("entity")},
      {"#[entity_event(trigger = MyTrigger<Self>)] #[event(trigger = Ignored)] struct Attack(E);",
       event_impl("MyTrigger<Self>") + entity_event_impl("0")},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(same_as(zorv_ecs_macros::derive_entity_event(lex_ok(c.source)), c.expected))
        << c.source;
  }
}

// `Hit` already has a lifetime `'a`, and Rust does not allow an inner lifetime to shadow it, so
// the trigger's parameter becomes `'aX`. The type's own bound and the added `Self` bound share one
// where clause, as an item can have just one.
TEST(DeriveEntityEvent, GenericsKeepTheirWhereClauseBeforeSendSync) {
  derive_test::use_zorv_ecs_manifest();
  EXPECT_TRUE(same_as(
      zorv_ecs_macros::derive_entity_event(
          lex_ok("struct Hit<'a, T: Clone> where T: Default { entity: Entity, t: &'a T }")),
      "impl<'a, T: Clone> zorv_ecs::event::Event for Hit<'a, T> where T: Default, Self: "
      "::core::marker::Send + ::core::marker::Sync + 'static { type Trigger<'aX> = "
      "zorv_ecs::event::EntityTrigger; } impl<'a, T: Clone> zorv_ecs::event::EntityEvent for "
      "Hit<'a, T> where T: Default, Self: ::core::marker::Send + ::core::marker::Sync + 'static { "
      "fn event_target(&self) -> zorv_ecs::entity::Entity { "
      "zorv_ecs::entity::ContainsEntity::entity(&self.entity) } }"));
}

TEST(GetEventTargetField, ChoosesTheFirstQualifyingField) {
  // The first two cases hold the same fields in both orders: a marked field and one named `entity`
  // rank equally, and the earlier one wins. The raw spelling `r#entity` counts as that name and is
  // kept in the result. A lone tuple field needs no marker, but with three fields the first marked
  // one is taken, at index 1.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"struct A { #[event_target] a: Entity, entity: Entity }", "a"},
      {"struct A { entity: Entity, #[event_target] a: Entity }", "entity"},
      {"struct A { x: u8, r#entity: Entity }", "r#entity"},
      {"struct A { x: u8, #[event_target(ignored)] b: Entity }", "b"},
      {"struct A(Entity);", "0"},
      {"struct A(#[event_target] Entity);", "0"},
      {"struct A(u8, #[event_target] Entity, #[event_target] Entity);", "1"},
  };
  for (const auto& [source, member] : cases) {
    auto target = zorv_ecs_macros::event::get_event_target_field(derive_test::derive_input(source));
    ASSERT_TRUE(target.ok()) << source;
    EXPECT_EQ(target->text(), member) << source;
  }
}

TEST(GetEventTargetField, NamedMemberKeepsItsSpan) {
  auto target = zorv_ecs_macros::event::get_event_target_field(
      derive_test::derive_input("struct A { x: u8, entity: Entity }"));
  ASSERT_TRUE(target.ok());
  // Columns count from 1, and `entity` starts at the 19th character of the source.
  EXPECT_EQ(target->span.column, 19u);
}

struct ErrorCase {
  std::string source;
  std::string message;
  std::string at;  // the text the error starts at; empty: the call site
  // Counts from 1. A duplicate is reported at its second appearance, so those cases pass 2.
  int occurrence = 1;
};

TEST(DeriveEntityEvent, ErrorsInTheirOrderAndPlace) {
  derive_test::use_zorv_ecs_manifest();
  const std::string conflict =
      "Cannot define both #[entity_event(trigger)] and #[entity_event(propagate)]";
  const std::string not_struct = "EntityEvent can only be derived for structs.";
  const std::string named =
      "EntityEvent derive expected a field name 'entity' or a field annotated with "
      "#[event_target].";
  const std::string unnamed =
      "EntityEvent derive expected unnamed structs with one field or with a field annotated "
      "with #[event_target].";
  // The order of the checks shows in sources with two faults: an unknown key wins over the wrong
  // shape, and so does the conflict between `trigger` and propagation. Next comes the test for a
  // struct, then the search for a target field. Conflict and shape errors point at the start of
  // the item, attributes and `pub` included; a missing target points at the opening bracket of the
  // fields.
  const std::vector<ErrorCase> cases = {
      {"#[entity_event(propagate, propagate)] struct A(E);", "duplicate attribute: propagate",
       "propagate", 2},
      {"#[entity_event(trigger = T)] #[entity_event(trigger = U)] struct A(E);",
       "duplicate attribute: trigger", "trigger", 2},
      {"#[entity_event(Propagate)] struct A(E);", "unsupported attribute: Propagate", "Propagate"},
      {"#[entity_event(a::b)] struct A(E);", "expected identifier", "a::b"},
      {"#[entity_event(auto_propagate = true)] struct A(E);", "expected `,`", "="},
      {"#[entity_event(propagate T)] struct A(E);", "expected `,`", "T"},
      {"#[entity_event(trigger)] struct A(E);", "unexpected end of input, expected `=`", ")"},
      {"#[entity_event] struct A(E);",
       "expected attribute arguments in parentheses: #[entity_event(...)]", "entity_event"},
      {"#[entity_event(propagate)] #[entity_event(trigger = T)] struct A(E);", conflict, "#"},
      {"#[entity_event(trigger = T, auto_propagate)] struct A;", conflict, "#"},
      {"#[entity_event(trigger = T, auto_propagate)] enum A { B }", conflict, "#"},
      {"#[entity_event(Bad)] enum A { B }", "unsupported attribute: Bad", "Bad"},
      {"#[doc = \"x\"] enum A { B(Entity) }", not_struct, "#"},
      {"pub union A { entity: Entity }", not_struct, "pub"},
      {"struct A { a: Entity }", named, "{"},
      {"struct A {}", named, "{"},
      {"struct A(Entity, Entity);", unnamed, "("},
      {"struct A();", unnamed, "("},
      {"struct A;",
       "EntityEvent derive does not work on unit structs. Your type must have a field to store "
       "the `Entity` target, such as `Attack(Entity)` or `Attack { entity: Entity }`.",
       ""},
  };
  for (const auto& c : cases) {
    const auto error =
        derive_test::first_compile_error(zorv_ecs_macros::derive_entity_event(lex_ok(c.source)));
    EXPECT_EQ(error.message, c.message) << c.source;
    if (c.at.empty()) {
      EXPECT_EQ(error.line, 0u) << c.source;
    } else {
      EXPECT_EQ(error.line, 1u) << c.source;
      EXPECT_EQ(error.column, derive_test::column_of(c.source, c.at, c.occurrence)) << c.source;
    }
  }
}

TEST(DeriveEntityEvent, ParseFailureNeedsNoManifest) {
  derive_test::use_no_manifest();
  const auto error = derive_test::first_compile_error(
      zorv_ecs_macros::derive_entity_event(lex_ok("struct A { entity: }")));
  // The wording is left open; what counts is that a field without a type gives a compile error and
  // not an exception about the manifest.
  EXPECT_FALSE(error.message.empty());
}

}  // namespace
