// The FromTemplate derive: a template type beside the item, which builds
// the item's values.
#pragma once

#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros::template_ {

zorv_syntax::TokenStream derive_from_template(const zorv_syntax::TokenStream& input);

}  // namespace zorv_ecs_macros::template_
