/*
 * Expands the resource derive into a component impl, with an `IsResource` requirement built in,
 * followed by an impl of the `Resource` trait. The outer `derive_resource` passes two steps to
 * `derive`: `resource_attributes` parses the component record, and `resource::derive_resource`
 * generates code from it.
 */
#include "zorv_ecs_macros/src/resource.h"

#include "zorv_ecs_macro_logic/src/component.h"
#include "zorv_ecs_macro_logic/src/component_impl.h"
#include "zorv_ecs_macros/src/engine_path.h"
#include "zorv_ecs_macros/src/entry.h"
#include "zorv_ecs_macros/src/lib.h"
#include "zorv_macro_utils/src/fq_std.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_ecs_macros {

using zorv_syntax::TokenStream;

namespace resource {

using zorv_syntax::DeriveInput;
using zorv_syntax::Path;

namespace component = zorv_ecs_macro_logic::component;

namespace {

// Every resource requires IsResource, which knows the resource's id.
TokenStream is_resource_registration(const DeriveInput& input, const TokenStream& type_generics,
                                     const Path& path) {
  // The generated code looks the id up first and registers the component only when there is none
  // yet. The id is bound to a local before `register_required`, so the `move` closure captures
  // that value and does not borrow `required_components`.
  static const zorv_syntax::Template tmpl(R"q(
    let resource_component_id = if let #Option::Some(id) =
      required_components.components_registrator().component_id::<#Name #TG>()
    {
      id
    } else {
      required_components.components_registrator().register_component::<#Name #TG>()
    };
    required_components.register_required::<#P::resource::IsResource>(
      move || #P::resource::IsResource::new(resource_component_id)
    );
  )q",
                                          {"Option", "Name", "TG", "P"});
  return tmpl({{"Option", zorv_macro_utils::fq_std::FQOption{}},
               {"Name", input.ident},
               {"TG", type_generics},
               {"P", path}});
}

// A parse error here means there is no record, and so nothing for the generating step to work on.
zorv_syntax::Result<component::DeriveComponent> resource_attributes(const DeriveInput& input) {
  return component::DeriveComponent::parse(input, true);
}

}  // namespace

zorv_syntax::Result<TokenStream> derive_resource(const DeriveCall& call,
                                                 const component::DeriveComponent& record) {
  const DeriveInput& input = call.input;
  const Path& path = call.path;
  // One split serves both impls, so their generics and where clause cannot drift apart.
  const auto split = component::send_sync_split(input.generics);
  ZORV_ASSIGN_OR_RETURN(
      TokenStream out,
      component::impl_component(record, input, split, path, true,
                                {is_resource_registration(input, split.type_generics, path)}));
  static const zorv_syntax::Template tmpl("impl #IG #P::resource::Resource for #Name #TG #WC {}",
                                          {"IG", "P", "Name", "TG", "WC"});
  // Appends to `out`, so the `Resource` impl follows the component impl in a single stream.
  tmpl.expand_into(out, {{"IG", split.impl_generics},
                         {"P", path},
                         {"Name", input.ident},
                         {"TG", split.type_generics},
                         {"WC", split.where_clause}});
  return out;
}

}  // namespace resource

// Shares its name with the function in `resource`, hence the qualified name for the second step.
TokenStream derive_resource(const TokenStream& tokens) {
  return derive(tokens, {zorv_ecs_path, PathAt::after_parse}, resource::resource_attributes,
                resource::derive_resource);
}

}  // namespace zorv_ecs_macros
