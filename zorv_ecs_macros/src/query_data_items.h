// The items of the `QueryData` output that no shared generator writes: the
// read-only variant struct and the compile-time checks.
#pragma once

#include "zorv_ecs_macros/src/query_data_model.h"

namespace zorv_ecs_macros::query_data {

zorv_syntax::TokenStream read_only_struct(const QueryDataContext& c);

// Fails to compile unless every field is query data and every field (or,
// with `mutable`, every field's read-only type) is read-only query data.
zorv_syntax::TokenStream assertion_block(const QueryDataContext& c);

}  // namespace zorv_ecs_macros::query_data
