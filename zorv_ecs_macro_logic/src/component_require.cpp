/*
 * Parses one required component and works out two things from it: the path of the component type
 * and, where a value is given, a closure that makes it. The path is read first, and the token
 * after it decides the form of the constructor. The capitalization of the path's last segments
 * then tells whether the final one names a variant or function rather than the type, in which case
 * it is dropped.
 */
#include "zorv_ecs_macro_logic/src/component_require.h"

#include <string>

#include "zorv_macro_utils/src/label_case.h"
#include "zorv_syntax/src/lexer_xid.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_ecs_macro_logic::component {

using zorv_syntax::Error;
using zorv_syntax::ParseStream;
using zorv_syntax::Path;
using zorv_syntax::Result;
using zorv_syntax::TokenStream;

namespace {

// Judged on the identifier as written, so a raw one begins with `r`.
bool starts_uppercase(const zorv_syntax::PathSegment& segment) {
  const std::string text = segment.ident.to_string();
  return zorv_macro_utils::label::is_uppercase(zorv_syntax::lexer::decode_utf8(text, 0).ch);
}

// `E::B` counts as a variant B of E, while `m::B` is a type in a module and a lone `B` is just a
// type.
bool is_enum_like(const Path& path) {
  const size_t n = path.segments.size();
  return n >= 2 && starts_uppercase(path.segments[n - 1]) && starts_uppercase(path.segments[n - 2]);
}

// The path less its last segment and the `::` before it.
Result<Path> without_last_segment(Path path) {
  if (path.segments.size() < 2) {
    return Error::spanned(path, "Expected the component type before its constructor");
  }
  // Popping the value from `E::B` leaves `E::` with its separator, which the next line clears to
  // give `E`.
  path.segments.pop_back_value();
  path.segments.pairs().back().punct.reset();
  return path;
}

}  // namespace

Result<Require> Require::parse(ParseStream& input) {
  // As a type, `B(1)` would read as the `(A) -> R` of `Fn(A) -> R`.
  ZORV_ASSIGN_OR_RETURN(Path written, zorv_syntax::parse_path_without_parens(input));
  const bool enum_like = is_enum_like(written);
  bool constructor_call = false;
  std::optional<TokenStream> constructor;
  if (input.peek_punct('=')) {
    input.advance();
    ZORV_ASSIGN_OR_RETURN(auto expr, zorv_syntax::parse_expr(input));
    static const zorv_syntax::Template closure("|| #expr", {"expr"});
    constructor = closure({{"expr", expr}});
  } else if (input.peek_group(zorv_syntax::Delimiter::Brace)) {
    const auto& group = input.advance().group();
    static const zorv_syntax::Template braced("|| #path { #tokens }", {"path", "tokens"});
    constructor = braced({{"path", written.to_expr_tokens()}, {"tokens", group.stream()}});
  } else if (input.peek_group(zorv_syntax::Delimiter::Parenthesis)) {
    const auto& group = input.advance().group();
    static const zorv_syntax::Template parenthesized("|| #path ( #tokens )", {"path", "tokens"});
    constructor = parenthesized({{"path", written.to_expr_tokens()}, {"tokens", group.stream()}});
    // `A::new(1)` ends in lower case, so `new` is a function and the component is `A`; `A(1)` is a
    // tuple struct and stays whole. A bare `make(1)` has no type before it and ends in the error
    // of without_last_segment.
    constructor_call = !starts_uppercase(written.segments.back());
  } else if (enum_like) {
    static const zorv_syntax::Template enum_like("|| #path", {"path"});
    constructor = enum_like({{"path", written.to_expr_tokens()}});
  }
  Path component_path = std::move(written);
  // At most one segment goes, as the two flags need opposite cases of the last segment. The
  // closure already holds the full path.
  if (enum_like || constructor_call) {
    ZORV_ASSIGN_OR_RETURN(component_path, without_last_segment(std::move(component_path)));
  }
  return Require{std::move(component_path), std::move(constructor)};
}

}  // namespace zorv_ecs_macro_logic::component
