// Absolute core-library paths, so that generated code never depends on what
// a user's scope calls `Option` or `Clone`.
#pragma once

#include "zorv_syntax/src/token.h"

namespace zorv_macro_utils::fq_std {

// Appends `::core::<module>::<name>`, every token at the call site.
void write_core_path(zorv_syntax::TokenStream& out, const char* module, const char* name);

#define ZORV_FQ_PATH(Type, module, name)                                                        \
  struct Type {                                                                                 \
    void to_tokens(zorv_syntax::TokenStream& out) const { write_core_path(out, module, name); } \
  };

ZORV_FQ_PATH(FQClone, "clone", "Clone")
ZORV_FQ_PATH(FQDefault, "default", "Default")
ZORV_FQ_PATH(FQOption, "option", "Option")
ZORV_FQ_PATH(FQResult, "result", "Result")
ZORV_FQ_PATH(FQSend, "marker", "Send")
ZORV_FQ_PATH(FQSync, "marker", "Sync")
ZORV_FQ_PATH(FQInto, "convert", "Into")
ZORV_FQ_PATH(FQIterator, "iter", "Iterator")

#undef ZORV_FQ_PATH

}  // namespace zorv_macro_utils::fq_std
