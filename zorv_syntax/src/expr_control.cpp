// Control flow: conditionals, loops, `match`, `let`, labels and jumps. The
// heads of `if`, `while`, `match` and `for` take no struct literal, so that
// `if x {}` ends its condition at the block.
#include "zorv_syntax/src/expr_parser.h"
#include "zorv_syntax/src/grammar.h"

namespace zorv_syntax::expr {

namespace {

Result<void> block(ParseStream& input) {
  ZORV_CHECK(input.parse_group(Delimiter::Brace));
  return {};
}

Result<void> condition_and_block(ParseStream& input) {
  ZORV_CHECK(ambiguous_expr(input, false));
  return block(input);
}

bool at_in(const ParseStream& input) { return input.peek_keyword("in"); }

// `'a`, kept when present.
Result<void> optional_label(ParseStream& input) {
  if (input.peek_lifetime()) ZORV_CHECK(parse_lifetime(input));
  return {};
}

// `break 'a: loop {}` would read as a labeled loop in a break without one.
Result<Node> refuse_labeled_value(ParseStream& input) {
  ParseStream value = input.fork();
  ZORV_CHECK(ambiguous_expr(value, true));
  TokenStream tokens = value.consumed_since(input);
  return Error(tokens[0].span(), tokens[tokens.size() - 1].span(), "parentheses required");
}

}  // namespace

Result<Node> if_expr(ParseStream& input) {
  while (true) {
    input.advance();
    ZORV_CHECK(condition_and_block(input));
    if (!input.peek_keyword("else")) break;
    input.advance();
    Lookahead lookahead(input);
    if (lookahead.peek_keyword("if")) continue;
    if (lookahead.peek_group(Delimiter::Brace)) {
      input.advance();
      break;
    }
    return lookahead.error();
  }
  return Node{Expr::Kind::If};
}

Result<Node> while_expr(ParseStream& input) {
  input.advance();
  ZORV_CHECK(condition_and_block(input));
  return Node{Expr::Kind::While};
}

Result<Node> for_expr(ParseStream& input) {
  input.advance();
  ZORV_CHECK(skip_pattern(input, at_in));
  ZORV_TRY(input.parse_keyword("in"));
  ZORV_CHECK(condition_and_block(input));
  return Node{Expr::Kind::ForLoop};
}

Result<Node> match_expr(ParseStream& input) {
  input.advance();
  ZORV_CHECK(condition_and_block(input));
  return Node{Expr::Kind::Match};
}

// The value after `=` stops before `&&` and `||`, which chain conditions.
Result<Node> let_expr(ParseStream& input, bool allow_struct) {
  input.advance();
  ZORV_CHECK(skip_pattern(input, grammar::peek_single_eq));
  ZORV_TRY(input.parse_punct('='));
  ZORV_CHECK(binary_expr(input, allow_struct, Prec::Compare));
  return Node{Expr::Kind::Let};
}

Result<Node> labeled_expr(ParseStream& input) {
  ZORV_CHECK(parse_lifetime(input));
  ZORV_TRY(input.parse_punct(':'));
  if (input.peek_keyword("while")) return while_expr(input);
  if (input.peek_keyword("for")) return for_expr(input);
  if (input.peek_keyword("loop")) return keyword_block(input, 1, Expr::Kind::Loop);
  if (input.peek_group(Delimiter::Brace)) return keyword_block(input, 0, Expr::Kind::Block);
  return input.error("expected loop or block expression");
}

Result<Node> jump_expr(ParseStream& input, bool allow_struct) {
  const Ident& keyword = input.advance().ident();
  Expr::Kind kind = keyword == "return"     ? Expr::Kind::Return
                    : keyword == "break"    ? Expr::Kind::Break
                    : keyword == "continue" ? Expr::Kind::Continue
                                            : Expr::Kind::Yield;
  if (kind == Expr::Kind::Break || kind == Expr::Kind::Continue) {
    if (kind == Expr::Kind::Break && input.peek_lifetime() && input.peek_punct(':', 2) &&
        !input.peek_op("::", 2)) {
      return refuse_labeled_value(input);
    }
    ZORV_CHECK(optional_label(input));
  }
  if (kind == Expr::Kind::Continue) return Node{kind};
  // A value is optional; `break` in a condition leaves the block alone.
  bool value = can_begin_expr(input) &&
               (allow_struct || kind != Expr::Kind::Break || !input.peek_group(Delimiter::Brace));
  if (value) ZORV_CHECK(ambiguous_expr(input, allow_struct));
  return Node{kind};
}

}  // namespace zorv_syntax::expr
