/*
 * Generates the item type for a contiguous run of rows and the implementation that fills it. Both
 * functions work on the target they are given, the query itself or its read-only variant. They
 * must get the same target and item name, because the implementation builds the struct by that
 * name.
 */
#include "zorv_ecs_macros/src/query_data_contiguous.h"

#include <vector>

#include "zorv_ecs_macros/src/impl_bindings.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_ecs_macros::query_data {

using zorv_syntax::Ident;
using zorv_syntax::Template;
using zorv_syntax::TokenStream;

TokenStream contiguous_item_struct(const world_query::QueryContext& query,
                                   const TokenStream& derive_attr,
                                   const world_query::QueryTarget& target,
                                   const Ident& contiguous_item_name) {
  static const world_query::GeneratedDoc kDoc{
      "Automatically generated [`ContiguousQueryData`](",
      "::fetch::ContiguousQueryData) item type for [`",
      "`], returned when iterating over contiguous query results", true};
  const world_query::QueryLifetimes& lifetimes = query.generics.lifetimes;
  // The macro sees only tokens and cannot resolve the associated type, so it is written as a
  // projection and left to the Rust compiler. A field type without ContiguousQueryData therefore
  // fails to compile.
  static const Template contiguous_type(
      "<#F as #P::query::ContiguousQueryData>::Contiguous<#w, #s>", {"F", "P", "w", "s"});
  std::vector<TokenStream> contiguous_types;
  // Keeps field order, so that the type at each position belongs to the member at that position.
  for (const TokenStream& type : target.field_types) {
    contiguous_types.push_back(
        contiguous_type({{"F", type}, {"P", query.path}, {"w", lifetimes.w}, {"s", lifetimes.s}}));
  }
  const TokenStream doc = world_query::generated_doc(query.path, target.name, kDoc);
  return world_query::item_type(query, derive_attr, target,
                                {contiguous_item_name, doc, contiguous_types});
}

TokenStream contiguous_query_data_impl(const world_query::QueryContext& query,
                                       const world_query::QueryTarget& target,
                                       const Ident& contiguous_item_name) {
  // Members, field types and slots are repeated in step and must be equally long. The range is
  // cloned for each field because Rust's Range is not Copy, and passing it by value would move it
  // at the first field. The leading underscores keep a struct without fields free of
  // unused-parameter warnings.
  static const Template tmpl(R"q(
    impl #IG #P::query::ContiguousQueryData for #Name #TG #WC {
      type Contiguous<#w, #s> = #contiguous_item_name #TG_ws;

      unsafe fn fetch_contiguous<#w, #s>(
        _state: &#s <Self as #P::query::WorldQuery>::State,
        _fetch: &mut <Self as #P::query::WorldQuery>::Fetch<#w>,
        _entities: &#w [#P::entity::Entity],
        _range: ::core::ops::Range<u32>,
      ) -> Self::Contiguous<#w, #s> {
        #contiguous_item_name {
          #(#members: <#field_types>::fetch_contiguous(
            &_state.#slots,
            &mut _fetch.#slots,
            _entities,
            _range.clone(),
          ),)*
        }
      }
    }
  )q",
                             {"IG", "P", "Name", "TG", "WC", "contiguous_item_name", "TG_ws",
                              "members", "field_types", "slots", "w", "s"});
  // The header uses the plain generics, since Contiguous and fetch_contiguous declare the two
  // lifetimes themselves; only the item type takes the `ws` arguments.
  const world_query::QueryGenerics& generics = query.generics;
  // Only the name and the field types come from the target. Members and slots come from the query,
  // so both variants use the same ones.
  return tmpl(impl_bindings(generics.plain, query.path, target.name,
                            {{"contiguous_item_name", contiguous_item_name},
                             {"TG_ws", generics.ws.type_generics},
                             {"members", query.lists.members},
                             {"field_types", target.field_types},
                             {"slots", query.lists.slots},
                             {"w", generics.lifetimes.w},
                             {"s", generics.lifetimes.s}}));
}

}  // namespace zorv_ecs_macros::query_data
