// Contiguous iteration of a `QueryData` struct: the item a whole run of rows
// yields, and the `ContiguousQueryData` implementation that fetches it.
#pragma once

#include "zorv_ecs_macros/src/world_query.h"
#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros::query_data {

zorv_syntax::TokenStream contiguous_item_struct(const world_query::QueryContext& query,
                                                const zorv_syntax::TokenStream& derive_attr,
                                                const world_query::QueryTarget& target,
                                                const zorv_syntax::Ident& contiguous_item_name);

zorv_syntax::TokenStream contiguous_query_data_impl(const world_query::QueryContext& query,
                                                    const world_query::QueryTarget& target,
                                                    const zorv_syntax::Ident& contiguous_item_name);

}  // namespace zorv_ecs_macros::query_data
