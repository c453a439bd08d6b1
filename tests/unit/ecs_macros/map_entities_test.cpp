/*
 * Checks the MapEntities derive by comparing its output with an impl built by mapping_impl from a
 * header and a method body. One manifest serves the whole table, since the rows share the same
 * engine path.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_ecs_macros/src/lib.h"

namespace {

using derive_test::lex_ok;
using derive_test::same_as;

// The header is the complete text up to the opening brace, including generics and any where
// clause, because the last row needs both.
std::string mapping_impl(const std::string& header, const std::string& body) {
  return header +
         " { fn map_entities<M: zorv_ecs::entity::EntityMapper>(&mut self, mapper: &mut M) { " +
         body + " } }";
}

// Only fields marked `#[entities]` are mapped, in declaration order; a type without any still gets
// the impl with an empty body. Enum fields are bound by index, `0: __self0`, with `..` skipping
// the rest, and `_ => {}` covers other variants. An enum without variants gets no match at all.
TEST(DeriveMapEntities, Outputs) {
  derive_test::use_zorv_ecs_manifest();
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"struct S { #[entities] a: Entity, b: u32, #[entities] c: Vec<Entity> }",
       mapping_impl("impl zorv_ecs::entity::MapEntities for S",
                    "self.a.map_entities(mapper); self.c.map_entities(mapper);")},
      {"struct T(u32, #[entities] Entity);",
       mapping_impl("impl zorv_ecs::entity::MapEntities for T", "self.1.map_entities(mapper);")},
      {"union U { a: u32 }", mapping_impl("impl zorv_ecs::entity::MapEntities for U", "")},
      {"enum E {}", mapping_impl("impl zorv_ecs::entity::MapEntities for E", "")},
      {"enum E { A(#[entities] Entity) }",
       mapping_impl("impl zorv_ecs::entity::MapEntities for E",
                    "match self { Self::A { 0: __self0, .. } => { "
                    "__self0.map_entities(mapper); }, _ => {} }")},
      // The component attribute and relationship fields are not read here.
      {"#[component(map_entities)] #[relationship(relationship_target = C)] struct L(Entity);",
       mapping_impl("impl zorv_ecs::entity::MapEntities for L", "")},
      {"struct G<T: Clone> where T: Send { #[entities] e: T }",
       mapping_impl("impl<T: Clone> zorv_ecs::entity::MapEntities for G<T> where T: Send",
                    "self.e.map_entities(mapper);")},
  };
  for (const auto& [source, output] : cases) {
    EXPECT_TRUE(same_as(zorv_ecs_macros::derive_map_entities(lex_ok(source)), output)) << source;
  }
}

}  // namespace
