// The compile errors that a derive's output carries.
#pragma once

#include <string>
#include <vector>

#include "zorv_syntax/src/token.h"

namespace zorv_expand {

struct CompileError {
  std::string message;
  zorv_syntax::Span span;  // of the invocation's first token
};

// Every invocation of `compile_error!` with a string literal in `output`
// (any delimiter, through `core` or `std` or by its bare name), nested groups
// included, in order.
std::vector<CompileError> compile_errors(const zorv_syntax::TokenStream& output);

}  // namespace zorv_expand
