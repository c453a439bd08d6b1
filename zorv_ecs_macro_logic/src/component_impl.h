// The Component implementation, with the relationship implementations that
// follow it.
#pragma once

#include <vector>

#include "zorv_ecs_macro_logic/src/component.h"
#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macro_logic::component {

// The generics split with `Self: Send + Sync + 'static` as the last
// predicate, as a component's implementations carry them.
zorv_syntax::SplitGenerics send_sync_split(zorv_syntax::Generics generics);

// The Component implementation carries `bounded` (see send_sync_split); the
// relationship implementations keep the item's generics as declared. A
// resource defaults to sparse-set storage; `extra_registrations` follow the
// required-component registrations.
zorv_syntax::Result<zorv_syntax::TokenStream> impl_component(
    const DeriveComponent& record, const zorv_syntax::DeriveInput& input,
    const zorv_syntax::SplitGenerics& bounded, const zorv_syntax::Path& path, bool is_resource,
    const std::vector<zorv_syntax::TokenStream>& extra_registrations = {});

zorv_syntax::TokenStream storage_path(const zorv_syntax::Path& path, StorageTy storage);

}  // namespace zorv_ecs_macro_logic::component
