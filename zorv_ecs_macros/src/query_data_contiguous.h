// Contiguous iteration of a `QueryData` struct: the item a whole run of rows
// yields, and the `ContiguousQueryData` implementation that fetches it.
#pragma once

#include <vector>

#include "zorv_ecs_macros/src/world_query.h"
#include "zorv_syntax/src/syntax.h"
#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros::query_data {

using zorv_syntax::Ident;
using zorv_syntax::TokenStream;

TokenStream contiguous_item_struct(
    const zorv_syntax::Path& path, const zorv_syntax::Fields& fields,
    const TokenStream& derive_attr, const Ident& struct_name, const zorv_syntax::Visibility& vis,
    const Ident& contiguous_item_name, const std::vector<TokenStream>& field_types,
    const TokenStream& impl_generics_ws,
    const std::vector<std::vector<zorv_syntax::Attribute>>& field_attrs,
    const std::vector<zorv_syntax::Visibility>& field_visibilities,
    const std::vector<zorv_syntax::Member>& members, const TokenStream& type_generics,
    const TokenStream& type_generics_ws, const TokenStream& where_clause_ws,
    const world_query::QueryLifetimes& lifetimes);

TokenStream contiguous_query_data_impl(
    const zorv_syntax::Path& path, const Ident& struct_name, const Ident& contiguous_item_name,
    const std::vector<TokenStream>& field_types, const TokenStream& impl_generics,
    const TokenStream& type_generics, const TokenStream& type_generics_ws,
    const std::vector<zorv_syntax::Member>& members, const std::vector<Ident>& slots,
    const TokenStream& where_clause, const world_query::QueryLifetimes& lifetimes);

}  // namespace zorv_ecs_macros::query_data
