#include "zorv_ecs_macros/src/query_filter.h"

#include "zorv_ecs_macros/src/engine_path.h"
#include "zorv_ecs_macros/src/entry.h"
#include "zorv_ecs_macros/src/lib.h"
#include "zorv_ecs_macros/src/world_query.h"
#include "zorv_macro_utils/src/item.h"
#include "zorv_macro_utils/src/label.h"
#include "zorv_macro_utils/src/shape.h"
#include "zorv_syntax/src/quote.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macros::query_filter {

using zorv_macro_utils::label::ensure_no_collision;
using zorv_syntax::format_ident;
using zorv_syntax::Ident;
using zorv_syntax::Path;
using zorv_syntax::SplitGenerics;
using zorv_syntax::Template;
using zorv_syntax::TokenStream;

namespace {

struct QueryFilterNames {
  Ident fetch_name;
  Ident marker_name;
  Ident state_name;
};

QueryFilterNames query_filter_names(const Ident& name, const TokenStream& haystack) {
  Ident fetch_name =
      ensure_no_collision(format_ident("{}Fetch", {zorv_syntax::FormatArg::unraw(name)}), haystack);
  Ident marker_name = ensure_no_collision(format_ident("_world_query_derive_marker", {}), haystack);
  Ident state_name =
      ensure_no_collision(format_ident("{}State", {zorv_syntax::FormatArg::unraw(name)}), haystack);
  return {std::move(fetch_name), std::move(marker_name), std::move(state_name)};
}

TokenStream query_filter_impl(const Path& path, const Ident& name, const SplitGenerics& generics,
                              const std::vector<TokenStream>& field_types,
                              const std::vector<Ident>& slots, const zorv_syntax::Lifetime& w) {
  static const Template tmpl(R"q(
    unsafe impl #IG #P::query::QueryFilter for #Name #TG #WC {
      const IS_ARCHETYPAL: bool = true #(&& <#field_types as #P::query::QueryFilter>::IS_ARCHETYPAL)*;

      #[allow(unused_variables)]
      #[inline(always)]
      unsafe fn filter_fetch<#w>(
        _state: &Self::State,
        _fetch: &mut <Self as #P::query::WorldQuery>::Fetch<#w>,
        _entity: #P::entity::Entity,
        _table_row: #P::storage::TableRow,
      ) -> bool {
        true #(&& <#field_types>::filter_fetch(&_state.#slots, &mut _fetch.#slots, _entity, _table_row))*
      }
    }
  )q",
                             {"IG", "P", "Name", "TG", "WC", "field_types", "slots", "w"});
  return tmpl({{"IG", generics.impl_generics},
               {"P", path},
               {"Name", name},
               {"TG", generics.type_generics},
               {"WC", generics.where_clause},
               {"field_types", field_types},
               {"slots", slots},
               {"w", w}});
}

// Fails to compile unless every field is a filter.
TokenStream assertion_block(const Path& path, const SplitGenerics& generics_w,
                            const std::vector<TokenStream>& field_types) {
  static const Template tmpl(R"q(
    #[allow(dead_code)]
    const _: () = {
      fn assert_filter<T>() where T: #P::query::QueryFilter, {}
      fn assert_all #IG_w () #WC_w {
        #(assert_filter::<#field_types>();)*
      }
    };
  )q",
                             {"P", "IG_w", "WC_w", "field_types"});
  return tmpl({{"P", path},
               {"IG_w", generics_w.impl_generics},
               {"WC_w", generics_w.where_clause},
               {"field_types", field_types}});
}

// Reads every field, so that none counts as never read.
TokenStream dead_code_block(const Ident& name, const SplitGenerics& generics,
                            const std::vector<zorv_syntax::Member>& members) {
  static const Template tmpl(R"q(
    #[allow(dead_code)]
    const _: () = {
      fn dead_code_workaround #IG (q: #Name #TG, q2: #Name #TG) #WC {
        #(q.#members;)*
        #(q2.#members;)*
      }
    };
  )q",
                             {"IG", "Name", "TG", "WC", "members"});
  return tmpl({{"IG", generics.impl_generics},
               {"Name", name},
               {"TG", generics.type_generics},
               {"WC", generics.where_clause},
               {"members", members}});
}

zorv_syntax::Result<TokenStream> query_filter_expansion(const DeriveCall& call) {
  const zorv_syntax::DeriveInput& input = call.input;
  const Path& path = call.path;
  const SplitGenerics generics = input.generics.split_for_impl();
  const world_query::QueryLifetimes lifetimes = world_query::query_lifetimes(input.generics);
  const SplitGenerics generics_w = world_query::split_with_lifetimes(input.generics, {lifetimes.w});
  const QueryFilterNames names = query_filter_names(input.ident, call.tokens);
  const zorv_syntax::Fields* fields =
      ZORV_TRY(zorv_macro_utils::shape::get_struct_fields(input.data, "derive(WorldQuery)"));
  const auto members = zorv_macro_utils::item::members_at_type(*fields);
  const auto slots = world_query::field_slots(members);
  const auto field_types = world_query::field_types(*fields);

  TokenStream body =
      world_query::state_struct(path, input.ident, input.vis, names.state_name,
                                generics.impl_generics, generics.where_clause, slots, field_types);
  body.extend(world_query::world_query_impl(
      path, input.ident, input.vis, names.fetch_name, field_types, generics.impl_generics,
      generics_w.impl_generics, generics.type_generics, generics_w.type_generics, slots,
      names.marker_name, names.state_name, generics.where_clause, generics_w.where_clause,
      lifetimes));
  body.extend(query_filter_impl(path, input.ident, generics, field_types, slots, lifetimes.w));
  static const Template tmpl("const _: () = { #body };", {"body"});
  TokenStream out = tmpl({{"body", body}});
  out.extend(assertion_block(path, generics_w, field_types));
  out.extend(dead_code_block(input.ident, generics, members));
  return out;
}

}  // namespace

TokenStream derive_query_filter_impl(const TokenStream& tokens) {
  return derive(tokens, {zorv_ecs_path, PathAt::after_parse}, query_filter_expansion);
}

}  // namespace zorv_ecs_macros::query_filter
