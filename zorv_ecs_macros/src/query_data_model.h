// The names, generics forms and per-field lists that every part of the
// `QueryData` output interpolates, and the context that carries them.
#pragma once

#include <vector>

#include "zorv_ecs_macros/src/query_data_attributes.h"
#include "zorv_ecs_macros/src/world_query_model.h"
#include "zorv_syntax/src/syntax.h"
#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros::query_data {

struct QueryDataGenerics : world_query::QueryGenerics {
  zorv_syntax::TokenStream user_predicates;  // the item's own predicates, as written
};

QueryDataGenerics query_data_generics(const zorv_syntax::Generics& generics);

// The marker and state names are shared by both world-query parts.
struct QueryDataNames : world_query::WorldQueryNames {
  zorv_syntax::Ident read_only_name;
  zorv_syntax::Ident item_name;
  zorv_syntax::Ident read_only_item_name;
  zorv_syntax::Ident contiguous_item_name;
  zorv_syntax::Ident read_only_contiguous_item_name;
  zorv_syntax::Ident fetch_name;
  zorv_syntax::Ident read_only_fetch_name;  // checked for collisions only when `is_mutable`
};

// `haystack` is the derive's whole input, which the helper names must not
// collide with.
QueryDataNames query_data_names(const zorv_syntax::Ident& name, bool is_mutable,
                                const zorv_syntax::TokenStream& haystack);

struct QueryDataFields : world_query::QueryFields {
  std::vector<zorv_syntax::TokenStream>
      read_only_field_types;  // `<F as P::query::QueryData>::ReadOnly`
  std::vector<zorv_syntax::TokenStream>
      predicate_types;  // `for<'__a> F`, see `higher_ranked_types`
};

QueryDataFields query_data_fields(const zorv_syntax::Path& path, const zorv_syntax::Fields& fields,
                                  const zorv_syntax::Generics& generics,
                                  const world_query::QueryLifetimes& lifetimes);

// Everything the generators read, computed once per derive call.
struct QueryDataContext {
  const zorv_syntax::Path& path;
  const zorv_syntax::DeriveInput& input;
  const zorv_syntax::Fields& fields;
  const QueryDataAttributes& attributes;
  const QueryDataGenerics& generics;
  const QueryDataNames& names;
  const QueryDataFields& lists;
  const zorv_syntax::TokenStream& derive_attr;

  world_query::QueryContext query() const { return {path, input, fields, generics, lists}; }
  // The struct itself, and its read-only variant: the variant itself with
  // `mutable`, the struct again without.
  world_query::QueryTarget struct_target() const { return {input.ident, lists.field_types}; }
  world_query::QueryTarget read_only_target() const {
    return {names.read_only_name, lists.read_only_field_types};
  }
};

}  // namespace zorv_ecs_macros::query_data
