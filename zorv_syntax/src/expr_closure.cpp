// Closures: `|a, b| a + b`, `move || {}`, `async move |x: u8| -> u8 { x }`.
#include <initializer_list>
#include <string_view>

#include "zorv_syntax/src/expr_parser.h"
#include "zorv_syntax/src/grammar.h"

namespace zorv_syntax::expr {

namespace {

// A lone `:` (not one of `::`), a `,` or the closing `|`.
bool at_param_end(const ParseStream& input) {
  // Both `,` and `|` end an untyped parameter: in `|a, b|` the pattern `a` stops at the comma and
  // `b` at the bar.
  if (input.peek_punct(',') || input.peek_punct('|')) return true;
  return grammar::peek_single_colon(input);
}

Result<void> param(ParseStream& input) {
  ZORV_CHECK(parse_outer_attributes(input));
  ZORV_CHECK(skip_pattern(input, at_param_end));
  if (input.peek_punct(':')) {
    input.advance();
    ZORV_CHECK(parse_type(input));
  }
  return {};
}

}  // namespace

Result<Node> closure_expr(ParseStream& input, bool allow_struct) {
  if (input.peek_keyword("for")) ZORV_CHECK(grammar::parse_bound_lifetimes(input));
  // Each keyword is tried once, in this order: `async move` is taken whole, but after `move async`
  // the `async` is left and the `|` check fails.
  for (std::string_view keyword : {"const", "static", "async", "move"}) {
    if (input.peek_keyword(keyword)) input.advance();
  }
  ZORV_TRY(input.parse_punct('|'));
  // Puncts are read one character at a time, so `||` is an opening and a closing bar, and this
  // loop never runs.
  while (!input.peek_punct('|')) {
    ZORV_CHECK(param(input));
    if (input.peek_punct('|')) break;
    ZORV_TRY(input.parse_punct(','));
  }
  input.advance();
  if (input.peek_op("->")) {
    // `->` is two puncts, hence two advances.
    input.advance();
    input.advance();
    ZORV_CHECK(parse_type(input));
    ZORV_CHECK(input.parse_group(Delimiter::Brace));
  } else {
    ZORV_CHECK(ambiguous_expr(input, allow_struct));
  }
  return Node{Expr::Kind::Closure};
}

}  // namespace zorv_syntax::expr
