#include <utility>
#include <vector>

#include "zorv_syntax/src/grammar.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_syntax {

namespace {

bool peek_any_group(const ParseStream& input) {
  return input.peek_group(Delimiter::Parenthesis) || input.peek_group(Delimiter::Bracket) ||
         input.peek_group(Delimiter::Brace);
}

Result<Attribute> parse_outer_attribute(ParseStream& input) {
  Punct pound = input.advance().punct();
  auto [brackets, inner] = input.advance_group(Delimiter::Bracket);
  Meta meta = ZORV_TRY(parse_meta(inner));
  ZORV_CHECK(inner.expect_end());
  return Attribute{pound, brackets, std::move(meta)};
}

// The restriction of the `pub(...)` at `input`, or none when the
// parentheses hold a tuple type, as in the field `pub (A, B)`.
std::optional<Visibility::Kind> restriction(const ParseStream& input) {
  ParseStream fork = input.fork();
  ParseStream inside = fork.advance_group(Delimiter::Parenthesis).content;
  if (inside.peek_keyword("in")) {
    inside.advance();
    if (inside.is_empty() || !parse_mod_style_path(inside).ok()) return std::nullopt;
    return inside.is_empty() ? std::optional(Visibility::Kind::In) : std::nullopt;
  }
  std::optional<Visibility::Kind> kind;
  if (inside.peek_keyword("crate")) kind = Visibility::Kind::Crate;
  if (inside.peek_keyword("self")) kind = Visibility::Kind::Self;
  if (inside.peek_keyword("super")) kind = Visibility::Kind::Super;
  if (!kind) return std::nullopt;
  inside.advance();
  return inside.is_empty() ? kind : std::nullopt;
}

}  // namespace

void Meta::to_tokens(TokenStream& out) const {
  path.to_tokens(out);
  if (list) list->to_tokens(out);
  if (eq) out.push(*eq);
  if (value) value->to_tokens(out);
}

void Attribute::to_tokens(TokenStream& out) const {
  out.push(pound);
  // The group is rebuilt from `meta`, so changes made to it after parsing are printed, while the
  // spans stay those of the source.
  out.push(Group(Delimiter::Bracket, to_token_stream(meta), brackets.span(), brackets.span_open(),
                 brackets.span_close()));
}

Result<std::vector<Attribute>> parse_outer_attributes(ParseStream& input) {
  std::vector<Attribute> attrs;
  // In `#![a]` a `!` follows the `#`, so the loop stops before it.
  while (input.peek_punct('#') && input.peek_group(Delimiter::Bracket, 1)) {
    attrs.push_back(ZORV_TRY(parse_outer_attribute(input)));
  }
  return attrs;
}

Result<Meta> parse_meta(ParseStream& input) {
  Meta meta;
  meta.path = ZORV_TRY(parse_mod_style_path(input));
  if (peek_any_group(input)) {
    meta.kind = Meta::Kind::List;
    meta.list = input.advance().group();
  } else if (grammar::peek_single_eq(input)) {
    meta.kind = Meta::Kind::NameValue;
    meta.eq = input.advance().punct();
    meta.value = ZORV_TRY(parse_expr(input));
  }
  return meta;
}

Result<Visibility> parse_visibility(ParseStream& input) {
  ParseStream start = input.fork();
  Visibility vis;
  if (!input.peek_keyword("pub")) return vis;
  input.advance();
  vis.kind = Visibility::Kind::Public;
  if (input.peek_group(Delimiter::Parenthesis)) {
    if (auto kind = restriction(input)) {
      vis.kind = *kind;
      input.advance();
    }
  }
  vis.tokens = input.consumed_since(start);
  return vis;
}

}  // namespace zorv_syntax
