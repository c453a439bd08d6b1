/*
 * Writes a `::core::module::name` path into a token stream token by token, on behalf of the path
 * types' to_tokens methods.
 */
#include "zorv_macro_utils/src/fq_std.h"

namespace zorv_macro_utils::fq_std {

using zorv_syntax::Ident;
using zorv_syntax::Punct;
using zorv_syntax::Spacing;
using zorv_syntax::Span;

void write_core_path(zorv_syntax::TokenStream& out, const char* module, const char* name) {
  for (const char* segment : {"core", module, name}) {
    // A `::` is a joint colon followed by a lone one; emitting it before `core` too makes the path
    // absolute.
    out.push(Punct(':', Spacing::Joint, Span::call_site()));
    out.push(Punct(':', Spacing::Alone, Span::call_site()));
    out.push(Ident::unchecked(segment, false, Span::call_site()));
  }
}

}  // namespace zorv_macro_utils::fq_std
