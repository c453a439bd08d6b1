// What the query derives share: the item type of a query, its fetch struct
// and `WorldQuery` implementation, and the pieces both derives build them from.
#pragma once

#include <initializer_list>
#include <vector>

#include "zorv_syntax/src/syntax.h"
#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros::world_query {

using zorv_syntax::Attribute;
using zorv_syntax::Fields;
using zorv_syntax::Ident;
using zorv_syntax::Member;
using zorv_syntax::Path;
using zorv_syntax::TokenStream;
using zorv_syntax::Visibility;

// The lifetimes that the generated code introduces (`'__w`, `'__s`,
// `'__wlong`, `'__wshort`, `'__a`), each with "X" appended while the item
// declares a lifetime of that name.
struct QueryLifetimes {
  zorv_syntax::Lifetime w;
  zorv_syntax::Lifetime s;
  zorv_syntax::Lifetime wlong;
  zorv_syntax::Lifetime wshort;
  zorv_syntax::Lifetime a;
};

QueryLifetimes query_lifetimes(const zorv_syntax::Generics& generics);

// The item's generics split with `lifetimes` inserted first, in order,
// without bounds.
zorv_syntax::SplitGenerics split_with_lifetimes(
    zorv_syntax::Generics generics, std::initializer_list<zorv_syntax::Lifetime> lifetimes);

// `for<'__a, ..> F` for each field type F, with each of the item's lifetimes
// that F names replaced by a lifetime of the binder. A per-field predicate
// written on F itself would leave two fields that differ only in lifetimes
// (`&'w T`, `&'s T`) with two where clauses that the trait solver cannot
// choose between.
std::vector<TokenStream> higher_ranked_types(const std::vector<TokenStream>& types,
                                             const zorv_syntax::Generics& generics,
                                             const zorv_syntax::Lifetime& a);

// "field" followed by each member, with the member's span.
std::vector<Ident> field_slots(const std::vector<Member>& members);
std::vector<TokenStream> field_types(const Fields& fields);

// The state struct that the `WorldQuery` implementations name: one slot per
// field holding that field's state.
TokenStream state_struct(const Path& path, const Ident& struct_name, const Visibility& vis,
                         const Ident& state_name, const TokenStream& impl_generics,
                         const TokenStream& where_clause, const std::vector<Ident>& slots,
                         const std::vector<TokenStream>& field_types);

// An item type in the shape of `fields`: a braced or tuple struct whose
// fields have `field_item_types`, or for no fields an alias of the query
// type itself. `item_struct` and the contiguous item struct differ only in
// `item_doc` and those types.
TokenStream item_type(const Fields& fields, const TokenStream& derive_attr,
                      const TokenStream& item_doc, const Ident& struct_name, const Visibility& vis,
                      const Ident& item_name, const std::vector<TokenStream>& field_item_types,
                      const TokenStream& impl_generics_ws,
                      const std::vector<std::vector<Attribute>>& field_attrs,
                      const std::vector<Visibility>& field_visibilities,
                      const std::vector<Member>& members, const TokenStream& type_generics,
                      const TokenStream& type_generics_ws, const TokenStream& where_clause_ws);

// The type that a query over `struct_name` yields for one entity.
TokenStream item_struct(const Path& path, const Fields& fields, const TokenStream& derive_attr,
                        const Ident& struct_name, const Visibility& vis, const Ident& item_name,
                        const std::vector<TokenStream>& field_types,
                        const TokenStream& impl_generics_ws,
                        const std::vector<std::vector<Attribute>>& field_attrs,
                        const std::vector<Visibility>& field_visibilities,
                        const std::vector<Member>& members, const TokenStream& type_generics,
                        const TokenStream& type_generics_ws, const TokenStream& where_clause_ws,
                        const QueryLifetimes& lifetimes);

// The fetch struct, its `Clone` implementation and the `WorldQuery`
// implementation of `struct_name`.
TokenStream world_query_impl(const Path& path, const Ident& struct_name, const Visibility& vis,
                             const Ident& fetch_name, const std::vector<TokenStream>& field_types,
                             const TokenStream& impl_generics, const TokenStream& impl_generics_w,
                             const TokenStream& type_generics, const TokenStream& type_generics_w,
                             const std::vector<Ident>& slots, const Ident& marker_name,
                             const Ident& state_name, const TokenStream& where_clause,
                             const TokenStream& where_clause_w, const QueryLifetimes& lifetimes);

}  // namespace zorv_ecs_macros::world_query
