// The query-data trait family that the `QueryData` derive implements.
#pragma once

#include "zorv_ecs_macros/src/query_data_model.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macros::query_data {

// `QueryData`, `IterQueryData`, `SingleEntityQueryData`,
// `ReleaseStateQueryData` and `ArchetypeQueryData` for the struct.
TokenStream main_family(const zorv_syntax::Path& path, const Ident& name, bool is_mutable,
                        const QueryDataNames& names, const QueryDataGenerics& generics,
                        const QueryDataFields& lists);

// The same five for the read-only variant, which shares the struct's state.
TokenStream read_only_family(const zorv_syntax::Path& path, const QueryDataNames& names,
                             const QueryDataGenerics& generics, const QueryDataFields& lists);

TokenStream read_only_query_data_impl(const zorv_syntax::Path& path, const QueryDataNames& names,
                                      const QueryDataGenerics& generics);

}  // namespace zorv_ecs_macros::query_data
