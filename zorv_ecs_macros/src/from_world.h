// The FromWorld derive: a value built field by field from the world.
#pragma once

#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros {

zorv_syntax::TokenStream derive_from_world(const zorv_syntax::TokenStream& input);

}  // namespace zorv_ecs_macros
