/*
 * Feeds small type definitions to `map_entities` and compares the body it returns with the
 * expected tokens. The parameterized test first parses the key text, if a case has any, and then
 * passes it to the generator with the parsed type and two relationship flags. A case expects
 * either an exact body or no body. A separate test covers the key values that the key parser must
 * refuse.
 */
#include "zorv_ecs_macro_logic/src/map_entities.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/support/derive_test_support.h"

namespace {

using derive_test::derive_input;
using derive_test::engine;
using derive_test::error_at;
using derive_test::lex_ok;
using derive_test::same_as;
using zorv_ecs_macro_logic::map_entities::map_entities;
using zorv_ecs_macro_logic::map_entities::MapEntitiesAttributeKind;

struct BodyCase {
  std::string source;
  // Set by the case, not read from `source`. With true, `LikedBy(pub Entity)` maps its unmarked
  // field 0; with false, the same source gives no body.
  bool is_relationship;
  bool is_relationship_target;
  std::string key;   // what follows `map_entities` in #[component(...)], or "-" for no key
  std::string body;  // "-": absent
};

class MapEntitiesBody : public ::testing::TestWithParam<BodyCase> {};

TEST_P(MapEntitiesBody, ForEveryShape) {
  const BodyCase& c = GetParam();
  std::optional<MapEntitiesAttributeKind> kind;
  if (c.key != "-") {
    auto parsed = zorv_syntax::parse_all(lex_ok(c.key), MapEntitiesAttributeKind::parse);
    ASSERT_TRUE(parsed) << c.key;
    kind = std::move(parsed).value();
  }
  const auto input = derive_input(c.source);
  // The receiver's name is an argument, which is why the expected bodies read `this.a` and not
  // `self.a`.
  const auto body = map_entities(input.data, engine(), zorv_syntax::Ident("this", {}),
                                 c.is_relationship, c.is_relationship_target, kind);
  if (c.body == "-") {
    // Dereferencing `body` is valid here because the streamed text is evaluated when the
    // expectation fails, and then a body exists.
    EXPECT_FALSE(body) << c.source << "\n  got: " << body->to_string();
  } else {
    ASSERT_TRUE(body) << c.source;
    EXPECT_TRUE(same_as(*body, c.body)) << c.source;
  }
}

// Marked fields are mapped in declaration order, and a repeated marker still gives one call: the
// first case has fields a, b and c and yields calls for a and c. Arguments or a value on the
// marker are accepted, but a longer path such as `a::entities` is not the marker.
INSTANTIATE_TEST_SUITE_P(
    Structs, MapEntitiesBody,
    ::testing::Values(
        BodyCase{"struct S { #[entities] a: Entity, b: u32, #[entities(x)] #[entities] c: "
                 "Vec<Entity> }",
                 false, false, "-", "this.a.map_entities(mapper); this.c.map_entities(mapper);"},
        BodyCase{"struct T(u32, #[entities = 1] Entity);", false, false, "-",
                 "this.1.map_entities(mapper);"},
        BodyCase{"struct S { #[a::entities] a: Entity }", false, false, "-", "-"},
        BodyCase{"struct S;", false, false, "-", "-"},
        BodyCase{"union U { #[entities] a: u32 }", false, false, "-", "-"},
        BodyCase{"struct LikedBy(pub Entity);", true, false, "-", "this.0.map_entities(mapper);"},
        BodyCase{"struct LikedBy(pub Entity);", false, false, "-", "-"},
        BodyCase{"struct Children(Vec<Entity>);", false, true, "-", "this.0.map_entities(mapper);"},
        BodyCase{"struct C { #[relationship] #[entities] parent: Entity, n: u8 }", true, false, "-",
                 "this.parent.map_entities(mapper);"},
        BodyCase{"struct R(#[relationship] Entity, #[relationship] Entity);", true, false, "-",
                 "this.0.map_entities(mapper); this.1.map_entities(mapper);"},
        // No field to choose: only the marked fields are mapped.
        BodyCase{"struct R(u8, #[entities] Entity);", true, false, "-",
                 "this.1.map_entities(mapper);"}));

// Variants with nothing to map still get an empty arm, while an enum without variants gives no
// body. A binding is `__self` plus the member name without its raw prefix, so field 0 becomes
// `__self0` and `r#type` becomes `__selftype`.
INSTANTIATE_TEST_SUITE_P(
    Enums, MapEntitiesBody,
    ::testing::Values(
        BodyCase{"enum E { A, B(#[entities] Entity, u32), C { #[entities] parent: Entity } }", true,
                 true, "-",
                 "match this { Self::A { .. } => {}, "
                 "Self::B { 0: __self0, .. } => { __self0.map_entities(mapper); }, "
                 "Self::C { parent: __selfparent, .. } => { __selfparent.map_entities(mapper); }, "
                 "_ => {} }"},
        BodyCase{"enum E { A(u8), B { x: u8 } }", false, false, "-",
                 "match this { Self::A { .. } => {}, Self::B { .. } => {}, _ => {} }"},
        BodyCase{"enum E { A { #[entities] r#type: Entity, #[entities] x: Entity } }", false, false,
                 "-",
                 "match this { Self::A { r#type: __selftype, x: __selfx, .. } => { "
                 "__selftype.map_entities(mapper); __selfx.map_entities(mapper); }, _ => {} }"},
        BodyCase{"enum E {}", false, false, "-", "-"}));

// A key replaces the field-by-field body with a single call, so markers add nothing and even a
// union gets a body.
INSTANTIATE_TEST_SUITE_P(
    Keys, MapEntitiesBody,
    ::testing::Values(BodyCase{"struct S { #[entities] a: Entity }", false, false,
                               "= some_function::<Self>", "some_function::<Self>(this, mapper)"},
                      BodyCase{
                          "enum E { A(#[entities] Entity) }", false, false, "",
                          "<Self as zorv_ecs::entity::MapEntities>::map_entities(this, mapper)"},
                      BodyCase{"union U { a: u32 }", false, false, "= <T as M>::map",
                               "<T as M>::map(this, mapper)"}));

TEST(MapEntitiesAttributeKind, NonPathValuesAreRefused) {
  const std::string message =
      "Not supported in this position, please use one of the following:\n- path to function\n"
      "- nothing to default to MapEntities implementation";
  // The values start after `= `, hence the expected column 3. `get_closure("Hi!")` begins like a
  // path but is refused as a whole, at its start and not at the parenthesis.
  for (const std::string rest : {"= |a, b| {}", "= get_closure(\"Hi!\")", "= 1", "= { f }"}) {
    auto kind = zorv_syntax::parse_all(lex_ok(rest), MapEntitiesAttributeKind::parse);
    ASSERT_FALSE(kind) << rest;
    EXPECT_TRUE(error_at(kind.error(), message, 3)) << rest;
  }
}

}  // namespace
