/*
 * Expands the `QueryFilter` derive into world-query support code for a struct plus a filter impl
 * that joins its fields with a logical and. `derive_query_filter_impl` passes the tokens to
 * `derive` together with `query_filter_expansion`, which gathers generics, names and field lists.
 * `query_filter_output` then puts the impls and helper types inside an anonymous constant and
 * appends the compile-time checks after it.
 */
#include "zorv_ecs_macros/src/query_filter.h"

#include "zorv_ecs_macros/src/engine_path.h"
#include "zorv_ecs_macros/src/entry.h"
#include "zorv_ecs_macros/src/impl_bindings.h"
#include "zorv_ecs_macros/src/lib.h"
#include "zorv_ecs_macros/src/world_query.h"
#include "zorv_macro_utils/src/label.h"
#include "zorv_macro_utils/src/shape.h"
#include "zorv_syntax/src/quote.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macros::query_filter {

using zorv_macro_utils::label::ensure_no_collision;
using zorv_syntax::format_ident;
using zorv_syntax::Ident;
using zorv_syntax::Path;
using zorv_syntax::Template;
using zorv_syntax::TokenStream;

namespace {

// The marker and state names sit in the base for the shared world-query code, which receives the
// fetch name as a separate argument.
struct QueryFilterNames : world_query::WorldQueryNames {
  Ident fetch_name;
};

// A struct `Near` starts from `NearFetch`, `NearState` and `_world_query_derive_marker`. The
// derive's whole input is searched, because a helper declared inside the constant would hide an
// outer type of the same name that a field mentions.
QueryFilterNames query_filter_names(const Ident& name, const TokenStream& haystack) {
  Ident fetch_name =
      ensure_no_collision(format_ident("{}Fetch", {zorv_syntax::FormatArg::unraw(name)}), haystack);
  Ident marker_name = ensure_no_collision(format_ident("_world_query_derive_marker", {}), haystack);
  Ident state_name =
      ensure_no_collision(format_ident("{}State", {zorv_syntax::FormatArg::unraw(name)}), haystack);
  return {{std::move(marker_name), std::move(state_name)}, std::move(fetch_name)};
}

// Fields `A` and `B` make `filter_fetch` evaluate `true && A && B`. Rust's `&&` stops at the first
// false, so field order is evaluation order and later fields are then not asked. A struct without
// fields matches every entity and counts as archetypal.
TokenStream query_filter_impl(const world_query::QueryContext& query) {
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
  const world_query::QueryGenerics& generics = query.generics;
  return tmpl(impl_bindings(generics.plain, query.path, query.input.ident,
                            {{"field_types", query.lists.field_types},
                             {"slots", query.lists.slots},
                             {"w", generics.lifetimes.w}}));
}

// Fails to compile unless every field is a filter.
TokenStream assertion_block(const world_query::QueryContext& query) {
  // `assert_all` is never called: compiling it already forces a proof of `QueryFilter` for each
  // field type. It repeats the generics and where clause because field types may mention the
  // struct's parameters.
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
  return tmpl({{"P", query.path},
               {"IG_w", query.generics.w.impl_generics},
               {"WC_w", query.generics.w.where_clause},
               {"field_types", query.lists.field_types}});
}

// Every item, in emission order.
TokenStream query_filter_output(const world_query::QueryContext& query,
                                const QueryFilterNames& names) {
  TokenStream body = world_query::state_struct(query, names);
  const world_query::QueryTarget target{query.input.ident, query.lists.field_types};
  body.extend(world_query::world_query_impl(query, names, target, names.fetch_name));
  body.extend(query_filter_impl(query));
  // The constant gives the helper types a scope of their own, while trait impls inside it still
  // apply to the type everywhere.
  static const Template tmpl("const _: () = { #body };", {"body"});
  TokenStream out = tmpl({{"body", body}});
  out.extend(assertion_block(query));
  out.extend(world_query::dead_code_block(query, query.input.ident));
  return out;
}

zorv_syntax::Result<TokenStream> query_filter_expansion(const DeriveCall& call) {
  const zorv_syntax::DeriveInput& input = call.input;
  const world_query::QueryGenerics generics = world_query::query_generics(input.generics);
  const QueryFilterNames names = query_filter_names(input.ident, call.tokens);
  // A shape error returns here, before any output is generated.
  ZORV_ASSIGN_OR_RETURN(
      const zorv_syntax::Fields* fields,
      zorv_macro_utils::shape::get_struct_fields(input.data, "derive(WorldQuery)"));
  const world_query::QueryFields lists = world_query::query_fields(*fields);
  return query_filter_output({call.path, input, *fields, generics, lists}, names);
}

}  // namespace

// Returns plain tokens, so an error from the expansion has to be turned into output by `derive`.
TokenStream derive_query_filter_impl(const TokenStream& tokens) {
  return derive(tokens, {zorv_ecs_path, PathAt::after_parse}, query_filter_expansion);
}

}  // namespace zorv_ecs_macros::query_filter
