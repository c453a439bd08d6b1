// Pieces of the Rust grammar that the path, type, generics and item parsers
// share among themselves.
#pragma once

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/parse.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_syntax::grammar {

// `allow_plus` false: a type that a `+` cannot continue, as after `&` or `->`.
Result<Type> parse_type(ParseStream& input, bool allow_plus);
// The same, into a type that already has its place (a field's).
Result<void> parse_type_into(ParseStream& input, bool allow_plus, Type& type);
// The same checks, for a type that its caller does not keep.
Result<void> skip_type(ParseStream& input, bool allow_plus);

// Bounds separated by `+` (a trailing `+` kept); just one without `allow_plus`.
Result<Punctuated<TypeParamBound>> parse_bounds(ParseStream& input, bool allow_plus);

// Whether a bound can start here; after a `+`, a bound list may end instead.
bool peek_bound_start(const ParseStream& input);

// `for<'a, 'b>`.
Result<void> parse_bound_lifetimes(ParseStream& input);

// `< ... >` of generic arguments, the cursor on the `<`.
Result<PathArguments> parse_angle_arguments(ParseStream& input);

// A const generic argument or default: a literal, a negated literal, a block
// or a path. The full expression grammar would read a closing `>` as an
// operator.
Result<TokenStream> parse_const_argument(ParseStream& input);
bool peek_const_argument(const ParseStream& input);

// An identifier or one of `self`, `Self`, `super`, `crate`.
bool peek_path_segment(const ParseStream& input, size_t n = 0);
bool peek_path_start(const ParseStream& input);

// `=` that is not the start of `==` or `=>`.
bool peek_single_eq(const ParseStream& input);
// `:` that is not the start of `::`.
bool peek_single_colon(const ParseStream& input);

}  // namespace zorv_syntax::grammar
