// The Bundle derive: a struct of components (or nested bundles) inserted as
// one.
#pragma once

#include <vector>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macros::bundle {

struct BundleAttributes {
  bool emit_from_components = true;
};

enum class BundleFieldKind { Active, Ignored };

// The container options from every `bundle` attribute of the item.
zorv_syntax::Result<BundleAttributes> parse_bundle_attributes(
    const zorv_syntax::DeriveInput& input);

// One kind per field, in declaration order.
zorv_syntax::Result<std::vector<BundleFieldKind>> parse_field_kinds(
    const zorv_syntax::Fields& fields);

}  // namespace zorv_ecs_macros::bundle
