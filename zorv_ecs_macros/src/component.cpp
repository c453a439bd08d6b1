/*
 * Connects the Component derive to the shared logic in zorv_ecs_macro_logic: type_attributes
 * parses the record, and component_expansion passes it with the item, its split generics and the
 * crate path to impl_component.
 */
#include "zorv_ecs_macro_logic/src/component.h"

#include "zorv_ecs_macro_logic/src/component_impl.h"
#include "zorv_ecs_macros/src/engine_path.h"
#include "zorv_ecs_macros/src/entry.h"
#include "zorv_ecs_macros/src/lib.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macros {

using zorv_syntax::TokenStream;

namespace {

namespace component = zorv_ecs_macro_logic::component;

zorv_syntax::Result<component::DeriveComponent> type_attributes(
    const zorv_syntax::DeriveInput& input) {
  return component::DeriveComponent::parse(input, false);
}

zorv_syntax::Result<TokenStream> component_expansion(const DeriveCall& call,
                                                     const component::DeriveComponent& record) {
  return component::impl_component(
      record, call.input, component::send_sync_split(call.input.generics), call.path, false);
}

}  // namespace

// With after_attributes a bad attribute is reported before the manifest is looked up, so it is
// seen even when the manifest cannot be read.
TokenStream derive_component(const TokenStream& tokens) {
  return derive(tokens, {zorv_ecs_path, PathAt::after_attributes}, type_attributes,
                component_expansion);
}

}  // namespace zorv_ecs_macros
