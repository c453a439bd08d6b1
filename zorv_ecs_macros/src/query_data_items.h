// The items of the `QueryData` output that no shared generator writes: the
// read-only variant struct and the two blocks of compile-time checks.
#pragma once

#include "zorv_ecs_macros/src/query_data_model.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macros::query_data {

TokenStream read_only_struct(const zorv_syntax::Path& path, const zorv_syntax::DeriveInput& input,
                             const zorv_syntax::Fields& fields, const QueryDataNames& names,
                             const QueryDataGenerics& generics, const QueryDataFields& lists);

// Fails to compile unless every field is query data and every field (or,
// with `mutable`, every field's read-only type) is read-only query data.
TokenStream assertion_block(const zorv_syntax::Path& path, bool is_mutable,
                            const QueryDataGenerics& generics, const QueryDataFields& lists);

// Reads every field of the struct and of its read-only variant, so that none
// counts as never read.
TokenStream dead_code_block(const Ident& name, const QueryDataNames& names,
                            const QueryDataGenerics& generics, const QueryDataFields& lists);

}  // namespace zorv_ecs_macros::query_data
