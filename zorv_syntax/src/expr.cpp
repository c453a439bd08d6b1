#include <initializer_list>
#include <string_view>

#include "zorv_syntax/src/expr_parser.h"

namespace zorv_syntax {

Result<Expr> parse_expr(ParseStream& input) {
  // Must be taken before parsing moves `input`, as the expression's tokens are measured from here.
  ParseStream start = input.fork();
  expr::Node node = ZORV_TRY(expr::ambiguous_expr(input, true));
  return Expr{node.kind, input.consumed_since(start), std::move(node.qself), std::move(node.path)};
}

}  // namespace zorv_syntax

namespace zorv_syntax::expr {

namespace {

bool keyword_begins_expr(const ParseStream& input) {
  static constexpr std::string_view kKeywords[] = {
      "self",  "Self",     "super",  "crate", "$crate", "true",  "false", "async",
      "break", "continue", "return", "yield", "if",     "while", "for",   "loop",
      "match", "let",      "unsafe", "const", "static", "move",  "try",   "_"};
  for (std::string_view keyword : kKeywords) {
    if (input.peek_keyword(keyword)) return true;
  }
  return false;
}

}  // namespace

Result<Node> ambiguous_expr(ParseStream& input, bool allow_struct) {
  return binary_expr(input, allow_struct, Prec::Min);
}

bool can_begin_expr(const ParseStream& input) {
  const TokenTree* next = input.peek();
  if (!next) return false;
  if (next->is_ident()) return input.peek_ident() || keyword_begins_expr(input);
  if (next->is_group() || next->is_literal()) return true;
  // Accepts an operator character unless it starts one of the longer operators given: `-x` passes,
  // `-=` and `->` do not. `||` and `&&` are not excluded, since they can open a closure without
  // parameters and a double reference.
  auto single = [&](char c, std::initializer_list<std::string_view> excluded) {
    if (!input.peek_punct(c)) return false;
    for (std::string_view op : excluded) {
      if (input.peek_op(op)) return false;
    }
    return true;
  };
  return single('!', {"!="}) || single('-', {"-=", "->"}) || single('*', {"*="}) ||
         single('|', {"|="}) || single('&', {"&="}) || input.peek_op("..") ||
         single('<', {"<=", "<<="}) || input.peek_op("::") || input.peek_lifetime() ||
         input.peek_punct('#');
}

Result<void> expr_list(ParseStream& input) {
  while (!input.is_empty()) {
    ZORV_CHECK(ambiguous_expr(input, true));
    // `a, b` leaves here, `a, b,` ends at the loop condition, and `a b` fails on the missing
    // comma.
    if (input.is_empty()) break;
    ZORV_TRY(input.parse_punct(','));
  }
  return {};
}

}  // namespace zorv_syntax::expr
