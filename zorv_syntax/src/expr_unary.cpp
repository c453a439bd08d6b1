// Prefix operators and the postfix forms that follow an atom.
#include <algorithm>
#include <string_view>

#include "zorv_syntax/src/expr_parser.h"

namespace zorv_syntax::expr {

namespace {

// Refuses an empty part and anything beyond plain decimal digits, so `0u8`, `0x1` and `1_0` are
// not tuple positions.
bool is_digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Skips `&`, `&mut`, `&raw const` or `&raw mut`.
void skip_reference(ParseStream& input) {
  input.advance();
  // `raw` counts as part of the operator only when `const` or `mut` follows. In `&raw` or `&raw.x`
  // it stays unread, as the start of the operand.
  if (input.peek_keyword("raw") &&
      (input.peek_keyword("const", 1) || input.peek_keyword("mut", 1))) {
    input.advance();
    input.advance();
  } else if (input.peek_keyword("mut")) {
    input.advance();
  }
}

Result<void> parenthesized_list(ParseStream& input) {
  Delimited list = ZORV_TRY(input.parse_group(Delimiter::Parenthesis));
  return expr_list(list.content);
}

Result<void> index_brackets(ParseStream& input) {
  // Inside brackets a struct literal is unambiguous again, so the index is parsed with `true`
  // whatever the caller's `allow_struct` was. It must fill the brackets: `a[1, 2]` fails at the
  // comma.
  ParseStream content = input.advance_group(Delimiter::Bracket).content;
  ZORV_CHECK(ambiguous_expr(content, true));
  return content.expect_end();
}

// `x.0.1` arrives as `x`, `.` and the float `0.1`: each of its parts is a
// position. Returns whether the literal ended in a dot that wants a member.
Result<bool> tuple_positions(ParseStream& input) {
  const Literal& literal = input.peek()->literal();
  std::string_view text = literal.repr();
  // For a literal `0.` the dot is cut off first; otherwise the empty part after it would be
  // refused as a non-number.
  bool trailing_dot = text.ends_with('.');
  if (trailing_dot) text.remove_suffix(1);
  for (size_t start = 0;;) {
    size_t dot = text.find('.', start);
    // With `0.1`, the first pass finds the dot at 1, checks `0` and sets `start` to 2; the second
    // finds no dot, checks `1` and stops. A float such as `1e5` has no dot and fails the digit
    // check.
    std::string_view part = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
    if (!is_digits(part)) return Error(literal.span(), "expected unsuffixed integer");
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  input.advance();
  return trailing_dot;
}

// After `method::`: exactly `<...>` must follow the name, then the arguments.
Result<void> turbofish_method(ParseStream& input) {
  // The whole path is read before it is judged, so that errors can point at the offending piece:
  // `x.f::g()` is refused at `g`, and `x.f::<T>::g()` at the second `::`.
  Path method = ZORV_TRY(parse_expr_path(input));
  const auto& pairs = method.segments.pairs();
  if (pairs[0].value.arguments.kind != PathArguments::Kind::AngleBracketed) {
    return Error(pairs.size() > 1 ? pairs[1].value.ident.span() : input.span(), "expected `<`");
  }
  if (pairs.size() > 1) return Error(pairs[0].punct->first.span(), "expected parentheses");
  return parenthesized_list(input);
}

// What follows a `.`.
Result<Expr::Kind> dot_trailer(ParseStream& input) {
  input.advance();
  if (input.peek_literal() && input.peek()->literal().kind() == LitKind::Float) {
    bool wants_member = ZORV_TRY(tuple_positions(input));
    // A literal that ended in a dot has already consumed the dot of the next access, so control
    // falls through and reads that member here.
    if (!wants_member) return Expr::Kind::Field;
  }
  if (input.peek_keyword("await")) {
    input.advance();
    return Expr::Kind::Await;
  }
  // Tested before `parse_member`, which would take only the name and leave the `::` unread.
  if (input.peek_ident() && input.peek_op("::", 1)) {
    ZORV_CHECK(turbofish_method(input));
    return Expr::Kind::MethodCall;
  }
  bool named = ZORV_TRY(parse_member(input));
  // Only a name makes a method call. For `x.0(y)` this returns Field, and the loop in
  // `trailer_expr` then reads the parentheses as a Call.
  if (named && input.peek_group(Delimiter::Parenthesis)) {
    ZORV_CHECK(parenthesized_list(input));
    return Expr::Kind::MethodCall;
  }
  return Expr::Kind::Field;
}

}  // namespace

Result<Node> unary_expr(ParseStream& input, bool allow_struct) {
  // The guard is held until return, so it covers the nested calls made for chained prefixes such
  // as `!!x`.
  auto guard = ZORV_TRY(input.descend());
  ZORV_CHECK(parse_outer_attributes(input));
  if (input.peek_punct('&')) {
    skip_reference(input);
    ZORV_CHECK(unary_expr(input, allow_struct));
    return Node{Expr::Kind::Reference};
  }
  if (input.peek_punct('*') || input.peek_punct('!') || input.peek_punct('-')) {
    input.advance();
    // The operand is read with its trailers before this returns, so `-a.b()` is a Unary around the
    // method call. Chained prefixes recurse, one operator per call.
    ZORV_CHECK(unary_expr(input, allow_struct));
    return Node{Expr::Kind::Unary};
  }
  Node atom = ZORV_TRY(atom_expr(input, allow_struct));
  return trailer_expr(input, std::move(atom));
}

// Each trailer replaces `e`, so only the outermost form survives: `a.b(c)[0]?` goes through
// MethodCall and Index and ends as Try. A path held by `atom` is returned only when no trailer
// follows. The Range test keeps a `.` after a range from being read as a field access on it.
Result<Node> trailer_expr(ParseStream& input, Node atom) {
  Node e = std::move(atom);
  while (true) {
    if (input.peek_group(Delimiter::Parenthesis)) {
      ZORV_CHECK(parenthesized_list(input));
      e = Node{Expr::Kind::Call};
    } else if (input.peek_punct('.') && !input.peek_op("..") && e.kind != Expr::Kind::Range) {
      e = Node{ZORV_TRY(dot_trailer(input))};
    } else if (input.peek_group(Delimiter::Bracket)) {
      ZORV_CHECK(index_brackets(input));
      e = Node{Expr::Kind::Index};
    } else if (input.peek_punct('?')) {
      input.advance();
      e = Node{Expr::Kind::Try};
    } else {
      return e;
    }
  }
}

Result<bool> parse_member(ParseStream& input) {
  if (input.peek_ident()) {
    input.advance();
    return true;
  }
  if (input.peek_literal() && input.peek()->literal().kind() == LitKind::Integer) {
    const Literal& literal = input.advance().literal();
    // A suffixed or non-decimal integer has been consumed by now, so the error uses the literal's
    // own span rather than the stream's position.
    if (!is_digits(literal.repr())) return Error(literal.span(), "expected unsuffixed integer");
    return false;
  }
  return input.error("expected identifier or integer");
}

}  // namespace zorv_syntax::expr
