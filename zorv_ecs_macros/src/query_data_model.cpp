#include "zorv_ecs_macros/src/query_data_model.h"

#include <string>

#include "zorv_ecs_macros/src/world_query.h"
#include "zorv_macro_utils/src/item.h"
#include "zorv_macro_utils/src/label.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_ecs_macros::query_data {

using zorv_macro_utils::label::ensure_no_collision;
using zorv_syntax::format_ident;

QueryDataGenerics query_data_generics(const zorv_syntax::Generics& generics) {
  world_query::QueryLifetimes lifetimes = world_query::query_lifetimes(generics);
  QueryDataGenerics forms{generics.split_for_impl(),
                          world_query::split_with_lifetimes(generics, {lifetimes.w}),
                          world_query::split_with_lifetimes(generics, {lifetimes.w, lifetimes.s}),
                          {},
                          std::move(lifetimes)};
  if (generics.where_clause) generics.where_clause->predicates.to_tokens(forms.user_predicates);
  return forms;
}

QueryDataNames query_data_names(const Ident& ident, bool is_mutable, const TokenStream& haystack) {
  // `r#Q` makes `QItem`: a suffixed name is never a keyword.
  const zorv_syntax::FormatArg name = zorv_syntax::FormatArg::unraw(ident);
  Ident read_only_name = is_mutable ? format_ident("{}ReadOnly", {name}) : ident;
  Ident item_name = format_ident("{}Item", {name});
  Ident read_only_item_name = format_ident("{}ReadOnlyItem", {name});
  Ident contiguous_item_name = format_ident("{}ContiguousItem", {name});
  Ident read_only_contiguous_item_name = format_ident("{}ReadOnlyContiguousItem", {name});
  Ident fetch_name = ensure_no_collision(format_ident("{}Fetch", {name}), haystack);
  Ident read_only_fetch_name = format_ident("{}ReadOnlyFetch", {name});
  if (is_mutable) read_only_fetch_name = ensure_no_collision(read_only_fetch_name, haystack);
  Ident marker_name = ensure_no_collision(format_ident("_world_query_derive_marker", {}), haystack);
  Ident state_name = ensure_no_collision(format_ident("{}State", {name}), haystack);
  return {std::move(read_only_name),
          std::move(item_name),
          std::move(read_only_item_name),
          std::move(contiguous_item_name),
          std::move(read_only_contiguous_item_name),
          std::move(fetch_name),
          std::move(read_only_fetch_name),
          std::move(marker_name),
          std::move(state_name)};
}

QueryDataFields query_data_fields(const zorv_syntax::Path& path, const zorv_syntax::Fields& fields,
                                  const zorv_syntax::Generics& generics,
                                  const world_query::QueryLifetimes& lifetimes) {
  QueryDataFields lists;
  lists.types = world_query::field_types(fields);
  for (const TokenStream& type : lists.types) {
    static const zorv_syntax::Template tmpl("<#F as #P::query::QueryData>::ReadOnly", {"F", "P"});
    lists.read_only_types.push_back(tmpl({{"F", type}, {"P", path}}));
  }
  lists.predicate_types = world_query::higher_ranked_types(lists.types, generics, lifetimes.a);
  for (const auto* field : fields.fields.values()) {
    lists.attrs.push_back(field->attrs);
    lists.visibilities.push_back(field->vis);
  }
  lists.members = zorv_macro_utils::item::members_at_type(fields);
  lists.slots = world_query::field_slots(lists.members);
  return lists;
}

}  // namespace zorv_ecs_macros::query_data
