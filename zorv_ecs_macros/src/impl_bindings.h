// The values of the header that most implementation templates begin with,
// `impl #IG #P::..::Trait for #Name #TG #WC`, bound once for all of them.
#pragma once

#include <initializer_list>
#include <vector>

#include "zorv_syntax/src/quote.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macros {

// `IG`, `P`, `Name`, `TG` and `WC`, in that order, followed by `more`: the
// template lists its names in the same order. The result borrows every value.
std::vector<zorv_syntax::QuoteBinding> impl_bindings(
    const zorv_syntax::SplitGenerics& split, const zorv_syntax::Path& path,
    const zorv_syntax::Ident& name, std::initializer_list<zorv_syntax::QuoteBinding> more);

}  // namespace zorv_ecs_macros
