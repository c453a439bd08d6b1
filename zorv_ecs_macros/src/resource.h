#pragma once

#include "zorv_syntax/src/syntax.h"
#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros::resource {

// The Component implementation of a resource, its IsResource registration
// and the Resource implementation, both with the Send + Sync + 'static
// predicate.
zorv_syntax::TokenStream derive_resource(const zorv_syntax::DeriveInput& input);

}  // namespace zorv_ecs_macros::resource
