// The `QueryFilter` derive: a struct of filter fields as one filter that
// matches when every field does.
#pragma once

#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros::query_filter {

zorv_syntax::TokenStream derive_query_filter_impl(const zorv_syntax::TokenStream& input);

}  // namespace zorv_ecs_macros::query_filter
