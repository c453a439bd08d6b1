/*
 * Declares the Message derive that the enclosing namespace's derive_message forwards to.
 */
#pragma once

#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros::message {

zorv_syntax::TokenStream derive_message(const zorv_syntax::TokenStream& input);

}  // namespace zorv_ecs_macros::message
