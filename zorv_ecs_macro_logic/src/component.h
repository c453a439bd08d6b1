// What the type attributes of a Component or Resource derive ask for.
#pragma once

#include <optional>

#include "zorv_ecs_macro_logic/src/component_hooks.h"
#include "zorv_ecs_macro_logic/src/component_relationship.h"
#include "zorv_ecs_macro_logic/src/component_require.h"
#include "zorv_ecs_macro_logic/src/map_entities.h"
#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/punctuated.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macro_logic::component {

enum class StorageTy { Table, SparseSet };

struct DeriveComponent {
  // Present as soon as one `#[require]` was read, even an empty one
  // (the underscore because `requires` is a C++ keyword).
  std::optional<zorv_syntax::Punctuated<Require>> requires_;
  std::optional<HookAttributeKind> on_add;
  std::optional<HookAttributeKind> on_insert;
  std::optional<HookAttributeKind> on_discard;
  std::optional<HookAttributeKind> on_remove;
  std::optional<HookAttributeKind> on_despawn;
  std::optional<map_entities::MapEntitiesAttributeKind> map_entities;
  std::optional<Relationship> relationship;
  std::optional<RelationshipTarget> relationship_target;
  std::optional<zorv_syntax::Expr> clone_behavior;
  bool immutable = false;
  bool summary_tick = false;
  // Absent: the derive's default (see effective_storage).
  std::optional<StorageTy> storage;

  static zorv_syntax::Result<DeriveComponent> parse(const zorv_syntax::DeriveInput& input,
                                                    bool is_resource);
};

// The storage the type ends up with: resources always live in a sparse set.
StorageTy effective_storage(const DeriveComponent& record, bool is_resource);

}  // namespace zorv_ecs_macro_logic::component
