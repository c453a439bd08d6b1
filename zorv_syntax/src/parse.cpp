/*
 * Moves an index over a token sequence that the stream borrows. The peeks never move it, and the
 * parse methods for a single token or operator peek before they advance, so a failure leaves the
 * position where it was. Copies have their own position but share one depth counter, which makes
 * forks and nested streams draw on the same nesting limit. Lookahead wraps these peeks and
 * remembers what was tried, to word the error when no alternative fits.
 */
#include "zorv_syntax/src/parse.h"

namespace zorv_syntax {

namespace {

std::string backticked(std::string_view text) { return "`" + std::string(text) + "`"; }

std::string delimiter_name(Delimiter delimiter) {
  switch (delimiter) {
    case Delimiter::Parenthesis:
      return "parentheses";
    case Delimiter::Brace:
      return "curly braces";
    case Delimiter::Bracket:
      return "square brackets";
    case Delimiter::None:
      return "invisible group";
  }
  return "group";
}

}  // namespace

// Keeps the address of `tokens`, which must outlive the stream and its copies. The depth counter
// starts at zero, so a stream built here directly has a nesting budget of its own.
ParseStream::ParseStream(const TokenStream& tokens, Span end)
    : tokens_(&tokens), end_(end), depth_(std::make_shared<size_t>(0)) {}

const TokenTree* ParseStream::peek(size_t n) const {
  size_t index = pos_ + n;
  return index < tokens_->size() ? &(*tokens_)[index] : nullptr;
}

bool ParseStream::peek_punct(char c, size_t n) const {
  const TokenTree* tree = peek(n);
  return tree && tree->is_punct(c);
}

// Matches a prefix, since the spacing of the last character is not looked at: "=" also matches the
// start of `==`. A caller that wants the short operator must rule out the longer ones. `- >` is
// not "->", because its first punct is not joint. An empty `op` never matches.
bool ParseStream::peek_op(std::string_view op, size_t n) const {
  for (size_t i = 0; i < op.size(); ++i) {
    const TokenTree* tree = peek(n + i);
    if (!tree || !tree->is_punct(op[i])) return false;
    if (i + 1 < op.size() && tree->punct().spacing() != Spacing::Joint) return false;
  }
  return !op.empty();
}

bool ParseStream::peek_keyword(std::string_view keyword, size_t n) const {
  const TokenTree* tree = peek(n);
  return tree && tree->is_ident(keyword);
}

bool ParseStream::peek_ident(size_t n) const {
  const TokenTree* tree = peek(n);
  return tree && tree->is_ident() && !tree->ident().is_keyword();
}

bool ParseStream::peek_any_ident(size_t n) const {
  const TokenTree* tree = peek(n);
  return tree && tree->is_ident();
}

// A lifetime is two tokens, so whoever consumes it has to advance twice.
bool ParseStream::peek_lifetime(size_t n) const {
  const TokenTree* tree = peek(n);
  if (!tree || !tree->is_punct('\'') || tree->punct().spacing() != Spacing::Joint) return false;
  const TokenTree* name = peek(n + 1);
  return name && name->is_ident();
}

bool ParseStream::peek_group(Delimiter delimiter, size_t n) const {
  const TokenTree* tree = peek(n);
  return tree && tree->is_group() && tree->group().delimiter() == delimiter;
}

bool ParseStream::peek_literal(size_t n) const {
  const TokenTree* tree = peek(n);
  return tree && tree->is_literal();
}

// There is no bounds check. The reference points into the borrowed token stream, so it stays
// usable after later advances.
const TokenTree& ParseStream::advance() { return (*tokens_)[pos_++]; }

Span ParseStream::span() const {
  const TokenTree* tree = peek();
  if (!tree) return end_;
  return tree->is_group() ? tree->group().span_open() : tree->span();
}

Error ParseStream::error(const std::string& message) const {
  if (is_empty()) return Error(end_, "unexpected end of input, " + message);
  return Error(span(), message);
}

Result<Punct> ParseStream::parse_punct(char c) {
  if (!peek_punct(c)) return error("expected " + backticked(std::string_view(&c, 1)));
  return advance().punct();
}

// The whole operator is checked before the first advance, so nothing is half consumed. The result
// holds one punct per character, each with its own span and spacing.
Result<std::vector<Punct>> ParseStream::parse_op(std::string_view op) {
  if (!peek_op(op)) return error("expected " + backticked(op));
  std::vector<Punct> puncts;
  for (size_t i = 0; i < op.size(); ++i) puncts.push_back(advance().punct());
  return puncts;
}

Result<Ident> ParseStream::parse_keyword(std::string_view keyword) {
  if (!peek_keyword(keyword)) return error("expected " + backticked(keyword));
  return advance().ident();
}

Result<Ident> ParseStream::parse_ident() {
  const TokenTree* tree = peek();
  if (tree && tree->is_ident()) {
    if (tree->ident().is_keyword()) {
      return error("expected identifier, found keyword " + backticked(tree->ident().text()));
    }
    return advance().ident();
  }
  return error("expected identifier");
}

Result<Ident> ParseStream::parse_any_ident() {
  if (!peek_any_ident()) return error("expected identifier");
  return advance().ident();
}

Result<Literal> ParseStream::parse_literal() {
  if (!peek_literal()) return error("expected literal");
  return advance().literal();
}

Result<Literal> ParseStream::parse_lit_str() {
  const TokenTree* tree = peek();
  if (tree && tree->is_literal()) {
    LitKind kind = tree->literal().kind();
    if (kind == LitKind::Str || kind == LitKind::StrRaw) return advance().literal();
  }
  return error("expected string literal");
}

Result<Group> ParseStream::parse_group(Delimiter delimiter) {
  if (!peek_group(delimiter)) return error("expected " + delimiter_name(delimiter));
  return advance().group();
}

Result<void> ParseStream::expect_end() const {
  if (!is_empty()) return Error(span(), "unexpected token");
  return {};
}

// Only the index of `start` is used, and the tokens come from this stream, so a fork of another
// stream would give a meaningless slice. From position 2 to 5 it copies tokens 2, 3 and 4; if
// `start` is further on, the result is empty.
TokenStream ParseStream::consumed_since(const ParseStream& start) const {
  TokenStream out;
  for (size_t i = start.pos_; i < pos_ && i < tokens_->size(); ++i) out.push((*tokens_)[i]);
  return out;
}

TokenStream ParseStream::rest() {
  TokenStream out;
  while (!is_empty()) out.push(advance());
  return out;
}

ParseStream ParseStream::nested(const Group& group) const {
  ParseStream inner(group.stream(), group.span_close());
  // Replaces the fresh counter made by the constructor. Without this, each group would begin again
  // at zero and the limit would not bound the total depth.
  inner.depth_ = depth_;
  return inner;
}

// With kMaxNesting at 256, that many guards can be alive at once and the next request fails. The
// method can be const because the counter sits behind a shared pointer.
Result<DepthGuard> ParseStream::descend() const {
  if (*depth_ >= kMaxNesting) return Error(span(), kNestingMessage);
  return DepthGuard(depth_);
}

// The name is recorded before the test and whatever its outcome, so error() lists each alternative
// tried so far, in order. The other peeks do the same.
bool Lookahead::peek_punct(char c) {
  expected_.push_back(backticked(std::string_view(&c, 1)));
  return input_.peek_punct(c);
}

bool Lookahead::peek_op(std::string_view op) {
  expected_.push_back(backticked(op));
  return input_.peek_op(op);
}

bool Lookahead::peek_keyword(std::string_view keyword) {
  expected_.push_back(backticked(keyword));
  return input_.peek_keyword(keyword);
}

bool Lookahead::peek_ident() {
  expected_.push_back("identifier");
  return input_.peek_ident();
}

bool Lookahead::peek_lifetime() {
  expected_.push_back("lifetime");
  return input_.peek_lifetime();
}

bool Lookahead::peek_literal() {
  expected_.push_back("literal");
  return input_.peek_literal();
}

bool Lookahead::peek_group(Delimiter delimiter) {
  expected_.push_back(delimiter_name(delimiter));
  return input_.peek_group(delimiter);
}

// Meant for when every peek has failed. Tests for `,` and then an identifier give "expected `,` or
// identifier".
Error Lookahead::error() const {
  std::string message;
  if (expected_.empty()) {
    message = "unexpected token";
    // Built directly at the end of input, since ParseStream::error would add its prefix and
    // produce "unexpected end of input, unexpected token".
    return input_.is_empty() ? Error(input_.end_span(), "unexpected end of input")
                             : input_.error(message);
  }
  if (expected_.size() == 1) {
    message = "expected " + expected_[0];
  } else if (expected_.size() == 2) {
    message = "expected " + expected_[0] + " or " + expected_[1];
  } else {
    message = "expected one of: ";
    for (size_t i = 0; i < expected_.size(); ++i) {
      if (i > 0) message += ", ";
      message += expected_[i];
    }
  }
  return input_.error(message);
}

}  // namespace zorv_syntax
