// Where generated code finds the engine's crates in the package being
// compiled.
#pragma once

#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macros {

// `zorv_ecs` or `::zorv::ecs`, every token at the call site; stops the
// derive when the package manifest cannot be found, read or parsed.
zorv_syntax::Path zorv_ecs_path();
// `zorv_settings` or `::zorv::settings`.
zorv_syntax::Path zorv_settings_path();

}  // namespace zorv_ecs_macros
