// The checks and per-field values of the SystemParam derive, one function
// per step, in the order the derive runs them.
#pragma once

#include <optional>
#include <vector>

#include "zorv_ecs_macros/src/system_param_model.h"
#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macros::system_param {

// Members, locals, types and names of the fields, and each field's message
// from its first `system_param` attribute.
zorv_syntax::Result<SystemParamFields> field_lists(const zorv_syntax::Fields& fields);

// Only `'w` and `'s` may name the struct's lifetimes.
zorv_syntax::Result<void> check_lifetime_names(const zorv_syntax::Generics& generics);

SystemParamGenerics generic_forms(const zorv_syntax::Generics& generics);

// While there are more than sixteen entries, the first sixteen become one
// tuple at the end; `pats` is grouped in the same passes.
TupleLists group_by_sixteen(std::vector<zorv_syntax::TokenStream> types,
                            std::vector<zorv_syntax::TokenStream> pats);

// The struct's where clause with `Field: P::system::ReadOnlySystemParam` for
// every field type.
zorv_syntax::TokenStream read_only_where(const zorv_syntax::Generics& generics,
                                         const std::vector<zorv_syntax::TokenStream>& types,
                                         const zorv_syntax::Path& path);

// `NameBuilder` when a struct attribute asks for the builder.
zorv_syntax::Result<std::optional<zorv_syntax::Ident>> builder_name(
    const zorv_syntax::DeriveInput& input);

}  // namespace zorv_ecs_macros::system_param
