#pragma once

#include "zorv_ecs_macro_logic/src/component.h"
#include "zorv_ecs_macros/src/entry.h"
#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros::resource {

// The Component implementation of a resource, its IsResource registration
// and the Resource implementation, both with the Send + Sync + 'static
// predicate.
zorv_syntax::Result<zorv_syntax::TokenStream> derive_resource(
    const DeriveCall& call, const zorv_ecs_macro_logic::component::DeriveComponent& record);

}  // namespace zorv_ecs_macros::resource
