/*
 * Generates a MapEntities implementation whose method body comes from the shared map_entities
 * logic. The expansion asks for that body first and then sets it into a template under the item's
 * own generics.
 */
#include "zorv_ecs_macro_logic/src/map_entities.h"

#include "zorv_ecs_macros/src/engine_path.h"
#include "zorv_ecs_macros/src/entry.h"
#include "zorv_ecs_macros/src/lib.h"
#include "zorv_syntax/src/quote.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macros {

using zorv_syntax::TokenStream;

namespace {

TokenStream map_entities_expansion(const DeriveCall& call) {
  const zorv_syntax::DeriveInput& input = call.input;
  const zorv_syntax::Path& path = call.path;
  // The body is generated around the identifier `self`, so it has to be placed in a method with a
  // self receiver, as the template does.
  const auto body = zorv_ecs_macro_logic::map_entities::map_entities(
      input.data, path, zorv_syntax::Ident("self", {}), false, false, std::nullopt);
  // The generics are split as written; no predicate is added to the where clause here.
  const auto split = input.generics.split_for_impl();
  static const zorv_syntax::Template tmpl(R"q(
    impl #IG #P::entity::MapEntities for #Name #TG #WC {
      fn map_entities<M: #P::entity::EntityMapper>(&mut self, mapper: &mut M) {
        #body
      }
    }
  )q",
                                          {"IG", "P", "Name", "TG", "WC", "body"});
  return tmpl({{"IG", split.impl_generics},
               {"P", path},
               {"Name", input.ident},
               {"TG", split.type_generics},
               {"WC", split.where_clause},
               {"body", body}});
}

}  // namespace

TokenStream derive_map_entities(const TokenStream& tokens) {
  return derive(tokens, {zorv_ecs_path, PathAt::after_parse}, map_entities_expansion);
}

}  // namespace zorv_ecs_macros
