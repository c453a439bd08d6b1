// The Relationship and RelationshipTarget implementations of a component.
#pragma once

#include <optional>

#include "zorv_ecs_macro_logic/src/component.h"
#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macro_logic::component {

// Each gives nothing when its attribute is absent, else the trait
// implementation or the error that replaces it.
zorv_syntax::Result<std::optional<zorv_syntax::TokenStream>> derive_relationship(
    const DeriveComponent& record, const zorv_syntax::DeriveInput& input,
    const zorv_syntax::Path& path);
zorv_syntax::Result<std::optional<zorv_syntax::TokenStream>> derive_relationship_target(
    const DeriveComponent& record, const zorv_syntax::DeriveInput& input,
    const zorv_syntax::Path& path);

}  // namespace zorv_ecs_macro_logic::component
