// The items the SystemParam derive emits once its input has passed the
// analysis.
#pragma once

#include "zorv_ecs_macros/src/system_param_model.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macros::system_param {

// The constant block with the alias, the state struct and the
// implementations, then the builder struct when one was asked for.
zorv_syntax::TokenStream system_param_output(const zorv_syntax::DeriveInput& input,
                                             const zorv_syntax::Fields& fields,
                                             const zorv_syntax::Path& path,
                                             const SystemParamAnalysis& analysis);

}  // namespace zorv_ecs_macros::system_param
