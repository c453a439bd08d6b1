#include "zorv_ecs_macro_logic/src/component.h"

#include "zorv_ecs_macro_logic/src/component_impl.h"
#include "zorv_ecs_macros/src/engine_path.h"
#include "zorv_ecs_macros/src/lib.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macros {

TokenStream derive_component(const TokenStream& tokens) {
  namespace component = zorv_ecs_macro_logic::component;
  auto input = zorv_syntax::parse_derive_input(tokens);
  if (!input) return input.error().to_compile_error();
  auto record = component::DeriveComponent::parse(*input, false);
  if (!record) return record.error().to_compile_error();
  const zorv_syntax::Path path = zorv_ecs_path();
  auto out = component::impl_component(*record, *input, component::send_sync_split(input->generics),
                                       path, false);
  if (!out) return out.error().to_compile_error();
  return std::move(out).value();
}

}  // namespace zorv_ecs_macros
