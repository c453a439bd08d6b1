// The query-data trait family that the `QueryData` derive implements.
#pragma once

#include "zorv_ecs_macros/src/query_data_model.h"

namespace zorv_ecs_macros::query_data {

// `QueryData`, `IterQueryData`, `SingleEntityQueryData`,
// `ReleaseStateQueryData` and `ArchetypeQueryData` for the struct.
zorv_syntax::TokenStream main_family(const QueryDataContext& c);

// The same five for the read-only variant, which shares the struct's state.
zorv_syntax::TokenStream read_only_family(const QueryDataContext& c);

zorv_syntax::TokenStream read_only_query_data_impl(const QueryDataContext& c);

}  // namespace zorv_ecs_macros::query_data
