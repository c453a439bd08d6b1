// The pieces of the expression parser, shared by its files. Expressions are
// parsed to learn where they end and what they are at the top; the tokens of
// the whole expression are collected once, by parse_expr.
#pragma once

#include <optional>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/parse.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_syntax::expr {

// Binding strength, weakest first.
enum class Prec {
  Min,  // closures, jumps
  Assign,
  Range,
  Or,
  And,
  Compare,
  BitOr,
  BitXor,
  BitAnd,
  Shift,
  Sum,
  Product,
  Cast,
};

// What the parser knows of an expression it has read.
struct Node {
  Node(Expr::Kind kind, bool comparison = false) : kind(kind), comparison(comparison) {}
  Node(std::optional<QSelf> qself, Path path)
      : kind(Expr::Kind::Path), qself(std::move(qself)), path(std::move(path)) {}

  Expr::Kind kind;
  bool comparison = false;  // a Binary whose operator compares
  std::optional<QSelf> qself;
  std::optional<Path> path;
};

// `allow_struct` is false in the head of `if`, `while`, `match` and `for`,
// where `x {` starts the block rather than a struct literal.
Result<Node> ambiguous_expr(ParseStream& input, bool allow_struct);
// An operand followed by the operators that bind at least as tightly as `base`.
Result<Node> binary_expr(ParseStream& input, bool allow_struct, Prec base);
// Attributes, prefix operators and a postfixed atom.
Result<Node> unary_expr(ParseStream& input, bool allow_struct);
Result<Node> atom_expr(ParseStream& input, bool allow_struct);
// Calls, method calls, field access, indexing, `?` and `.await` after `atom`.
Result<Node> trailer_expr(ParseStream& input, Node atom);

// `..b`, `..=b` and `..`.
Result<Node> prefix_range_expr(ParseStream& input, bool allow_struct);
// `keywords` keywords (none for a plain block) and a block.
Result<Node> keyword_block(ParseStream& input, size_t keywords, Expr::Kind kind);
Result<Node> closure_expr(ParseStream& input, bool allow_struct);
Result<Node> if_expr(ParseStream& input);
Result<Node> while_expr(ParseStream& input);
Result<Node> for_expr(ParseStream& input);
Result<Node> match_expr(ParseStream& input);
Result<Node> let_expr(ParseStream& input, bool allow_struct);
Result<Node> labeled_expr(ParseStream& input);
Result<Node> jump_expr(ParseStream& input, bool allow_struct);

// Skips a pattern, kept opaque, up to the first token outside its groups
// and angle brackets where `at_end` holds: "expected pattern" when none.
Result<void> skip_pattern(ParseStream& input, bool (*at_end)(const ParseStream&));

// Whether the next tokens can begin an expression (for the optional values of
// `return`, `break` and `yield`, and the optional end of `a..`).
bool can_begin_expr(const ParseStream& input);

// Comma-separated expressions filling `input`, a trailing comma allowed.
Result<void> expr_list(ParseStream& input);
// A field name or a tuple position, as after `.` or in a struct literal.
// Returns whether it is a name.
Result<bool> parse_member(ParseStream& input);

}  // namespace zorv_syntax::expr
