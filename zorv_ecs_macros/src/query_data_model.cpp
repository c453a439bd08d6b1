/*
 * Builds the values that the `QueryData` generators interpolate: generics with the user's
 * predicates kept apart, output and helper names, and per-field type lists. Each result extends a
 * `world_query` base struct with what query data needs on top, so it can also be handed to the
 * shared world-query code.
 */
#include "zorv_ecs_macros/src/query_data_model.h"

#include <string>

#include "zorv_ecs_macros/src/world_query_model.h"
#include "zorv_macro_utils/src/label.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_ecs_macros::query_data {

using zorv_macro_utils::label::ensure_no_collision;
using zorv_syntax::format_ident;
using zorv_syntax::Ident;
using zorv_syntax::TokenStream;

// Without a where clause `user_predicates` stays an empty stream. It never carries the `where`
// keyword, so a template that uses it has to write that itself.
QueryDataGenerics query_data_generics(const zorv_syntax::Generics& generics) {
  QueryDataGenerics forms{world_query::query_generics(generics), {}};
  if (generics.where_clause) generics.where_clause->predicates.to_tokens(forms.user_predicates);
  return forms;
}

QueryDataNames query_data_names(const Ident& ident, bool is_mutable, const TokenStream& haystack) {
  // `r#Q` makes `QItem`: a suffixed name is never a keyword.
  const zorv_syntax::FormatArg name = zorv_syntax::FormatArg::unraw(ident);
  // For a struct `Q`, `mutable` gives `QReadOnly`. Without it the struct serves as its own
  // read-only variant.
  Ident read_only_name = is_mutable ? format_ident("{}ReadOnly", {name}) : ident;
  Ident item_name = format_ident("{}Item", {name});
  Ident read_only_item_name = format_ident("{}ReadOnlyItem", {name});
  Ident contiguous_item_name = format_ident("{}ContiguousItem", {name});
  Ident read_only_contiguous_item_name = format_ident("{}ReadOnlyContiguousItem", {name});
  // The item names above follow from the struct's name alone, while these helper names may change
  // to keep clear of the input's identifiers.
  Ident fetch_name = ensure_no_collision(format_ident("{}Fetch", {name}), haystack);
  Ident read_only_fetch_name = format_ident("{}ReadOnlyFetch", {name});
  if (is_mutable) read_only_fetch_name = ensure_no_collision(read_only_fetch_name, haystack);
  Ident marker_name = ensure_no_collision(format_ident("_world_query_derive_marker", {}), haystack);
  Ident state_name = ensure_no_collision(format_ident("{}State", {name}), haystack);
  return {{std::move(marker_name), std::move(state_name)},
          std::move(read_only_name),
          std::move(item_name),
          std::move(read_only_item_name),
          std::move(contiguous_item_name),
          std::move(read_only_contiguous_item_name),
          std::move(fetch_name),
          std::move(read_only_fetch_name)};
}

QueryDataFields query_data_fields(const zorv_syntax::Path& path, const zorv_syntax::Fields& fields,
                                  const zorv_syntax::Generics& generics,
                                  const world_query::QueryLifetimes& lifetimes) {
  QueryDataFields lists{world_query::query_fields(fields), {}, {}};
  static const zorv_syntax::Template read_only_type("<#F as #P::query::QueryData>::ReadOnly",
                                                    {"F", "P"});
  for (const TokenStream& type : lists.field_types) {
    // One push per field keeps this list in step with `field_types`, which templates repeat
    // together with `members` and `slots`.
    lists.read_only_field_types.push_back(read_only_type({{"F", type}, {"P", path}}));
  }
  lists.predicate_types =
      world_query::higher_ranked_types(lists.field_types, generics, lifetimes.a);
  return lists;
}

}  // namespace zorv_ecs_macros::query_data
