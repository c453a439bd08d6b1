// The expressions that operators apply to: literals, paths, macros, struct
// literals, parenthesized and bracketed forms, and blocks.
#include <initializer_list>
#include <string_view>

#include "zorv_syntax/src/expr_parser.h"
#include "zorv_syntax/src/grammar.h"

namespace zorv_syntax::expr {

namespace {

Node leaf(Expr::Kind kind) { return Node{kind}; }

// A path, or the `<` of a qualified one.
bool peek_path_start(const ParseStream& input) {
  return grammar::peek_path_start(input) || input.peek_punct('<');
}

bool peek_closure_start(const ParseStream& input) {
  if (input.peek_punct('|') || input.peek_keyword("move") || input.peek_keyword("static")) {
    return true;
  }
  // `for` also begins a loop, whose pattern may itself start with `<`. Only a lifetime or `>`
  // after the `<`, as in `for<'a> |x|` or `for<> |x|`, marks a closure.
  if (input.peek_keyword("for") && input.peek_punct('<', 1)) {
    return input.peek_lifetime(2) || input.peek_punct('>', 2);
  }
  // `const {` is a block; `const` before anything else is read as a closure.
  if (input.peek_keyword("const")) return !input.peek_group(Delimiter::Brace, 1);
  // This also matches `async move {`, so atom_expr has to rule that block out before it asks here.
  return input.peek_keyword("async") && (input.peek_punct('|', 1) || input.peek_keyword("move", 1));
}

// `<T>` or `<T as Trait>`, which must be followed by `::`.
Result<QSelf> qualified_self(ParseStream& input) {
  // Forked before the `<` is skipped, so the collected tokens run from `<` through `>`.
  ParseStream start = input.fork();
  input.advance();
  ZORV_CHECK(parse_type(input));
  if (input.peek_keyword("as")) {
    input.advance();
    ZORV_CHECK(parse_path(input));
  }
  ZORV_TRY(input.parse_punct('>'));
  QSelf qself{input.consumed_since(start)};
  // The `::` is only peeked at, which leaves it for parse_expr_path to read as the start of the
  // remaining path.
  if (!input.peek_op("::")) return input.error("expected `::`");
  return qself;
}

// A macro name carries no generic arguments, so one segment with arguments is enough to refuse the
// path.
bool is_mod_style(const Path& path) {
  for (const auto& pair : path.segments.pairs()) {
    if (pair.value.arguments.kind != PathArguments::Kind::None) return false;
  }
  return true;
}

Result<Node> macro_expr(ParseStream& input) {
  input.advance();
  const TokenTree* next = input.peek();
  if (!next || !next->is_group()) return input.error("expected delimiter");
  input.advance();
  return leaf(Expr::Kind::Macro);
}

// `a: expr`, `0: expr` or the shorthand `a`, with attributes.
Result<void> field_value(ParseStream& input) {
  ZORV_CHECK(parse_outer_attributes(input));
  bool named = ZORV_TRY(parse_member(input));
  // Only a name has a shorthand: `S { a }` passes, while `S { 0 }` goes on to fail at the missing
  // colon.
  if (named && !input.peek_punct(':')) return {};
  ZORV_TRY(input.parse_punct(':'));
  ZORV_CHECK(ambiguous_expr(input, true));
  return {};
}

Result<Node> struct_expr(ParseStream& input) {
  ParseStream content = input.advance_group(Delimiter::Brace).content;
  while (!content.is_empty()) {
    if (content.peek_op("..")) {
      content.advance();
      content.advance();
      if (!content.is_empty()) ZORV_CHECK(ambiguous_expr(content, true));
      ZORV_CHECK(content.expect_end());
      break;
    }
    ZORV_CHECK(field_value(content));
    if (content.is_empty()) break;
    ZORV_TRY(content.parse_punct(','));
  }
  return leaf(Expr::Kind::Struct);
}

Result<Node> path_or_macro_or_struct(ParseStream& input, bool allow_struct) {
  std::optional<QSelf> qself;
  if (input.peek_punct('<')) qself = ZORV_TRY(qualified_self(input));
  Path path = ZORV_TRY(parse_expr_path(input));
  // In `a != b` the `!` belongs to the comparison, so the path must end before it and leave the
  // operator to binary_expr.
  if (!qself && input.peek_punct('!') && !input.peek_op("!=") && is_mod_style(path)) {
    return macro_expr(input);
  }
  if (allow_struct && input.peek_group(Delimiter::Brace)) return struct_expr(input);
  // Only a bare path keeps its parts in the node; a macro or struct literal returns just its kind.
  return Node(std::move(qself), std::move(path));
}

// `, b, c` after a list's first element, a trailing comma allowed.
Result<void> rest_of_list(ParseStream& input) {
  while (!input.is_empty()) {
    ZORV_TRY(input.parse_punct(','));
    if (input.is_empty()) break;
    ZORV_CHECK(ambiguous_expr(input, true));
  }
  return {};
}

// `()`, `(a)` or `(a, b)`.
Result<Node> paren_or_tuple(ParseStream& input) {
  ParseStream content = input.advance_group(Delimiter::Parenthesis).content;
  if (content.is_empty()) return leaf(Expr::Kind::Tuple);
  ZORV_CHECK(ambiguous_expr(content, true));
  if (content.is_empty()) return leaf(Expr::Kind::Paren);
  ZORV_CHECK(rest_of_list(content));
  return leaf(Expr::Kind::Tuple);
}

// `[a, b]` or `[value; length]`.
Result<Node> array_or_repeat(ParseStream& input) {
  ParseStream content = input.advance_group(Delimiter::Bracket).content;
  if (content.is_empty()) return leaf(Expr::Kind::Array);
  ZORV_CHECK(ambiguous_expr(content, true));
  if (content.peek_punct(';')) {
    content.advance();
    ZORV_CHECK(ambiguous_expr(content, true));
    ZORV_CHECK(content.expect_end());
    return leaf(Expr::Kind::Repeat);
  }
  if (!content.is_empty() && !content.peek_punct(',')) {
    return content.error("expected `,` or `;`");
  }
  ZORV_CHECK(rest_of_list(content));
  return leaf(Expr::Kind::Array);
}

// A group without delimiters, as an `$e:expr` or `$p:path` fragment
// arrives: kept whole, it is what it holds (a path stays a path, so that a
// hook or constructor given as a fragment is read as one), and a path
// fragment may start a struct literal.
Result<Node> invisible_group(ParseStream& input, bool allow_struct) {
  ParseStream content = input.advance_group(Delimiter::None).content;
  Node node = ZORV_TRY(ambiguous_expr(content, true));
  ZORV_CHECK(content.expect_end());
  if (node.kind == Expr::Kind::Path && allow_struct && input.peek_group(Delimiter::Brace)) {
    return struct_expr(input);
  }
  return node;
}

}  // namespace

Result<Node> keyword_block(ParseStream& input, size_t keywords, Expr::Kind kind) {
  for (size_t i = 0; i < keywords; ++i) input.advance();
  ZORV_CHECK(input.parse_group(Delimiter::Brace));
  return leaf(kind);
}

Result<Node> atom_expr(ParseStream& input, bool allow_struct) {
  using Kind = Expr::Kind;
  if (input.peek_group(Delimiter::None)) return invisible_group(input, allow_struct);
  if (input.peek_literal() || input.peek_keyword("true") || input.peek_keyword("false")) {
    input.advance();
    return leaf(Kind::Lit);
  }
  if (input.peek_keyword("async") && input.peek_group(Delimiter::Brace, 1)) {
    return keyword_block(input, 1, Kind::Async);
  }
  if (input.peek_keyword("async") && input.peek_keyword("move", 1) &&
      input.peek_group(Delimiter::Brace, 2)) {
    return keyword_block(input, 2, Kind::Async);
  }
  if (input.peek_keyword("try") && input.peek_group(Delimiter::Brace, 1)) {
    return keyword_block(input, 1, Kind::TryBlock);
  }
  if (peek_closure_start(input)) return closure_expr(input, allow_struct);
  if (peek_path_start(input)) return path_or_macro_or_struct(input, allow_struct);
  if (input.peek_group(Delimiter::Parenthesis)) return paren_or_tuple(input);
  if (input.peek_group(Delimiter::Bracket)) return array_or_repeat(input);
  if (input.peek_group(Delimiter::Brace)) return keyword_block(input, 0, Kind::Block);
  for (std::string_view jump : {"return", "break", "continue", "yield"}) {
    if (input.peek_keyword(jump)) return jump_expr(input, allow_struct);
  }
  if (input.peek_keyword("let")) return let_expr(input, allow_struct);
  if (input.peek_keyword("if")) return if_expr(input);
  if (input.peek_keyword("while")) return while_expr(input);
  if (input.peek_keyword("for")) return for_expr(input);
  if (input.peek_keyword("loop")) return keyword_block(input, 1, Kind::Loop);
  if (input.peek_keyword("match")) return match_expr(input);
  if (input.peek_keyword("unsafe")) return keyword_block(input, 1, Kind::Unsafe);
  if (input.peek_keyword("const")) return keyword_block(input, 1, Kind::Const);
  if (input.peek_op("..")) return prefix_range_expr(input, allow_struct);
  if (input.peek_keyword("_")) {
    input.advance();
    return leaf(Kind::Infer);
  }
  if (input.peek_lifetime()) return labeled_expr(input);
  return input.error("expected an expression");
}

}  // namespace zorv_syntax::expr
