#include "zorv_ecs_macros/src/query_data_traits.h"

#include "zorv_ecs_macros/src/iter_chain.h"
#include "zorv_macro_utils/src/fq_std.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_ecs_macros::query_data {

using zorv_macro_utils::fq_std::FQIterator;
using zorv_macro_utils::fq_std::FQOption;
using zorv_syntax::Template;

namespace {

// What sets the struct's `QueryData` implementation apart from its
// read-only variant's.
struct QueryDataForm {
  const Ident& self_name;
  const Ident& item_name;
  bool is_read_only;
  const std::vector<TokenStream>& item_types;  // the types `shrink` and `fetch` forward to
};

TokenStream bool_literal(bool value) {
  return TokenStream(
      {zorv_syntax::Ident(value ? "true" : "false", zorv_syntax::Span::call_site())});
}

// Every field's accesses, in field order.
TokenStream iter_access_body(const QueryDataFields& lists) {
  static const Template access("<#F>::iter_access(&_state.#slot)", {"F", "slot"});
  std::vector<TokenStream> accesses;
  for (size_t i = 0; i < lists.types.size(); ++i) {
    accesses.push_back(access({{"F", lists.types[i]}, {"slot", lists.slots[i]}}));
  }
  return iter_chain::chain_iterators(accesses);
}

TokenStream query_data_impl(const zorv_syntax::Path& path, const QueryDataForm& form,
                            const QueryDataGenerics& generics, const QueryDataFields& lists,
                            const QueryDataNames& names) {
  static const Template tmpl(
      R"q(
    unsafe impl #IG #P::query::QueryData for #Name #TG #WC {
      const IS_READ_ONLY: bool = #is_read_only;
      const IS_ARCHETYPAL: bool = true #(&& <#item_types as #P::query::QueryData>::IS_ARCHETYPAL)*;
      type ReadOnly = #read_only_name #TG;
      type Item<#w, #s> = #item_name #TG_ws;

      fn shrink<#wlong: #wshort, #wshort, #s>(
        item: Self::Item<#wlong, #s>
      ) -> Self::Item<#wshort, #s> {
        #item_name {
          #(#members: <#item_types>::shrink(item.#members),)*
        }
      }

      fn provide_extra_access(
        state: &mut Self::State,
        access: &mut #P::query::Access,
        available_access: &#P::query::Access,
      ) {
        #(<#field_types>::provide_extra_access(&mut state.#slots, access, available_access);)*
      }

      #[doc = r" SAFETY: we call `fetch` for each member that implements `Fetch`."]
      #[inline(always)]
      unsafe fn fetch<#w, #s>(
        _state: &#s Self::State,
        _fetch: &mut <Self as #P::query::WorldQuery>::Fetch<#w>,
        _entity: #P::entity::Entity,
        _table_row: #P::storage::TableRow,
      ) -> #Option<Self::Item<#w, #s>> {
        #Option::Some(Self::Item {
          #(#members: <#item_types>::fetch(&_state.#slots, &mut _fetch.#slots, _entity, _table_row)?,)*
        })
      }

      fn iter_access(
        _state: &Self::State,
      ) -> impl #Iterator<Item = #P::query::EcsAccessType<'_>> {
        #accesses
      }
    }
  )q",
      {"IG",         "P",
       "Name",       "TG",
       "WC",         "is_read_only",
       "item_types", "read_only_name",
       "item_name",  "TG_ws",
       "members",    "field_types",
       "slots",      "accesses",
       "Option",     "Iterator",
       "w",          "s",
       "wlong",      "wshort"});
  return tmpl({{"IG", generics.plain.impl_generics},
               {"P", path},
               {"Name", form.self_name},
               {"TG", generics.plain.type_generics},
               {"WC", generics.plain.where_clause},
               {"is_read_only", bool_literal(form.is_read_only)},
               {"item_types", form.item_types},
               {"read_only_name", names.read_only_name},
               {"item_name", form.item_name},
               {"TG_ws", generics.ws.type_generics},
               {"members", lists.members},
               {"field_types", lists.types},
               {"slots", lists.slots},
               {"accesses", iter_access_body(lists)},
               {"Option", FQOption{}},
               {"Iterator", FQIterator{}},
               {"w", generics.lifetimes.w},
               {"s", generics.lifetimes.s},
               {"wlong", generics.lifetimes.wlong},
               {"wshort", generics.lifetimes.wshort}});
}

// `unsafe impl` or `impl` of a trait with no members, for `self_name`,
// under `where_clause`.
TokenStream marker_impl(const zorv_syntax::Path& path, bool is_unsafe, const char* trait,
                        const Ident& self_name, const QueryDataGenerics& generics,
                        const TokenStream& where_clause) {
  static const Template unsafe_keyword("unsafe");
  static const Template tmpl("#unsafety impl #IG #P::query::#Trait for #Name #TG #WC {}",
                             {"unsafety", "IG", "P", "Trait", "Name", "TG", "WC"});
  return tmpl({{"unsafety", is_unsafe ? unsafe_keyword() : TokenStream{}},
               {"IG", generics.plain.impl_generics},
               {"P", path},
               {"Trait", zorv_syntax::Ident(trait, zorv_syntax::Span::call_site())},
               {"Name", self_name},
               {"TG", generics.plain.type_generics},
               {"WC", where_clause}});
}

// `where for<'__a> F: bound, ... user predicates`: written even when empty.
TokenStream per_field_where(const TokenStream& bound, const QueryDataGenerics& generics,
                            const QueryDataFields& lists) {
  static const Template tmpl("where #(#predicate_types: #bound,)* #user_predicates",
                             {"predicate_types", "bound", "user_predicates"});
  return tmpl({{"predicate_types", lists.predicate_types},
               {"bound", bound},
               {"user_predicates", generics.user_predicates}});
}

TokenStream release_state_impl(const zorv_syntax::Path& path, const Ident& self_name,
                               const std::vector<TokenStream>& item_types,
                               const TokenStream& where_clause, const QueryDataGenerics& generics,
                               const QueryDataFields& lists) {
  static const Template tmpl(R"q(
    impl #IG #P::query::ReleaseStateQueryData for #Name #TG #WC {
      fn release_state<#w>(_item: Self::Item<#w, '_>) -> Self::Item<#w, 'static> {
        Self::Item {
          #(#members: <#item_types>::release_state(_item.#members),)*
        }
      }
    }
  )q",
                             {"IG", "P", "Name", "TG", "WC", "members", "item_types", "w"});
  return tmpl({{"IG", generics.plain.impl_generics},
               {"P", path},
               {"Name", self_name},
               {"TG", generics.plain.type_generics},
               {"WC", where_clause},
               {"members", lists.members},
               {"item_types", item_types},
               {"w", generics.lifetimes.w}});
}

TokenStream engine_trait(const zorv_syntax::Path& path, const char* trait) {
  static const Template tmpl("#P::query::#Trait", {"P", "Trait"});
  return tmpl({{"P", path}, {"Trait", zorv_syntax::Ident(trait, zorv_syntax::Span::call_site())}});
}

}  // namespace

TokenStream main_family(const zorv_syntax::Path& path, const Ident& name, bool is_mutable,
                        const QueryDataNames& names, const QueryDataGenerics& generics,
                        const QueryDataFields& lists) {
  TokenStream out = query_data_impl(path, {name, names.item_name, !is_mutable, lists.types},
                                    generics, lists, names);
  out.extend(marker_impl(path, true, "IterQueryData", name, generics,
                         per_field_where(engine_trait(path, "IterQueryData"), generics, lists)));
  out.extend(
      marker_impl(path, true, "SingleEntityQueryData", name, generics,
                  per_field_where(engine_trait(path, "SingleEntityQueryData"), generics, lists)));
  out.extend(release_state_impl(
      path, name, lists.types,
      per_field_where(engine_trait(path, "ReleaseStateQueryData"), generics, lists), generics,
      lists));
  out.extend(
      marker_impl(path, false, "ArchetypeQueryData", name, generics,
                  per_field_where(engine_trait(path, "ArchetypeQueryData"), generics, lists)));
  return out;
}

TokenStream read_only_family(const zorv_syntax::Path& path, const QueryDataNames& names,
                             const QueryDataGenerics& generics, const QueryDataFields& lists) {
  const Ident& name = names.read_only_name;
  const auto read_only_bound = [&](const char* trait) {
    static const Template tmpl("#P::query::QueryData<ReadOnly: #bound>", {"P", "bound"});
    return tmpl({{"P", path}, {"bound", engine_trait(path, trait)}});
  };
  TokenStream out = query_data_impl(
      path, {name, names.read_only_item_name, true, lists.read_only_types}, generics, lists, names);
  out.extend(marker_impl(path, true, "IterQueryData", name, generics, generics.plain.where_clause));
  out.extend(
      marker_impl(path, true, "SingleEntityQueryData", name, generics,
                  per_field_where(read_only_bound("SingleEntityQueryData"), generics, lists)));
  out.extend(release_state_impl(
      path, name, lists.read_only_types,
      per_field_where(read_only_bound("ReleaseStateQueryData"), generics, lists), generics, lists));
  out.extend(
      marker_impl(path, false, "ArchetypeQueryData", name, generics,
                  per_field_where(engine_trait(path, "ArchetypeQueryData"), generics, lists)));
  return out;
}

TokenStream read_only_query_data_impl(const zorv_syntax::Path& path, const QueryDataNames& names,
                                      const QueryDataGenerics& generics) {
  return marker_impl(path, true, "ReadOnlyQueryData", names.read_only_name, generics,
                     generics.plain.where_clause);
}

}  // namespace zorv_ecs_macros::query_data
