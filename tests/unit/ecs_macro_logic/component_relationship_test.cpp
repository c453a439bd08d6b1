/*
 * Follows the relationship attributes from their grammar, through the choice of the field that
 * holds the entity or collection, to the generated implementations. `record_of` parses the
 * attributes and its record goes to the derive functions together with the same input. Those
 * return a result around an optional: an error, success with nothing to generate, or the tokens.
 * The error suites find the expected column by searching the source for a piece of text, so cases
 * needn't count columns by hand.
 */
#include "zorv_ecs_macro_logic/src/component_relationship.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_ecs_macro_logic/src/component.h"
#include "zorv_ecs_macro_logic/src/component_relationship_derive.h"

namespace {

using derive_test::column_of;
using derive_test::derive_input;
using derive_test::engine;
using derive_test::error_at;
using derive_test::same_as;
using zorv_ecs_macro_logic::component::derive_relationship;
using zorv_ecs_macro_logic::component::derive_relationship_target;
using zorv_ecs_macro_logic::component::DeriveComponent;
using zorv_ecs_macro_logic::component::relationship_field;

// Parses attributes that a test expects to be valid. GoogleTest's `ASSERT_` macros return without
// a value and can't be used in a function with this return type, so a failure is recorded and an
// empty record returned. The test then continues and may report follow-on failures.
DeriveComponent record_of(const zorv_syntax::DeriveInput& input) {
  auto record = DeriveComponent::parse(input, false);
  if (!record) {
    ADD_FAILURE() << record.error().messages()[0].text;
    return DeriveComponent{};
  }
  return std::move(record).value();
}

// Besides free order and a trailing comma, this shows that a repeated `linked_spawn` is accepted,
// and that the value may be a full type with arguments such as `Vec<A>`.
TEST(RelationshipGrammar, ItemsInAnyOrderWithTrailingComma) {
  const auto relationship =
      record_of(derive_input("#[relationship(allow_self_referential, relationship_target = "
                             "PeopleILike,)] struct LikedBy(Entity);"))
          .relationship;
  ASSERT_TRUE(relationship);
  EXPECT_TRUE(relationship->allow_self_referential);
  EXPECT_TRUE(same_as(to_token_stream(relationship->relationship_target), "PeopleILike"));

  const auto target = record_of(derive_input("#[relationship_target(relationship = Vec<A>, "
                                             "linked_spawn, linked_spawn)] struct C(Vec<E>);"))
                          .relationship_target;
  ASSERT_TRUE(target);
  EXPECT_TRUE(target->linked_spawn);
  EXPECT_TRUE(same_as(to_token_stream(target->relationship), "Vec<A>"));
}

// A source whose attribute must be refused, with the expected message and the text at which the
// error must be placed.
struct GrammarError {
  std::string source;
  std::string message;
  std::string needle;
  // Which match of `needle` to use, counted from one, for text that also appears earlier in the
  // source.
  int occurrence = 1;
};

class RelationshipGrammarErrors : public ::testing::TestWithParam<GrammarError> {};

TEST_P(RelationshipGrammarErrors, AtTheOffendingToken) {
  const GrammarError& c = GetParam();
  auto record = DeriveComponent::parse(derive_input(c.source), false);
  ASSERT_FALSE(record) << c.source;
  EXPECT_TRUE(error_at(record.error(), c.message, column_of(c.source, c.needle, c.occurrence)))
      << c.source;
}

// A missing item is reported at the closing parenthesis, hence the needle `)]`. An unknown key is
// reported at the key itself, and the raw form `r#relationship_target` counts as unknown. The case
// with occurrence 2 has to skip the attribute's own name, which is spelled like the wrong key
// inside it. An attribute without parentheses is reported at its name and not at the `#`.
INSTANTIATE_TEST_SUITE_P(
    Cases, RelationshipGrammarErrors,
    ::testing::Values(
        GrammarError{"#[relationship(allow_self_referential)] struct S;",
                     "Missing `relationship_target = X` attribute", ")]"},
        GrammarError{"#[relationship()] struct S;", "Missing `relationship_target = X` attribute",
                     ")]"},
        GrammarError{"#[relationship_target(linked_spawn)] struct S;",
                     "Missing `relationship = X` attribute", ")]"},
        GrammarError{"#[relationship(target = X)] struct S;",
                     "expected `allow_self_referential` or `relationship_target`", "target"},
        GrammarError{"#[relationship(r#relationship_target = X)] struct S;",
                     "expected `allow_self_referential` or `relationship_target`", "r#"},
        GrammarError{"#[relationship_target(relationship_target = X)] struct S;",
                     "expected `linked_spawn` or `relationship`", "relationship_target", 2},
        GrammarError{"#[relationship(relationship_target X)] struct S;", "expected `=`", "X"},
        GrammarError{"#[relationship(relationship_target = X allow_self_referential)] struct S;",
                     "expected `,`", "allow_self_referential"},
        GrammarError{"#[relationship] struct S;",
                     "expected attribute arguments in parentheses: #[relationship(...)]",
                     "relationship"}));

struct FieldCase {
  std::string source;
  std::string chosen;  // the chosen field's type; empty: the error below
  std::string message;
};

class RelationshipField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(RelationshipField, ChoosesOrExplains) {
  const FieldCase& c = GetParam();
  const auto input = derive_input(c.source);
  // The source has to be a struct, since the pointer is dereferenced without a check.
  const auto& data = *input.data.as_struct();
  // The name passed here opens the error messages, and the span of the `struct` keyword is where
  // they are placed. That is why the failing cases below all look for `struct`.
  auto field = relationship_field(data.fields, "Relationship", data.struct_token.span());
  if (c.chosen.empty()) {
    ASSERT_FALSE(field) << c.source;
    EXPECT_TRUE(error_at(field.error(), c.message, column_of(c.source, "struct"))) << c.source;
  } else {
    ASSERT_TRUE(field) << c.source;
    EXPECT_TRUE(same_as(to_token_stream(field.value()->type), c.chosen)) << c.source;
  }
}

// The expected text depends on the shape of the struct: this one is for named fields, also when
// there are none, and the next for tuple structs. Unit structs have a message of their own.
const std::string kNamed =
    "Relationship derive expected named structs with a single field or with a field annotated "
    "with #[relationship].";
const std::string kUnnamed =
    "Relationship derive expected unnamed structs with one field or with a field annotated with "
    "#[relationship].";

// A single field is chosen even without the attribute. Among several, the first one marked wins,
// so `b: u16` is taken over `c: u32`. The mark may carry arguments, as in `#[relationship(x)]`,
// but a longer path such as `#[a::relationship]` doesn't count, which leaves two unmarked fields
// and an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, RelationshipField,
    ::testing::Values(
        FieldCase{"struct C { #[other] parent: Entity }", "Entity", ""},
        FieldCase{"struct C { a: u8, #[relationship] b: u16, #[relationship] c: u32 }", "u16", ""},
        FieldCase{"struct C(u8, #[relationship(x)] u16);", "u16", ""},
        FieldCase{"struct C { a: u8, #[a::relationship] b: u16 }", "", kNamed},
        FieldCase{"struct C {}", "", kNamed}, FieldCase{"struct C(u8, u16);", "", kUnnamed},
        FieldCase{"struct C();", "", kUnnamed},
        FieldCase{"struct C;", "",
                  "Relationship derive expected named or unnamed struct, found unit struct."}));

// The generics and `where` clause carry over unchanged; no `Send` and `Sync` predicate is added as
// in the `Component` implementation. `internal` is filled from `Default` when the value is built
// from an entity.
TEST(DeriveRelationship, NamedStructWithOtherFields) {
  const auto input = derive_input(
      "#[relationship(relationship_target = Children)] "
      "struct ChildOf<T> where T: Clone { #[relationship] parent: Entity, internal: T }");
  auto out = derive_relationship(record_of(input), input, engine());
  ASSERT_TRUE(out);
  // The first assertion covers the result and this one the optional inside it; `**out` below
  // unwraps both.
  ASSERT_TRUE(out.value());
  EXPECT_TRUE(
      same_as(**out,
              "impl<T> zorv_ecs::relationship::Relationship for ChildOf<T> where T: Clone { "
              "type RelationshipTarget = Children; const ALLOW_SELF_REFERENTIAL: bool = false; "
              "#[inline(always)] fn get(&self) -> zorv_ecs::entity::Entity { self.parent } "
              "#[inline] fn from(entity: zorv_ecs::entity::Entity) -> Self { "
              "Self { internal: ::core::default::Default::default(), parent: entity } } "
              "#[inline] fn set_risky(&mut self, entity: zorv_ecs::entity::Entity) "
              "{ self.parent = entity; } }"));
}

// The relationship is the second field, so the accessors use `self.1`. `allow_self_referential`
// needs no value: its presence turns the constant to `true`.
TEST(DeriveRelationship, TupleStructUsesPositions) {
  const auto input = derive_input(
      "#[relationship(relationship_target = LikedBy, allow_self_referential)] "
      "struct Likes(bool, #[relationship] Entity);");
  auto out = derive_relationship(record_of(input), input, engine());
  ASSERT_TRUE(out && out.value());
  EXPECT_TRUE(
      same_as(**out,
              "impl zorv_ecs::relationship::Relationship for Likes { "
              "type RelationshipTarget = LikedBy; const ALLOW_SELF_REFERENTIAL: bool = true; "
              "#[inline(always)] fn get(&self) -> zorv_ecs::entity::Entity { self.1 } "
              "#[inline] fn from(entity: zorv_ecs::entity::Entity) -> Self { "
              "Self { 0: ::core::default::Default::default(), 1: entity } } "
              "#[inline] fn set_risky(&mut self, entity: zorv_ecs::entity::Entity) { self.1 = "
              "entity; } }"));
}

// The collection type is copied from the field, and both accessors borrow that field by its
// position. `linked_spawn` sets the constant to `true`.
TEST(DeriveRelationshipTarget, TupleCollection) {
  const auto input = derive_input(
      "#[relationship_target(relationship = ChildOf, linked_spawn)] struct Children(Vec<Entity>);");
  auto out = derive_relationship_target(record_of(input), input, engine());
  ASSERT_TRUE(out && out.value());
  EXPECT_TRUE(same_as(
      **out,
      "impl zorv_ecs::relationship::RelationshipTarget for Children { "
      "const LINKED_SPAWN: bool = true; type Relationship = ChildOf; "
      "type Collection = Vec<Entity>; "
      "#[inline] fn collection(&self) -> &Self::Collection { &self.0 } "
      "#[inline] fn collection_mut_risky(&mut self) -> &mut Self::Collection { &mut self.0 } "
      "#[inline] fn from_collection_risky(collection: Self::Collection) -> Self { "
      "Self { 0: collection } } }"));
}

// `pub(self)` grants no more access than leaving the visibility out, so it passes the privacy
// check that refuses the other `pub` forms. Success is all that matters here, and the tokens
// aren't compared.
TEST(DeriveRelationshipTarget, PubSelfCollectionIsPrivate) {
  const auto input = derive_input(
      "#[relationship_target(relationship = ChildOf)] struct Children(pub(self) Vec<Entity>);");
  auto out = derive_relationship_target(record_of(input), input, engine());
  ASSERT_TRUE(out && out.value());
}

// A missing attribute isn't an error: both builders succeed with an empty optional, so a caller
// has to test the value as well as the result.
TEST(DeriveRelationship, AbsentAttributeGivesNothing) {
  const auto input = derive_input("struct A(Entity);");
  const DeriveComponent record = record_of(input);
  auto relationship = derive_relationship(record, input, engine());
  auto target = derive_relationship_target(record, input, engine());
  ASSERT_TRUE(relationship && target);
  EXPECT_FALSE(relationship.value() || target.value());
}

// An input whose attributes parse but whose implementation can't be built.
struct DeriveError {
  std::string source;
  bool target;  // which builder
  std::string message;
  std::string needle;
};

class DeriveRelationshipErrors : public ::testing::TestWithParam<DeriveError> {};

// The attributes must be valid in these cases, because `record_of` adds a failure of its own
// otherwise. The error under test has to come from the builder that `target` selects.
TEST_P(DeriveRelationshipErrors, ReplaceTheImplementation) {
  const DeriveError& c = GetParam();
  const auto input = derive_input(c.source);
  const DeriveComponent record = record_of(input);
  auto out = c.target ? derive_relationship_target(record, input, engine())
                      : derive_relationship(record, input, engine());
  ASSERT_FALSE(out) << c.source;
  EXPECT_TRUE(error_at(out.error(), c.message, column_of(c.source, c.needle))) << c.source;
}

const std::string kPrivate =
    "The collection in RelationshipTarget must be private to prevent users from directly "
    "mutating it, which could invalidate the correctness of relationships.";

// The wrong kind of item is reported at the `#`, the first token of the whole input with its
// attributes. A field that can't be chosen is reported at `struct`, and a visible collection at
// its `pub`. The last case breaks two rules, with a `pub` field and a second field beside it; it
// expects the error about the choice, since a field must be chosen before its visibility can be
// checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeriveRelationshipErrors,
    ::testing::Values(
        DeriveError{"#[relationship(relationship_target = T)] enum E { A(Entity) }", false,
                    "Relationship can only be derived for structs.", "#"},
        DeriveError{"#[relationship_target(relationship = R)] union U { a: u32 }", true,
                    "RelationshipTarget can only be derived for structs.", "#"},
        DeriveError{"#[relationship(relationship_target = T)] struct R;", false,
                    "Relationship derive expected named or unnamed struct, found unit struct.",
                    "struct"},
        DeriveError{"#[relationship_target(relationship = R)] struct C {}", true,
                    "RelationshipTarget derive expected named structs with a single field or "
                    "with a field annotated with #[relationship].",
                    "struct"},
        DeriveError{"#[relationship_target(relationship = R)] struct C(pub Vec<Entity>);", true,
                    kPrivate, "pub"},
        DeriveError{"#[relationship_target(relationship = R)] struct C(pub(crate) Vec<Entity>);",
                    true, kPrivate, "pub"},
        DeriveError{"#[relationship_target(relationship = R)] struct C(pub(super) Vec<Entity>);",
                    true, kPrivate, "pub"},
        DeriveError{"#[relationship_target(relationship = R)] struct C(pub(in crate::a) Vec<E>);",
                    true, kPrivate, "pub"},
        DeriveError{"#[relationship_target(relationship = R)] struct C(pub Vec<Entity>, u32);",
                    true,
                    "RelationshipTarget derive expected unnamed structs with one field or with a "
                    "field annotated with #[relationship].",
                    "struct"}));

}  // namespace
