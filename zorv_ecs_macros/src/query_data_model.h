// The names, generics forms and per-field lists that every part of the
// `QueryData` output interpolates.
#pragma once

#include <vector>

#include "zorv_ecs_macros/src/world_query.h"
#include "zorv_syntax/src/syntax.h"
#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros::query_data {

using zorv_syntax::Ident;
using zorv_syntax::TokenStream;

struct QueryDataGenerics {
  zorv_syntax::SplitGenerics plain;  // IG, TG, WC
  zorv_syntax::SplitGenerics w;      // with '__w first
  zorv_syntax::SplitGenerics ws;     // with '__w and '__s first
  TokenStream user_predicates;       // the item's own predicates, as written
  world_query::QueryLifetimes lifetimes;
};

QueryDataGenerics query_data_generics(const zorv_syntax::Generics& generics);

struct QueryDataNames {
  Ident read_only_name;
  Ident item_name;
  Ident read_only_item_name;
  Ident contiguous_item_name;
  Ident read_only_contiguous_item_name;
  Ident fetch_name;
  Ident read_only_fetch_name;  // checked for collisions only when `is_mutable`
  Ident marker_name;
  Ident state_name;
};

// `haystack` is the derive's whole input, which the helper names must not
// collide with.
QueryDataNames query_data_names(const Ident& name, bool is_mutable, const TokenStream& haystack);

struct QueryDataFields {
  std::vector<TokenStream> types;
  std::vector<TokenStream> read_only_types;  // `<F as P::query::QueryData>::ReadOnly`
  std::vector<TokenStream> predicate_types;  // `for<'__a> F`, see `higher_ranked_types`
  std::vector<std::vector<zorv_syntax::Attribute>> attrs;
  std::vector<zorv_syntax::Visibility> visibilities;
  std::vector<zorv_syntax::Member> members;
  std::vector<Ident> slots;
};

QueryDataFields query_data_fields(const zorv_syntax::Path& path, const zorv_syntax::Fields& fields,
                                  const zorv_syntax::Generics& generics,
                                  const world_query::QueryLifetimes& lifetimes);

}  // namespace zorv_ecs_macros::query_data
