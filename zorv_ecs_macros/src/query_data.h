// The `QueryData` derive: a struct of query-data fields as one composite
// query, with its item type, optional read-only and contiguous variants.
#pragma once

#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros::query_data {

zorv_syntax::TokenStream derive_query_data_impl(const zorv_syntax::TokenStream& input);

}  // namespace zorv_ecs_macros::query_data
