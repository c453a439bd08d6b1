// The SystemParam derive: a struct of system parameters as one parameter.
#pragma once

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/syntax.h"
#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros {

// `haystack` is the derive's whole input, against which the generated alias
// and state struct names are kept free of collisions.
zorv_syntax::Result<zorv_syntax::TokenStream> derive_system_param_impl(
    const zorv_syntax::TokenStream& haystack, const zorv_syntax::DeriveInput& input);

}  // namespace zorv_ecs_macros
