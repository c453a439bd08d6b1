/*
 * Reads tokens with a cursor over a flat array of entries. The stream made from a `TokenStream`
 * owns that array and the nesting counter; copies of it and the streams of its groups just point
 * into them, so the owner must outlive these. The peek methods look ahead without moving, and the
 * parse methods peek before they advance, so a failed one leaves the cursor where it was.
 * `Lookahead` notes the alternatives a parser tries, to name them in one error.
 */
#include "zorv_syntax/src/parse.h"

namespace zorv_syntax {

namespace {

std::string backticked(std::string_view text) { return "`" + std::string(text) + "`"; }

std::string_view delimiter_name(Delimiter delimiter) {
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

// Whether an invisible group holds nothing but (empty) invisible groups.
bool holds_no_token(const TokenEntry* group) {
  // A group's width counts its own entry and its end entry, so the end is at `width - 1`; an empty
  // group has width 2. Stepping entry by entry also goes into nested groups, without recursion.
  const TokenEntry* end = group + group->width - 1;
  for (const TokenEntry* entry = group + 1; entry < end; ++entry) {
    if (entry->kind != TokenEntry::Kind::End && !entry->is_group(Delimiter::None)) return false;
  }
  return true;
}

// The text after the closing quote of a string literal (and the hashes of
// a raw one): a suffix is an identifier, which holds neither.
std::string_view string_suffix(const Literal& literal) {
  std::string_view repr = literal.repr();
  // The last quote is the closing one even if a raw string has quotes inside, because a suffix
  // cannot hold any.
  size_t start = repr.rfind('"') + 1;
  while (start < repr.size() && repr[start] == '#') ++start;
  return repr.substr(start);
}

}  // namespace

// Kept on the heap so that its address survives a move of the stream: the cursor, scope and depth
// pointers go on being valid.
struct ParseStream::Buffer {
  std::vector<TokenEntry> entries;
  size_t depth = 0;
};

ParseStream::ParseStream(const TokenStream& tokens, Span end)
    : buffer_(std::make_unique<Buffer>(Buffer{flatten(tokens), 0})),
      cursor_(buffer_->entries.data()),
      scope_(&buffer_->entries.back()),
      end_(end),
      depth_(&buffer_->depth) {
  cursor_ = pass_ends(cursor_);
}

// For the contents of a group: no buffer of its own, and the depth counter of the stream it came
// from.
ParseStream::ParseStream(const TokenEntry* begin, const TokenEntry* scope, Span end, size_t* depth)
    : cursor_(begin), scope_(scope), end_(end), depth_(depth) {
  cursor_ = pass_ends(cursor_);
}

// A copy does not take the buffer, so it is a cheap way to try something and keep the original
// cursor, but it must not outlive the owner.
ParseStream::ParseStream(const ParseStream& other)
    : cursor_(other.cursor_), scope_(other.scope_), end_(other.end_), depth_(other.depth_) {}

ParseStream::ParseStream(ParseStream&&) noexcept = default;
ParseStream& ParseStream::operator=(ParseStream&&) noexcept = default;
ParseStream::~ParseStream() = default;

const TokenEntry* ParseStream::token(size_t n) const {
  const TokenEntry* entry = look_in(cursor_);
  // Lookahead beyond the end stays at `scope_` instead of leaving this stream's entries.
  for (; n > 0 && entry != scope_; --n) entry = look_in(after(entry));
  return entry;
}

// Like `token`, except that the entry reached is not looked into, so an invisible group can be
// found as a group. Those without any token in them are passed over.
const TokenEntry* ParseStream::whole(size_t n) const {
  const TokenEntry* entry = cursor_;
  for (; n > 0; --n) {
    entry = look_in(entry);
    if (entry == scope_) return entry;
    entry = after(entry);
  }
  while (entry->is_group(Delimiter::None) && holds_no_token(entry)) entry = after(entry);
  return entry;
}

const TokenTree* ParseStream::peek(size_t n) const { return token(n)->tree; }

bool ParseStream::peek_punct(char c, size_t n) const { return token(n)->is_punct(c); }

bool ParseStream::peek_op(std::string_view op, size_t n) const {
  if (op.empty()) return false;
  const TokenEntry* entry = token(n);
  for (size_t i = 0; i < op.size(); ++i) {
    if (!entry->is_punct(op[i])) return false;
    // The spacing of the last character is not looked at, so `=` also matches at the start of
    // `==`. The ones before it must be joint: `: :` is not `::`.
    if (i + 1 == op.size()) break;
    if (!entry->joint) return false;
    entry = look_in(after(entry));
  }
  return true;
}

bool ParseStream::peek_keyword(std::string_view keyword, size_t n) const {
  const TokenEntry* entry = token(n);
  return entry->kind == TokenEntry::Kind::Ident && entry->tree->ident() == keyword;
}

bool ParseStream::peek_ident(size_t n) const {
  const TokenEntry* entry = token(n);
  return entry->kind == TokenEntry::Kind::Ident && !entry->keyword;
}

bool ParseStream::peek_any_ident(size_t n) const {
  return token(n)->kind == TokenEntry::Kind::Ident;
}

bool ParseStream::peek_lifetime(size_t n) const {
  const TokenEntry* entry = token(n);
  // The quote must be joint, which is how the lexer writes a lifetime.
  if (!entry->is_punct('\'') || !entry->joint) return false;
  return look_in(after(entry))->kind == TokenEntry::Kind::Ident;
}

bool ParseStream::peek_group(Delimiter delimiter, size_t n) const {
  // `token` looks into invisible groups, so finding one takes `whole`.
  if (delimiter == Delimiter::None) return whole(n)->is_group(Delimiter::None);
  return token(n)->is_group(delimiter);
}

bool ParseStream::peek_literal(size_t n) const {
  return token(n)->kind == TokenEntry::Kind::Literal;
}

// Precondition: not at the end, where there is no tree to return. The callers here peek first.
const TokenTree& ParseStream::advance() {
  const TokenEntry* entry = look_in(cursor_);
  cursor_ = after(entry);
  return *entry->tree;
}

Span ParseStream::span() const {
  const TokenEntry* entry = look_in(cursor_);
  if (entry == scope_) return end_;
  // A group is reported at its opening delimiter, not over its whole extent.
  return entry->kind == TokenEntry::Kind::Group ? entry->tree->group().span_open()
                                                : entry->tree->span();
}

Error ParseStream::error(const std::string& message) const {
  // At the end there is no token to point at, so the end position is used and the message says so:
  // "unexpected end of input, expected `,`".
  if (is_empty()) return Error(end_, "unexpected end of input, " + message);
  return Error(span(), message);
}

Result<Punct> ParseStream::parse_punct(char c) {
  if (!peek_punct(c)) return error("expected " + backticked(std::string_view(&c, 1)));
  return advance().punct();
}

Result<std::vector<Punct>> ParseStream::parse_op(std::string_view op) {
  if (!peek_op(op)) return error("expected " + backticked(op));
  std::vector<Punct> puncts;
  // An operator is one `Punct` for each character, so `::` gives two, each with its own span.
  for (size_t i = 0; i < op.size(); ++i) puncts.push_back(advance().punct());
  return puncts;
}

Result<Ident> ParseStream::parse_keyword(std::string_view keyword) {
  if (!peek_keyword(keyword)) return error("expected " + backticked(keyword));
  return advance().ident();
}

Result<Ident> ParseStream::parse_ident() {
  const TokenEntry* entry = token(0);
  if (entry->kind != TokenEntry::Kind::Ident) return error("expected identifier");
  if (entry->keyword) {
    return error("expected identifier, found keyword " + backticked(entry->tree->ident().text()));
  }
  return advance().ident();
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
  if (!tree || !tree->is_literal()) return error("expected string literal");
  const Literal& literal = tree->literal();
  LitKind kind = literal.kind();
  if (kind != LitKind::Str && kind != LitKind::StrRaw) return error("expected string literal");
  std::string_view suffix = string_suffix(literal);
  // Checked before advancing, so `"a"x` is refused with the cursor still on the literal.
  if (!suffix.empty()) {
    return Error(literal.span(),
                 "unexpected suffix `" + std::string(suffix) + "` on string literal");
  }
  return advance().literal();
}

Delimited ParseStream::advance_group(Delimiter delimiter) {
  // Precondition: `peek_group` holds for the same delimiter. It has to choose the entry in the
  // same way, or the cursor would land on something inside the invisible group.
  const TokenEntry* entry = delimiter == Delimiter::None ? whole(0) : look_in(cursor_);
  cursor_ = after(entry);
  const Group& group = entry->tree->group();
  return Delimited{group,
                   ParseStream(entry + 1, entry + entry->width - 1, group.span_close(), depth_)};
}

Result<Delimited> ParseStream::parse_group(Delimiter delimiter) {
  if (!peek_group(delimiter)) return error("expected " + std::string(delimiter_name(delimiter)));
  return advance_group(delimiter);
}

Result<void> ParseStream::expect_end() const {
  if (!is_empty()) return Error(span(), "unexpected token");
  return {};
}

namespace {

// The next tree that `collect` keeps, from `entry` on: an end entry, or a
// group that reaches past `to`, gives its place to what follows.
const TokenEntry* next_whole(const TokenEntry* entry, const TokenEntry* to) {
  // A group reaches past `to` when the cursor stopped inside it. Stepping by one entry opens it,
  // so that its first trees are kept without those not yet consumed.
  while (entry < to && (entry->kind == TokenEntry::Kind::End || entry + entry->width > to)) {
    ++entry;
  }
  return entry;
}

}  // namespace

// Counted first, so that the trees are allocated once.
TokenStream ParseStream::collect(const TokenEntry* from, const TokenEntry* to) const {
  size_t count = 0;
  for (const TokenEntry* entry = next_whole(from, to); entry < to;
       entry = next_whole(entry + entry->width, to)) {
    ++count;
  }
  TokenStream out;
  out.trees().reserve(count);
  for (const TokenEntry* entry = next_whole(from, to); entry < to;
       entry = next_whole(entry + entry->width, to)) {
    out.push(*entry->tree);
  }
  return out;
}

// `start` has to be an earlier copy of this stream, since both cursors must point into the same
// array.
TokenStream ParseStream::consumed_since(const ParseStream& start) const {
  return collect(start.cursor_, cursor_);
}

TokenStream ParseStream::rest() {
  TokenStream out = collect(cursor_, scope_);
  cursor_ = scope_;
  return out;
}

Result<DepthGuard> ParseStream::descend() const {
  // The counter is shared by the streams that come from one owner, so the limit holds for their
  // nesting taken together. The guard has to be kept for as long as the deeper parse runs.
  if (*depth_ >= kMaxNesting) return Error(span(), kNestingMessage);
  return DepthGuard(depth_);
}

void Lookahead::expect(Expected expected) {
  // The first alternatives go into a fixed array, and the vector is used just when that is full,
  // so the usual short lookahead allocates nothing for them.
  if (count_ < first_.size()) {
    first_[count_++] = expected;
  } else {
    more_.push_back(expected);
  }
}

bool Lookahead::peek_punct(char c) {
  expect({{}, c, true});
  return input_.peek_punct(c);
}

bool Lookahead::peek_op(std::string_view op) {
  expect({op, '\0', true});
  return input_.peek_op(op);
}

bool Lookahead::peek_keyword(std::string_view keyword) {
  expect({keyword, '\0', true});
  return input_.peek_keyword(keyword);
}

bool Lookahead::peek_ident() {
  expect({"identifier", '\0', false});
  return input_.peek_ident();
}

bool Lookahead::peek_lifetime() {
  expect({"lifetime", '\0', false});
  return input_.peek_lifetime();
}

bool Lookahead::peek_literal() {
  expect({"literal", '\0', false});
  return input_.peek_literal();
}

bool Lookahead::peek_group(Delimiter delimiter) {
  expect({delimiter_name(delimiter), '\0', false});
  return input_.peek_group(delimiter);
}

Error Lookahead::error() const {
  std::vector<std::string> names;
  names.reserve(count_ + more_.size());
  auto name = [](const Expected& expected) {
    std::string text =
        expected.name.empty() ? std::string(1, expected.ch) : std::string(expected.name);
    return expected.quoted ? backticked(text) : text;
  };
  for (size_t i = 0; i < count_; ++i) names.push_back(name(first_[i]));
  for (const Expected& expected : more_) names.push_back(name(expected));
  // Nothing was tried. The end case builds its error directly, because `input_.error` would put
  // "unexpected end of input" in front of the message a second time.
  if (names.empty()) {
    return input_.is_empty() ? Error(input_.end_span(), "unexpected end of input")
                             : input_.error("unexpected token");
  }
  std::string message;
  // One alternative reads "expected `,`", two read "expected `,` or identifier", and more are
  // listed after "expected one of: " in the order they were tried.
  if (names.size() == 1) {
    message = "expected " + names[0];
  } else if (names.size() == 2) {
    message = "expected " + names[0] + " or " + names[1];
  } else {
    message = "expected one of: ";
    for (size_t i = 0; i < names.size(); ++i) {
      if (i > 0) message += ", ";
      message += names[i];
    }
  }
  return input_.error(message);
}

}  // namespace zorv_syntax
