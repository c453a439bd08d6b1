#include "zorv_ecs_macros/src/query_data_contiguous.h"

#include "zorv_ecs_macros/src/world_query.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_ecs_macros::query_data {

using zorv_syntax::Template;

TokenStream contiguous_item_struct(
    const zorv_syntax::Path& path, const zorv_syntax::Fields& fields,
    const TokenStream& derive_attr, const Ident& struct_name, const zorv_syntax::Visibility& vis,
    const Ident& contiguous_item_name, const std::vector<TokenStream>& field_types,
    const TokenStream& impl_generics_ws,
    const std::vector<std::vector<zorv_syntax::Attribute>>& field_attrs,
    const std::vector<zorv_syntax::Visibility>& field_visibilities,
    const std::vector<zorv_syntax::Member>& members, const TokenStream& type_generics,
    const TokenStream& type_generics_ws, const TokenStream& where_clause_ws,
    const world_query::QueryLifetimes& lifetimes) {
  static const Template doc_concat(R"q(
    ::core::concat!(
      "Automatically generated [`ContiguousQueryData`](",
      ::core::stringify!(#P),
      "::fetch::ContiguousQueryData) item type for [`",
      ::core::stringify!(#struct_name),
      "`], returned when iterating over contiguous query results",
    )
  )q",
                                   {"P", "struct_name"});
  const TokenStream item_doc = doc_concat({{"P", path}, {"struct_name", struct_name}});
  std::vector<TokenStream> contiguous_types;
  for (const TokenStream& type : field_types) {
    static const Template contiguous_type(
        "<#F as #P::query::ContiguousQueryData>::Contiguous<#w, #s>", {"F", "P", "w", "s"});
    contiguous_types.push_back(
        contiguous_type({{"F", type}, {"P", path}, {"w", lifetimes.w}, {"s", lifetimes.s}}));
  }
  return world_query::item_type(fields, derive_attr, item_doc, struct_name, vis,
                                contiguous_item_name, contiguous_types, impl_generics_ws,
                                field_attrs, field_visibilities, members, type_generics,
                                type_generics_ws, where_clause_ws);
}

TokenStream contiguous_query_data_impl(
    const zorv_syntax::Path& path, const Ident& struct_name, const Ident& contiguous_item_name,
    const std::vector<TokenStream>& field_types, const TokenStream& impl_generics,
    const TokenStream& type_generics, const TokenStream& type_generics_ws,
    const std::vector<zorv_syntax::Member>& members, const std::vector<Ident>& slots,
    const TokenStream& where_clause, const world_query::QueryLifetimes& lifetimes) {
  static const Template tmpl(R"q(
    impl #IG #P::query::ContiguousQueryData for #struct_name #TG #WC {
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
                             {"IG", "P", "struct_name", "TG", "WC", "contiguous_item_name", "TG_ws",
                              "members", "field_types", "slots", "w", "s"});
  return tmpl({{"IG", impl_generics},
               {"P", path},
               {"struct_name", struct_name},
               {"TG", type_generics},
               {"WC", where_clause},
               {"contiguous_item_name", contiguous_item_name},
               {"TG_ws", type_generics_ws},
               {"members", members},
               {"field_types", field_types},
               {"slots", slots},
               {"w", lifetimes.w},
               {"s", lifetimes.s}});
}

}  // namespace zorv_ecs_macros::query_data
