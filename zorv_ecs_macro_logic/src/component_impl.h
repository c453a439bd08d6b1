// The Component implementation, with the relationship implementations that
// follow it.
#pragma once

#include "zorv_ecs_macro_logic/src/component.h"
#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macro_logic::component {

// Appends the Send + Sync + 'static predicate to `input`'s where clause,
// where a caller that splits the generics afterwards finds it.
zorv_syntax::Result<zorv_syntax::TokenStream> impl_component(DeriveComponent record,
                                                             zorv_syntax::DeriveInput& input,
                                                             const zorv_syntax::Path& path,
                                                             bool is_resource);

zorv_syntax::TokenStream storage_path(const zorv_syntax::Path& path, StorageTy storage);

}  // namespace zorv_ecs_macro_logic::component
