/*
 * Emits, as Rust tokens, the types and trait implementation behind a derived query: state struct,
 * item type, fetch struct with its `Clone`, and the `WorldQuery` implementation. The pieces refer
 * to one another by name and by slot, so one derive must pass the same names and query context to
 * all of them. A QueryTarget supplies the type name and field types being served, while the state
 * struct is built from the input's own field types and shared by name. Repetitions pair slots and
 * field types by position, so those lists must be equally long and in the same order.
 */
#include "zorv_ecs_macros/src/world_query.h"

#include <vector>

#include "zorv_ecs_macros/src/impl_bindings.h"
#include "zorv_macro_utils/src/fq_std.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_ecs_macros::world_query {

using zorv_macro_utils::fq_std::FQClone;
using zorv_macro_utils::fq_std::FQOption;
using zorv_syntax::Fields;
using zorv_syntax::Ident;
using zorv_syntax::Path;
using zorv_syntax::Template;
using zorv_syntax::TokenStream;

// The texts become string literal tokens here, so generated_doc only has to interpolate them.
GeneratedDoc::GeneratedDoc(std::string_view before, std::string_view between,
                           std::string_view after, bool trailing_comma)
    : before(zorv_syntax::Literal::string(before)),
      between(zorv_syntax::Literal::string(between)),
      after(zorv_syntax::Literal::string(after)) {
  // Left empty, `comma` adds no token after the last argument. `concat!` accepts both forms, so
  // the resulting doc text is the same.
  if (trailing_comma)
    comma.emplace(',', zorv_syntax::Spacing::Alone, zorv_syntax::Span::call_site());
}

// Yields an expression rather than a finished string: the Rust compiler joins the parts when it
// expands `concat!`. With path `ecs`, name `Foo` and the text of state_struct, the doc links to
// `ecs::query::WorldQuery` and ends in "state type for [`Foo`], used for caching."
TokenStream generated_doc(const Path& path, const Ident& name, const GeneratedDoc& text) {
  static const Template tmpl(R"q(
    ::core::concat!(
      #before,
      ::core::stringify!(#P),
      #between,
      ::core::stringify!(#Name),
      #after #comma
    )
  )q",
                             {"before", "P", "between", "Name", "after", "comma"});
  return tmpl({{"before", text.before},
               {"P", path},
               {"between", text.between},
               {"Name", name},
               {"after", text.after},
               {"comma", text.comma}});
}

// Uses the plain generics because the trait's `State` takes no world lifetime, unlike its `Fetch`.
// Slots, not members, name the fields: the struct is braced even for a tuple query, and a member
// such as `0` cannot be declared as a field name in braces.
TokenStream state_struct(const QueryContext& query, const WorldQueryNames& names) {
  static const GeneratedDoc kDoc{"Automatically generated internal [`WorldQuery`](",
                                 "::query::WorldQuery) state type for [`", "`], used for caching."};
  // With path `ecs`, a field of type `&'static A` gets a slot of type `<&'static A as
  // ecs::query::WorldQuery>::State`.
  static const Template tmpl(R"q(
    #[doc(hidden)]
    #[doc = #doc]
    #vis struct #state_name #IG #WC {
      #(#slots: <#field_types as #P::query::WorldQuery>::State,)*
    }
  )q",
                             {"doc", "vis", "state_name", "IG", "WC", "slots", "field_types", "P"});
  return tmpl({{"doc", generated_doc(query.path, query.input.ident, kDoc)},
               {"vis", query.input.vis},
               {"state_name", names.state_name},
               {"IG", query.generics.plain.impl_generics},
               {"WC", query.generics.plain.where_clause},
               {"slots", query.lists.slots},
               {"field_types", query.lists.field_types},
               {"P", query.path}});
}

// Chooses among three shapes by field kind and count. `struct Foo {}`, `struct Foo();` and `struct
// Foo;` all fall through to the alias, since both tests also demand at least one field.
TokenStream item_type(const QueryContext& query, const TokenStream& derive_attr,
                      const QueryTarget& target, const ItemType& item) {
  const QueryGenerics& generics = query.generics;
  const QueryFields& lists = query.lists;
  // Attributes, visibilities, members and item types advance together, one set per field, and the
  // inner repetition writes out the attributes of that field. The `ws` generics must declare both
  // query lifetimes, because the item types that item_struct passes in name both.
  if (query.fields.kind == Fields::Kind::Named && !query.fields.empty()) {
    static const Template named_struct(
        R"q(
      #derive_attr
      #[doc = #item_doc]
      #vis struct #item_name #IG_ws #WC_ws {
        #(#(#field_attrs)* #field_visibilities #members: #field_item_types,)*
      }
    )q",
        {"derive_attr", "item_doc", "vis", "item_name", "IG_ws", "WC_ws", "field_attrs",
         "field_visibilities", "members", "field_item_types"});
    return named_struct({{"derive_attr", derive_attr},
                         {"item_doc", item.doc},
                         {"vis", query.input.vis},
                         {"item_name", item.name},
                         {"IG_ws", generics.ws.impl_generics},
                         {"WC_ws", generics.ws.where_clause},
                         {"field_attrs", lists.field_attrs},
                         {"field_visibilities", lists.field_visibilities},
                         {"members", lists.members},
                         {"field_item_types", item.field_types}});
  }
  // Tuple fields are positional, so no members are written and the item types must be in
  // declaration order. The where clause follows the field list because Rust's grammar puts it
  // there for tuple structs.
  if (query.fields.kind == Fields::Kind::Unnamed && !query.fields.empty()) {
    static const Template tuple_struct(R"q(
      #derive_attr
      #[doc = #item_doc]
      #vis struct #item_name #IG_ws (#(#field_visibilities #field_item_types,)*) #WC_ws;
    )q",
                                       {"derive_attr", "item_doc", "vis", "item_name", "IG_ws",
                                        "WC_ws", "field_visibilities", "field_item_types"});
    return tuple_struct({{"derive_attr", derive_attr},
                         {"item_doc", item.doc},
                         {"vis", query.input.vis},
                         {"item_name", item.name},
                         {"IG_ws", generics.ws.impl_generics},
                         {"WC_ws", generics.ws.where_clause},
                         {"field_visibilities", lists.field_visibilities},
                         {"field_item_types", item.field_types}});
  }
  // Without fields there is nothing to project, so the item is the target itself. `derive_attr` is
  // not used, as Rust allows no derive on a type alias. The left side takes the `ws` parameters,
  // so the item is named with the same arguments as in the other two shapes; the right side passes
  // on just the plain ones that the target declares.
  static const Template alias("#[doc = #item_doc] #vis type #item_name #TG_ws = #struct_name #TG;",
                              {"item_doc", "vis", "item_name", "TG_ws", "struct_name", "TG"});
  return alias({{"item_doc", item.doc},
                {"vis", query.input.vis},
                {"item_name", item.name},
                {"TG_ws", generics.ws.type_generics},
                {"struct_name", target.name},
                {"TG", generics.plain.type_generics}});
}

// Projects each field type of the target through `QueryData::Item` and leaves the shape to
// item_type. With path `ecs` and lifetimes `'w` and `'s`, a field type `F` becomes `<F as
// ecs::query::QueryData>::Item<'w, 's>`.
TokenStream item_struct(const QueryContext& query, const TokenStream& derive_attr,
                        const QueryTarget& target, const Ident& item_name) {
  static const GeneratedDoc kDoc{"Automatically generated [`WorldQuery`](",
                                 "::query::WorldQuery) item type for [`",
                                 "`], returned when iterating over query results."};
  const QueryLifetimes& lifetimes = query.generics.lifetimes;
  static const Template field_item_type("<#F as #P::query::QueryData>::Item<#w, #s>",
                                        {"F", "P", "w", "s"});
  std::vector<TokenStream> field_item_types;
  // Pushed in field order, which item_type relies on to pair these types with members and
  // visibilities.
  for (const TokenStream& type : target.field_types) {
    field_item_types.push_back(
        field_item_type({{"F", type}, {"P", query.path}, {"w", lifetimes.w}, {"s", lifetimes.s}}));
  }
  // Kept in a local because ItemType holds references: the doc and the field types have to live
  // until item_type returns.
  const TokenStream doc = generated_doc(query.path, target.name, kDoc);
  return item_type(query, derive_attr, target, {item_name, doc, field_item_types});
}

namespace {

// The marker field is there for the lifetime: Rust rejects a struct whose lifetime parameter no
// field uses, which would happen for a query without fields. The slot types come from the target
// and not from the input, so two targets need two fetch structs under different names.
TokenStream fetch_struct(const QueryContext& query, const WorldQueryNames& names,
                         const QueryTarget& target, const Ident& fetch_name) {
  static const GeneratedDoc kDoc{"Automatically generated internal [`WorldQuery`](",
                                 "::query::WorldQuery) fetch type for [`",
                                 "`], used to define the world data accessed by this query."};
  static const Template tmpl(R"q(
    #[doc(hidden)]
    #[doc = #doc]
    #vis struct #fetch_name #IG_w #WC_w {
      #(#slots: <#field_types as #P::query::WorldQuery>::Fetch<#w>,)*
      #marker_name: &#w (),
    }
  )q",
                             {"doc", "vis", "fetch_name", "IG_w", "WC_w", "slots", "field_types",
                              "P", "w", "marker_name"});
  return tmpl({{"doc", generated_doc(query.path, target.name, kDoc)},
               {"vis", query.input.vis},
               {"fetch_name", fetch_name},
               {"IG_w", query.generics.w.impl_generics},
               {"WC_w", query.generics.w.where_clause},
               {"slots", query.lists.slots},
               {"field_types", target.field_types},
               {"P", query.path},
               {"w", query.generics.lifetimes.w},
               {"marker_name", names.marker_name}});
}

// Written out rather than derived, because a derived `Clone` would demand `Clone` of every type
// parameter. Here just the struct's own generics and where clause apply, and each slot is copied
// through its own `clone`.
TokenStream fetch_clone_impl(const QueryContext& query, const WorldQueryNames& names,
                             const Ident& fetch_name) {
  // The marker is made anew instead of cloned; Rust promotes `&()` to a static reference, so it
  // fits any lifetime.
  static const Template tmpl(
      R"q(
    impl #IG_w #Clone for #fetch_name #TG_w #WC_w {
      fn clone(&self) -> Self {
        Self {
          #(#slots: self.#slots.clone(),)*
          #marker_name: &(),
        }
      }
    }
  )q",
      {"IG_w", "Clone", "fetch_name", "TG_w", "WC_w", "slots", "marker_name"});
  return tmpl({{"IG_w", query.generics.w.impl_generics},
               {"Clone", FQClone{}},
               {"fetch_name", fetch_name},
               {"TG_w", query.generics.w.type_generics},
               {"WC_w", query.generics.w.where_clause},
               {"slots", query.lists.slots},
               {"marker_name", names.marker_name}});
}

// Most methods fan out to the same method of every field, handing it that field's slot of the
// fetch, the state or both. The state slots are typed from the input's field types while the calls
// go through the target's, so at each position the two types must share one `State` type, or the
// generated code does not compile.
TokenStream world_query_trait_impl(const QueryContext& query, const WorldQueryNames& names,
                                   const QueryTarget& target, const Ident& fetch_name) {
  // The folds begin with `true`: two fields `A` and `B` give `true && <A>::IS_DENSE &&
  // <B>::IS_DENSE`, and a query without fields is dense and matches every component set. get_state
  // gives None at the first field whose state is absent, whereas init_state takes the world
  // mutably and returns a full state. Parameters with a leading underscore raise no unused warning
  // when the repetitions expand to nothing.
  static const Template tmpl(
      R"q(
    unsafe impl #IG #P::query::WorldQuery for #Name #TG #WC {
      type Fetch<#w> = #fetch_name #TG_w;
      type State = #state_name #TG;

      fn shrink_fetch<#wlong: #wshort, #wshort>(
        fetch: <#Name #TG as #P::query::WorldQuery>::Fetch<#wlong>
      ) -> <#Name #TG as #P::query::WorldQuery>::Fetch<#wshort> {
        #fetch_name {
          #(#slots: <#field_types>::shrink_fetch(fetch.#slots),)*
          #marker_name: &(),
        }
      }

      unsafe fn init_fetch<#w, #s>(
        _world: #P::world::unsafe_world_cell::UnsafeWorldCell<#w>,
        state: &#s Self::State,
        _last_run: #P::change_detection::Tick,
        _this_run: #P::change_detection::Tick,
      ) -> <Self as #P::query::WorldQuery>::Fetch<#w> {
        #fetch_name {
          #(#slots: <#field_types>::init_fetch(_world, &state.#slots, _last_run, _this_run,),)*
          #marker_name: &(),
        }
      }

      const IS_DENSE: bool = true #(&& <#field_types>::IS_DENSE)*;

      #[doc = r" SAFETY: we call `set_archetype` for each member that implements `Fetch`"]
      #[inline]
      unsafe fn set_archetype<#w, #s>(
        _fetch: &mut <Self as #P::query::WorldQuery>::Fetch<#w>,
        _state: &#s Self::State,
        _archetype: &#w #P::archetype::Archetype,
        _table: &#w #P::storage::Table
      ) {
        #(<#field_types>::set_archetype(&mut _fetch.#slots, &_state.#slots, _archetype, _table);)*
      }

      #[doc = r" SAFETY: we call `set_table` for each member that implements `Fetch`"]
      #[inline]
      unsafe fn set_table<#w, #s>(
        _fetch: &mut <Self as #P::query::WorldQuery>::Fetch<#w>,
        _state: &#s Self::State,
        _table: &#w #P::storage::Table
      ) {
        #(<#field_types>::set_table(&mut _fetch.#slots, &_state.#slots, _table);)*
      }

      fn update_component_access(state: &Self::State, _access: &mut #P::query::FilteredAccess) {
        #(<#field_types>::update_component_access(&state.#slots, _access);)*
      }

      fn init_nested_access(
        state: &Self::State,
        _system_name: #Option<&str>,
        _component_access_set: &mut #P::query::FilteredAccessSet,
        _world: #P::world::unsafe_world_cell::UnsafeWorldCell,
      ) {
        #(<#field_types>::init_nested_access(&state.#slots, _system_name, _component_access_set, _world);)*
      }

      fn init_state(world: &mut #P::world::World) -> #state_name #TG {
        #state_name {
          #(#slots: <#field_types>::init_state(world),)*
        }
      }

      fn get_state(components: &#P::component::Components) -> #Option<#state_name #TG> {
        #Option::Some(#state_name {
          #(#slots: <#field_types>::get_state(components)?,)*
        })
      }

      fn matches_component_set(
        state: &Self::State,
        _set_contains_id: &impl ::core::ops::Fn(#P::component::ComponentId) -> bool
      ) -> bool {
        true #(&& <#field_types>::matches_component_set(&state.#slots, _set_contains_id))*
      }

      fn update_archetypes(
        _state: &mut Self::State,
        _world: #P::world::unsafe_world_cell::UnsafeWorldCell
      ) {
        #(<#field_types>::update_archetypes(&mut _state.#slots, _world);)*
      }
    }
  )q",
      {"IG", "P", "Name", "TG", "WC", "fetch_name", "TG_w", "state_name", "slots", "field_types",
       "marker_name", "Option", "w", "s", "wlong", "wshort"});
  // impl_bindings supplies the placeholders that the list below lacks: `IG`, `P`, `Name`, `TG` and
  // `WC`. It gets the plain generics, because the world lifetime is a parameter of the associated
  // type `Fetch` and not of the implementation; the `w` generics appear just as arguments of the
  // fetch struct.
  const QueryGenerics& generics = query.generics;
  // `wlong` and `wshort` serve shrink_fetch alone, which rebuilds the fetch slot by slot to move
  // from the longer lifetime to the shorter.
  return tmpl(impl_bindings(generics.plain, query.path, target.name,
                            {{"fetch_name", fetch_name},
                             {"TG_w", generics.w.type_generics},
                             {"state_name", names.state_name},
                             {"slots", query.lists.slots},
                             {"field_types", target.field_types},
                             {"marker_name", names.marker_name},
                             {"Option", FQOption{}},
                             {"w", generics.lifetimes.w},
                             {"s", generics.lifetimes.s},
                             {"wlong", generics.lifetimes.wlong},
                             {"wshort", generics.lifetimes.wshort}}));
}

}  // namespace

// The state struct is not part of the result: the caller has to emit state_struct once under
// `names.state_name`, even when it calls this for two targets. Each target needs its own
// `fetch_name`, since every call declares a struct of that name.
TokenStream world_query_impl(const QueryContext& query, const WorldQueryNames& names,
                             const QueryTarget& target, const Ident& fetch_name) {
  // All three parts get the same `fetch_name`. Their order is free, as Rust items may refer to
  // items declared later.
  TokenStream out = fetch_struct(query, names, target, fetch_name);
  out.extend(fetch_clone_impl(query, names, fetch_name));
  out.extend(world_query_trait_impl(query, names, target, fetch_name));
  return out;
}

// The generated function is not called; compiling its body is enough for the fields to count as
// read. For members `a` and `b` the body is `q.a; q.b; q2.a; q2.b;`, so the read-only type must
// have the same members and take the same plain generics as the input.
TokenStream dead_code_block(const QueryContext& query, const Ident& read_only_name) {
  // `const _` introduces no name, so the blocks of several derives in one module do not clash. The
  // `allow` covers the uncalled function itself.
  static const Template tmpl(R"q(
    #[allow(dead_code)]
    const _: () = {
      fn dead_code_workaround #IG (q: #Name #TG, q2: #read_only_name #TG) #WC {
        #(q.#members;)*
        #(q2.#members;)*
      }
    };
  )q",
                             {"IG", "Name", "TG", "read_only_name", "WC", "members"});
  // Members and not slots, since the access goes to the query struct itself, where a tuple field
  // is read as `q.0`.
  return tmpl({{"IG", query.generics.plain.impl_generics},
               {"Name", query.input.ident},
               {"TG", query.generics.plain.type_generics},
               {"read_only_name", read_only_name},
               {"WC", query.generics.plain.where_clause},
               {"members", query.lists.members}});
}

}  // namespace zorv_ecs_macros::world_query
