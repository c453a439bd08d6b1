// A cursor over a token stream, with the lookahead and error conventions that
// every parser of the library follows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/token.h"

namespace zorv_syntax {

// Deeper nesting (groups, or a parser's own recursion) is refused with an
// error instead of exhausting the stack.
inline constexpr size_t kMaxNesting = 256;
inline constexpr const char* kNestingMessage = "nesting too deep";

class ParseStream;

// Held while a recursive parser descends one level; see ParseStream::descend.
class DepthGuard {
 public:
  explicit DepthGuard(std::shared_ptr<size_t> depth) : depth_(std::move(depth)) { ++*depth_; }
  DepthGuard(DepthGuard&& other) noexcept = default;
  DepthGuard& operator=(DepthGuard&&) = delete;
  ~DepthGuard() {
    if (depth_) --*depth_;
  }

 private:
  std::shared_ptr<size_t> depth_;
};

class ParseStream {
 public:
  // `end` is where an error at the end of input points: the closing
  // delimiter of the group being parsed, or the call site at the top.
  explicit ParseStream(const TokenStream& tokens, Span end = Span::call_site());

  bool is_empty() const { return pos_ >= tokens_->size(); }
  // The token `n` places ahead, or nullptr past the end.
  const TokenTree* peek(size_t n = 0) const;
  bool peek_punct(char c, size_t n = 0) const;
  // A multi-character operator such as "::", "->" or "=>": its characters
  // as consecutive puncts, each but the last joint.
  bool peek_op(std::string_view op, size_t n = 0) const;
  // A plain (not raw) identifier with exactly this text.
  bool peek_keyword(std::string_view keyword, size_t n = 0) const;
  // An identifier that is not a keyword (raw identifiers included).
  bool peek_ident(size_t n = 0) const;
  // Any identifier, keywords included.
  bool peek_any_ident(size_t n = 0) const;
  // `'` (joint) followed by an identifier.
  bool peek_lifetime(size_t n = 0) const;
  bool peek_group(Delimiter delimiter, size_t n = 0) const;
  bool peek_literal(size_t n = 0) const;

  // Takes the next token. Precondition: !is_empty().
  const TokenTree& advance();
  // The next token's span (a group's opening delimiter), or the end span.
  Span span() const;
  Span end_span() const { return end_; }
  // An error at span(); at the end of input the message is prefixed with
  // "unexpected end of input, ".
  Error error(const std::string& message) const;

  Result<Punct> parse_punct(char c);                         // "expected `c`"
  Result<std::vector<Punct>> parse_op(std::string_view op);  // "expected `op`"
  Result<Ident> parse_keyword(std::string_view keyword);     // "expected `keyword`"
  // "expected identifier", "expected identifier, found keyword `crate`".
  Result<Ident> parse_ident();
  Result<Ident> parse_any_ident();  // keywords allowed
  Result<Literal> parse_literal();  // "expected literal"
  Result<Literal> parse_lit_str();  // "expected string literal"
  // "expected parentheses", "expected curly braces", "expected square brackets".
  Result<Group> parse_group(Delimiter delimiter);
  // "unexpected token" at the next token unless the input is used up.
  Result<void> expect_end() const;

  // An independent copy; advance_to() commits what it consumed.
  ParseStream fork() const { return *this; }
  void advance_to(const ParseStream& fork) { pos_ = fork.pos_; }
  size_t position() const { return pos_; }
  // The tokens consumed between `start` (a fork taken earlier of this
  // stream) and the current position.
  TokenStream consumed_since(const ParseStream& start) const;
  // Consumes and returns every remaining token.
  TokenStream rest();

  // A stream over a group's contents, ending at its closing delimiter and
  // sharing this stream's nesting budget. `group` must outlive it.
  ParseStream nested(const Group& group) const;
  // Enter one more level of recursion, or the error "nesting too deep".
  Result<DepthGuard> descend() const;

 private:
  const TokenStream* tokens_;
  size_t pos_ = 0;
  Span end_;
  std::shared_ptr<size_t> depth_;
};

// Collects what was peeked for, to compose "expected `a` or `b`" in the order
// tested (three or more: "expected one of: `a`, `b`, `c`").
class Lookahead {
 public:
  explicit Lookahead(const ParseStream& input) : input_(input) {}

  bool peek_punct(char c);
  bool peek_op(std::string_view op);
  bool peek_keyword(std::string_view keyword);
  bool peek_ident();                     // "identifier"
  bool peek_lifetime();                  // "lifetime"
  bool peek_literal();                   // "literal"
  bool peek_group(Delimiter delimiter);  // "parentheses", ...
  // A custom keyword type (see CustomKeyword).
  template <class K>
  bool peek() {
    expected_.push_back(K::display());
    return K::peek(input_);
  }
  Error error() const;

 private:
  const ParseStream& input_;
  std::vector<std::string> expected_;
};

template <size_t N>
struct FixedString {
  char chars[N]{};
  constexpr FixedString(const char (&s)[N]) { std::copy_n(s, N, chars); }
  constexpr std::string_view view() const { return {chars, N - 1}; }
};

// A word that a grammar treats as a keyword although Rust does not, such as
// `relationship`: `namespace kw { using relationship = CustomKeyword<"relationship">; }`.
template <FixedString Name>
struct CustomKeyword {
  Span span;

  static constexpr std::string_view name() { return Name.view(); }
  // A plain identifier with exactly this text; a raw one never matches.
  static bool peek(const ParseStream& input) { return input.peek_keyword(name()); }
  static Result<CustomKeyword> parse(ParseStream& input) {
    auto ident = ZORV_TRY(input.parse_keyword(name()));
    return CustomKeyword{ident.span()};
  }
  static std::string display() { return "`" + std::string(name()) + "`"; }
};

}  // namespace zorv_syntax
