/*
 * Writes the Rust trait impls that make a derived struct and its read-only variant usable as query
 * data. `main_family` and `read_only_family` each describe one type as a `Family`, and
 * `family_impls` turns that record into five impls, so the two sides differ only in the record's
 * values. `read_only_query_data_impl` adds the read-only marker trait separately. All of them read
 * the same `QueryDataContext` and leave it unchanged.
 */
#include "zorv_ecs_macros/src/query_data_traits.h"

#include "zorv_ecs_macros/src/impl_bindings.h"
#include "zorv_ecs_macros/src/iter_chain.h"
#include "zorv_macro_utils/src/fq_std.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_ecs_macros::query_data {

using zorv_macro_utils::fq_std::FQIterator;
using zorv_macro_utils::fq_std::FQOption;
using zorv_syntax::Ident;
using zorv_syntax::Template;
using zorv_syntax::TokenStream;

namespace {

// What sets the struct's family apart from its read-only variant's.
struct Family {
  // The implementing type, and the types that `shrink`, `fetch` and
  // `release_state` forward to.
  world_query::QueryTarget target;
  // Refers to a name in the context, so a `Family` must not outlive the `QueryDataNames` it was
  // made from.
  const Ident& item_name;
  bool is_read_only;
  // These four are complete where clauses, keyword included, because the templates place them
  // directly before the impl's body.
  TokenStream iter_where;
  TokenStream single_entity_where;
  TokenStream release_state_where;
  TokenStream archetype_where;
};

// Rust's token streams represent `true` and `false` as identifiers, so an `Ident` is enough.
TokenStream bool_literal(bool value) {
  return TokenStream(
      {zorv_syntax::Ident(value ? "true" : "false", zorv_syntax::Span::call_site())});
}

// Every field's accesses, in field order.
TokenStream iter_access_body(const QueryDataFields& lists) {
  // Uses the struct's own field types for both families, because the read-only variant works on
  // the same state.
  static const Template access("<#F>::iter_access(&_state.#slot)", {"F", "slot"});
  std::vector<TokenStream> accesses;
  for (size_t i = 0; i < lists.field_types.size(); ++i) {
    accesses.push_back(access({{"F", lists.field_types[i]}, {"slot", lists.slots[i]}}));
  }
  // The generated method returns one `impl Iterator`, so the separate accesses have to be joined
  // into a single expression. A struct without fields passes an empty list.
  return iter_chain::chain_iterators(accesses);
}

// Item-side code (`shrink`, `fetch`, `IS_ARCHETYPAL`) goes through the family's `item_types`,
// while state-side code (`provide_extra_access`, `iter_access`) goes through the struct's
// `field_types`, as both families share one state type. In `fetch`, the `?` after each field makes
// the whole result `None` at the first field that yields `None`. For two fields `IS_ARCHETYPAL`
// becomes `true && first && second`; the leading `true` keeps the expression valid, and true, when
// there are no fields.
TokenStream query_data_impl(const QueryDataContext& c, const Family& family) {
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
  const QueryDataGenerics& generics = c.generics;
  // `IG`, `P`, `Name`, `TG` and `WC` are absent from this list because `impl_bindings` supplies
  // them from its first three arguments.
  return tmpl(impl_bindings(generics.plain, c.path, family.target.name,
                            {{"is_read_only", bool_literal(family.is_read_only)},
                             {"item_types", family.target.field_types},
                             {"read_only_name", c.names.read_only_name},
                             {"item_name", family.item_name},
                             {"TG_ws", generics.ws.type_generics},
                             {"members", c.lists.members},
                             {"field_types", c.lists.field_types},
                             {"slots", c.lists.slots},
                             {"accesses", iter_access_body(c.lists)},
                             {"Option", FQOption{}},
                             {"Iterator", FQIterator{}},
                             {"w", generics.lifetimes.w},
                             {"s", generics.lifetimes.s},
                             {"wlong", generics.lifetimes.wlong},
                             {"wshort", generics.lifetimes.wshort}}));
}

// `unsafe impl` or `impl` of a trait with no members, for `self_name`,
// under `where_clause`.
TokenStream marker_impl(const QueryDataContext& c, bool is_unsafe, const char* trait,
                        const Ident& self_name, const TokenStream& where_clause) {
  static const Template unsafe_keyword("unsafe");
  static const Template tmpl("#unsafety impl #IG #P::query::#Trait for #Name #TG #WC {}",
                             {"unsafety", "IG", "P", "Trait", "Name", "TG", "WC"});
  // An empty stream makes `#unsafety` vanish and leaves a plain `impl`. Rust rejects an impl whose
  // `unsafe` disagrees with the trait's declaration, so `is_unsafe` has to follow how the engine
  // declares `trait`.
  return tmpl({{"unsafety", is_unsafe ? unsafe_keyword() : TokenStream{}},
               {"IG", c.generics.plain.impl_generics},
               {"P", c.path},
               {"Trait", zorv_syntax::Ident(trait, zorv_syntax::Span::call_site())},
               {"Name", self_name},
               {"TG", c.generics.plain.type_generics},
               {"WC", where_clause}});
}

// `where for<'__a> F: bound, ... user predicates`: written even when empty.
TokenStream per_field_where(const QueryDataContext& c, const TokenStream& bound) {
  // Fields `A` and `B` with the user predicate `T: Copy` give `where for<'__a> A: bound, for<'__a>
  // B: bound, T: Copy`. The comma inside the repetition also separates the last field from the
  // user's predicates. Rust accepts a bare `where`, so neither part needs a check for being empty.
  static const Template tmpl("where #(#predicate_types: #bound,)* #user_predicates",
                             {"predicate_types", "bound", "user_predicates"});
  return tmpl({{"predicate_types", c.lists.predicate_types},
               {"bound", bound},
               {"user_predicates", c.generics.user_predicates}});
}

// Rebuilds the item member by member, which turns its state lifetime from `'_` into `'static`. The
// bounds in `release_state_where` are what let the per-field `release_state` calls compile.
TokenStream release_state_impl(const QueryDataContext& c, const Family& family) {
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
  return tmpl({{"IG", c.generics.plain.impl_generics},
               {"P", c.path},
               {"Name", family.target.name},
               {"TG", c.generics.plain.type_generics},
               {"WC", family.release_state_where},
               {"members", c.lists.members},
               {"item_types", family.target.field_types},
               {"w", c.generics.lifetimes.w}});
}

// Yields only the trait's path, such as `P::query::IterQueryData`, for use as a bound.
TokenStream engine_trait(const zorv_syntax::Path& path, const char* trait) {
  static const Template tmpl("#P::query::#Trait", {"P", "Trait"});
  return tmpl({{"P", path}, {"Trait", zorv_syntax::Ident(trait, zorv_syntax::Span::call_site())}});
}

// Emits the five impls for one type. `ArchetypeQueryData` is the one marker written without
// `unsafe`.
TokenStream family_impls(const QueryDataContext& c, const Family& family) {
  const Ident& name = family.target.name;
  TokenStream out = query_data_impl(c, family);
  out.extend(marker_impl(c, true, "IterQueryData", name, family.iter_where));
  out.extend(marker_impl(c, true, "SingleEntityQueryData", name, family.single_entity_where));
  out.extend(release_state_impl(c, family));
  out.extend(marker_impl(c, false, "ArchetypeQueryData", name, family.archetype_where));
  return out;
}

}  // namespace

// Each bound names the very trait being implemented, so the struct is, for example,
// `IterQueryData` only where every field is. `IS_READ_ONLY` is the negation of the `mutable`
// attribute.
TokenStream main_family(const QueryDataContext& c) {
  const auto bound = [&](const char* trait) {
    return per_field_where(c, engine_trait(c.path, trait));
  };
  return family_impls(c, {c.struct_target(), c.names.item_name, !c.attributes.mutable_,
                          bound("IterQueryData"), bound("SingleEntityQueryData"),
                          bound("ReleaseStateQueryData"), bound("ArchetypeQueryData")});
}

// Without `mutable` the read-only name is the struct's own, so emitting this beside `main_family`
// would implement the same traits twice for one type. `IterQueryData` needs no per-field bound
// here, only the struct's own where clause. The archetype bound sits on the struct's field types
// directly, not on their read-only types.
TokenStream read_only_family(const QueryDataContext& c) {
  // The variant's single-entity and release-state bounds are stated on the
  // struct's field types, through their read-only types.
  const auto read_only_bound = [&](const char* trait) {
    // Bounds the associated type in place, as in `for<'__a> F: P::query::QueryData<ReadOnly:
    // P::query::SingleEntityQueryData>`.
    static const Template tmpl("#P::query::QueryData<ReadOnly: #bound>", {"P", "bound"});
    return per_field_where(c, tmpl({{"P", c.path}, {"bound", engine_trait(c.path, trait)}}));
  };
  return family_impls(
      c, {c.read_only_target(), c.names.read_only_item_name, true, c.generics.plain.where_clause,
          read_only_bound("SingleEntityQueryData"), read_only_bound("ReleaseStateQueryData"),
          per_field_where(c, engine_trait(c.path, "ArchetypeQueryData"))});
}

// Marks the variant with `mutable` and the struct itself without, since `read_only_name` holds
// whichever applies. The where clause puts no bound on the fields; `assertion_block` is what
// checks that they are read-only.
TokenStream read_only_query_data_impl(const QueryDataContext& c) {
  return marker_impl(c, true, "ReadOnlyQueryData", c.names.read_only_name,
                     c.generics.plain.where_clause);
}

}  // namespace zorv_ecs_macros::query_data
