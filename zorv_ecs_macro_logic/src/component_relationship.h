// The two sides of a relationship: attribute grammar and field choice.
#pragma once

#include <string_view>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/parse.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macro_logic::component {

namespace kw {
using relationship = zorv_syntax::CustomKeyword<"relationship">;
using relationship_target = zorv_syntax::CustomKeyword<"relationship_target">;
using linked_spawn = zorv_syntax::CustomKeyword<"linked_spawn">;
using allow_self_referential = zorv_syntax::CustomKeyword<"allow_self_referential">;
}  // namespace kw

// `#[relationship(relationship_target = T, allow_self_referential)]`
struct Relationship {
  zorv_syntax::Type relationship_target;
  bool allow_self_referential = false;

  static zorv_syntax::Result<Relationship> parse(zorv_syntax::ParseStream& input);
};

// `#[relationship_target(relationship = R, linked_spawn)]`
struct RelationshipTarget {
  zorv_syntax::Type relationship;
  bool linked_spawn = false;

  static zorv_syntax::Result<RelationshipTarget> parse(zorv_syntax::ParseStream& input);
};

// The field that holds the related entity or the collection: the only
// field, or else the first one marked `#[relationship]`.
zorv_syntax::Result<const zorv_syntax::Field*> relationship_field(const zorv_syntax::Fields& fields,
                                                                  std::string_view derive_name,
                                                                  zorv_syntax::Span span);

// How generated code reaches `field`, one of `fields`: its name, or its
// position at the call site.
zorv_syntax::Member field_member(const zorv_syntax::Fields& fields,
                                 const zorv_syntax::Field& field);

}  // namespace zorv_ecs_macro_logic::component
