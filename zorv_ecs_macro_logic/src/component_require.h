// One entry of a `#[require(...)]` list: a component type and how to make it.
#pragma once

#include <optional>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/parse.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macro_logic::component {

struct Require {
  zorv_syntax::Path component_path;
  // `|| value`; none means the component's default value.
  std::optional<zorv_syntax::TokenStream> constructor;

  static zorv_syntax::Result<Require> parse(zorv_syntax::ParseStream& input);
};

}  // namespace zorv_ecs_macro_logic::component
