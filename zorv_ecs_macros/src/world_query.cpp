#include "zorv_ecs_macros/src/world_query.h"

#include <string>
#include <utility>

#include "zorv_macro_utils/src/fq_std.h"
#include "zorv_macro_utils/src/label.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_ecs_macros::world_query {

using zorv_macro_utils::fq_std::FQClone;
using zorv_macro_utils::fq_std::FQOption;
using zorv_syntax::Template;

QueryLifetimes query_lifetimes(const zorv_syntax::Generics& generics) {
  using zorv_macro_utils::label::fresh_lifetime;
  return {fresh_lifetime("__w", generics), fresh_lifetime("__s", generics),
          fresh_lifetime("__wlong", generics), fresh_lifetime("__wshort", generics),
          fresh_lifetime("__a", generics)};
}

zorv_syntax::SplitGenerics split_with_lifetimes(
    zorv_syntax::Generics generics, std::initializer_list<zorv_syntax::Lifetime> lifetimes) {
  size_t index = 0;
  for (const zorv_syntax::Lifetime& lifetime : lifetimes) {
    zorv_syntax::LifetimeParam param{{}, lifetime, std::nullopt, {}};
    generics.insert_param(index++, zorv_syntax::GenericParam{std::move(param)});
  }
  return generics.split_for_impl();
}

namespace {

// Binds the item's lifetimes that a type names to the lifetimes of a binder,
// the first to `a`, each further one to a fresh `a` with a number appended.
class LifetimeBinder {
 public:
  LifetimeBinder(const zorv_syntax::Generics& generics, const zorv_syntax::Lifetime& a)
      : generics_(generics), a_(a) {}

  TokenStream rebind(const TokenStream& tokens) {
    TokenStream out;
    const auto& trees = tokens.trees();
    for (size_t i = 0; i < trees.size(); ++i) {
      const zorv_syntax::TokenTree& tree = trees[i];
      if (tree.is_group()) {
        const zorv_syntax::Group& group = tree.group();
        out.push(zorv_syntax::Group(group.delimiter(), rebind(group.stream()), group.span(),
                                    group.span_open(), group.span_close()));
      } else if (tree.is_punct('\'') && i + 1 < trees.size() && trees[i + 1].is_ident() &&
                 declared(trees[i + 1].ident().text())) {
        const Ident& name = trees[i + 1].ident();
        out.push(tree);
        out.push(Ident(bound_name(name.text()), name.span()));
        ++i;
      } else {
        out.push(tree);
      }
    }
    return out;
  }

  // The binder's lifetimes, in the order the type first names them; `a`
  // alone when it names none.
  std::vector<zorv_syntax::Lifetime> binder() const {
    if (bound_.empty()) return {a_};
    std::vector<zorv_syntax::Lifetime> lifetimes;
    for (const auto& [name, lifetime] : bound_) lifetimes.push_back(lifetime);
    return lifetimes;
  }

 private:
  bool declared(const std::string& name) const {
    for (const auto* param : generics_.lifetimes()) {
      if (param->lifetime.ident.text() == name) return true;
    }
    return false;
  }

  std::string bound_name(const std::string& name) {
    for (const auto& [item_name, lifetime] : bound_) {
      if (item_name == name) return lifetime.ident.text();
    }
    bound_.emplace_back(
        name, bound_.empty() ? a_
                             : zorv_macro_utils::label::fresh_lifetime(
                                   a_.ident.text() + std::to_string(bound_.size()), generics_));
    return bound_.back().second.ident.text();
  }

  const zorv_syntax::Generics& generics_;
  const zorv_syntax::Lifetime& a_;
  std::vector<std::pair<std::string, zorv_syntax::Lifetime>> bound_;
};

}  // namespace

std::vector<TokenStream> higher_ranked_types(const std::vector<TokenStream>& types,
                                             const zorv_syntax::Generics& generics,
                                             const zorv_syntax::Lifetime& a) {
  static const Template predicate_type("for<#(#binder),*> #F", {"binder", "F"});
  std::vector<TokenStream> out;
  for (const TokenStream& type : types) {
    LifetimeBinder binder(generics, a);
    const TokenStream rebound = binder.rebind(type);
    out.push_back(predicate_type({{"binder", binder.binder()}, {"F", rebound}}));
  }
  return out;
}

std::vector<Ident> field_slots(const std::vector<Member>& members) {
  std::vector<Ident> slots;
  for (const Member& member : members) {
    slots.push_back(zorv_syntax::format_ident("field{}", {member}, member.span));
  }
  return slots;
}

std::vector<TokenStream> field_types(const Fields& fields) {
  std::vector<TokenStream> types;
  for (const auto* field : fields.fields.values()) types.push_back(field->type.tokens);
  return types;
}

TokenStream state_struct(const Path& path, const Ident& struct_name, const Visibility& vis,
                         const Ident& state_name, const TokenStream& impl_generics,
                         const TokenStream& where_clause, const std::vector<Ident>& slots,
                         const std::vector<TokenStream>& field_types) {
  static const Template tmpl(
      R"q(
    #[doc(hidden)]
    #[doc = ::core::concat!(
      "Automatically generated internal [`WorldQuery`](",
      ::core::stringify!(#P),
      "::query::WorldQuery) state type for [`",
      ::core::stringify!(#Name),
      "`], used for caching."
    )]
    #vis struct #state_name #IG #WC {
      #(#slots: <#field_types as #P::query::WorldQuery>::State,)*
    }
  )q",
      {"P", "Name", "vis", "state_name", "IG", "WC", "slots", "field_types"});
  return tmpl({{"P", path},
               {"Name", struct_name},
               {"vis", vis},
               {"state_name", state_name},
               {"IG", impl_generics},
               {"WC", where_clause},
               {"slots", slots},
               {"field_types", field_types}});
}

TokenStream item_type(const Fields& fields, const TokenStream& derive_attr,
                      const TokenStream& item_doc, const Ident& struct_name, const Visibility& vis,
                      const Ident& item_name, const std::vector<TokenStream>& field_item_types,
                      const TokenStream& impl_generics_ws,
                      const std::vector<std::vector<Attribute>>& field_attrs,
                      const std::vector<Visibility>& field_visibilities,
                      const std::vector<Member>& members, const TokenStream& type_generics,
                      const TokenStream& type_generics_ws, const TokenStream& where_clause_ws) {
  if (fields.kind == Fields::Kind::Named && !fields.empty()) {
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
                         {"item_doc", item_doc},
                         {"vis", vis},
                         {"item_name", item_name},
                         {"IG_ws", impl_generics_ws},
                         {"WC_ws", where_clause_ws},
                         {"field_attrs", field_attrs},
                         {"field_visibilities", field_visibilities},
                         {"members", members},
                         {"field_item_types", field_item_types}});
  }
  if (fields.kind == Fields::Kind::Unnamed && !fields.empty()) {
    static const Template tuple_struct(R"q(
      #derive_attr
      #[doc = #item_doc]
      #vis struct #item_name #IG_ws (#(#field_visibilities #field_item_types,)*) #WC_ws;
    )q",
                                       {"derive_attr", "item_doc", "vis", "item_name", "IG_ws",
                                        "WC_ws", "field_visibilities", "field_item_types"});
    return tuple_struct({{"derive_attr", derive_attr},
                         {"item_doc", item_doc},
                         {"vis", vis},
                         {"item_name", item_name},
                         {"IG_ws", impl_generics_ws},
                         {"WC_ws", where_clause_ws},
                         {"field_visibilities", field_visibilities},
                         {"field_item_types", field_item_types}});
  }
  static const Template alias("#[doc = #item_doc] #vis type #item_name #TG_ws = #struct_name #TG;",
                              {"item_doc", "vis", "item_name", "TG_ws", "struct_name", "TG"});
  return alias({{"item_doc", item_doc},
                {"vis", vis},
                {"item_name", item_name},
                {"TG_ws", type_generics_ws},
                {"struct_name", struct_name},
                {"TG", type_generics}});
}

TokenStream item_struct(const Path& path, const Fields& fields, const TokenStream& derive_attr,
                        const Ident& struct_name, const Visibility& vis, const Ident& item_name,
                        const std::vector<TokenStream>& field_types,
                        const TokenStream& impl_generics_ws,
                        const std::vector<std::vector<Attribute>>& field_attrs,
                        const std::vector<Visibility>& field_visibilities,
                        const std::vector<Member>& members, const TokenStream& type_generics,
                        const TokenStream& type_generics_ws, const TokenStream& where_clause_ws,
                        const QueryLifetimes& lifetimes) {
  static const Template doc_concat(R"q(
    ::core::concat!(
      "Automatically generated [`WorldQuery`](",
      ::core::stringify!(#P),
      "::query::WorldQuery) item type for [`",
      ::core::stringify!(#struct_name),
      "`], returned when iterating over query results."
    )
  )q",
                                   {"P", "struct_name"});
  const TokenStream item_doc = doc_concat({{"P", path}, {"struct_name", struct_name}});
  std::vector<TokenStream> field_item_types;
  for (const TokenStream& type : field_types) {
    static const Template field_item_type("<#F as #P::query::QueryData>::Item<#w, #s>",
                                          {"F", "P", "w", "s"});
    field_item_types.push_back(
        field_item_type({{"F", type}, {"P", path}, {"w", lifetimes.w}, {"s", lifetimes.s}}));
  }
  return item_type(fields, derive_attr, item_doc, struct_name, vis, item_name, field_item_types,
                   impl_generics_ws, field_attrs, field_visibilities, members, type_generics,
                   type_generics_ws, where_clause_ws);
}

namespace {

TokenStream fetch_struct(const Path& path, const Ident& struct_name, const Visibility& vis,
                         const Ident& fetch_name, const std::vector<TokenStream>& field_types,
                         const TokenStream& impl_generics_w, const std::vector<Ident>& slots,
                         const Ident& marker_name, const TokenStream& where_clause_w,
                         const zorv_syntax::Lifetime& w) {
  static const Template tmpl(R"q(
    #[doc(hidden)]
    #[doc = ::core::concat!(
      "Automatically generated internal [`WorldQuery`](",
      ::core::stringify!(#P),
      "::query::WorldQuery) fetch type for [`",
      ::core::stringify!(#struct_name),
      "`], used to define the world data accessed by this query."
    )]
    #vis struct #fetch_name #IG_w #WC_w {
      #(#slots: <#field_types as #P::query::WorldQuery>::Fetch<#w>,)*
      #marker_name: &#w (),
    }
  )q",
                             {"P", "struct_name", "vis", "fetch_name", "IG_w", "WC_w", "slots",
                              "field_types", "marker_name", "w"});
  return tmpl({{"P", path},
               {"struct_name", struct_name},
               {"vis", vis},
               {"fetch_name", fetch_name},
               {"IG_w", impl_generics_w},
               {"WC_w", where_clause_w},
               {"slots", slots},
               {"field_types", field_types},
               {"marker_name", marker_name},
               {"w", w}});
}

TokenStream fetch_clone_impl(const Ident& fetch_name, const TokenStream& impl_generics_w,
                             const TokenStream& type_generics_w, const std::vector<Ident>& slots,
                             const Ident& marker_name, const TokenStream& where_clause_w) {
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
  return tmpl({{"IG_w", impl_generics_w},
               {"Clone", FQClone{}},
               {"fetch_name", fetch_name},
               {"TG_w", type_generics_w},
               {"WC_w", where_clause_w},
               {"slots", slots},
               {"marker_name", marker_name}});
}

TokenStream world_query_trait_impl(
    const Path& path, const Ident& struct_name, const Ident& fetch_name,
    const std::vector<TokenStream>& field_types, const TokenStream& impl_generics,
    const TokenStream& type_generics, const TokenStream& type_generics_w,
    const std::vector<Ident>& slots, const Ident& marker_name, const Ident& state_name,
    const TokenStream& where_clause, const QueryLifetimes& lifetimes) {
  static const Template tmpl(
      R"q(
    unsafe impl #IG #P::query::WorldQuery for #struct_name #TG #WC {
      type Fetch<#w> = #fetch_name #TG_w;
      type State = #state_name #TG;

      fn shrink_fetch<#wlong: #wshort, #wshort>(
        fetch: <#struct_name #TG as #P::query::WorldQuery>::Fetch<#wlong>
      ) -> <#struct_name #TG as #P::query::WorldQuery>::Fetch<#wshort> {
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
      {"IG", "P", "struct_name", "TG", "WC", "fetch_name", "TG_w", "state_name", "slots",
       "field_types", "marker_name", "Option", "w", "s", "wlong", "wshort"});
  return tmpl({{"IG", impl_generics},
               {"P", path},
               {"struct_name", struct_name},
               {"TG", type_generics},
               {"WC", where_clause},
               {"fetch_name", fetch_name},
               {"TG_w", type_generics_w},
               {"state_name", state_name},
               {"slots", slots},
               {"field_types", field_types},
               {"marker_name", marker_name},
               {"Option", FQOption{}},
               {"w", lifetimes.w},
               {"s", lifetimes.s},
               {"wlong", lifetimes.wlong},
               {"wshort", lifetimes.wshort}});
}

}  // namespace

TokenStream world_query_impl(const Path& path, const Ident& struct_name, const Visibility& vis,
                             const Ident& fetch_name, const std::vector<TokenStream>& field_types,
                             const TokenStream& impl_generics, const TokenStream& impl_generics_w,
                             const TokenStream& type_generics, const TokenStream& type_generics_w,
                             const std::vector<Ident>& slots, const Ident& marker_name,
                             const Ident& state_name, const TokenStream& where_clause,
                             const TokenStream& where_clause_w, const QueryLifetimes& lifetimes) {
  TokenStream out = fetch_struct(path, struct_name, vis, fetch_name, field_types, impl_generics_w,
                                 slots, marker_name, where_clause_w, lifetimes.w);
  out.extend(fetch_clone_impl(fetch_name, impl_generics_w, type_generics_w, slots, marker_name,
                              where_clause_w));
  out.extend(world_query_trait_impl(path, struct_name, fetch_name, field_types, impl_generics,
                                    type_generics, type_generics_w, slots, marker_name, state_name,
                                    where_clause, lifetimes));
  return out;
}

}  // namespace zorv_ecs_macros::world_query
