// A cursor over a token stream, with the lookahead and error conventions that
// every parser of the library follows.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/token.h"
#include "zorv_syntax/src/token_buffer.h"

namespace zorv_syntax {

// Deeper nesting (groups, or a parser's own recursion) is refused with an
// error instead of exhausting the stack.
inline constexpr size_t kMaxNesting = 256;
inline constexpr const char* kNestingMessage = "nesting too deep";

class ParseStream;

// Held while a recursive parser descends one level; see ParseStream::descend.
class DepthGuard {
 public:
  explicit DepthGuard(size_t* depth) : depth_(depth) { ++*depth_; }
  DepthGuard(DepthGuard&& other) noexcept : depth_(std::exchange(other.depth_, nullptr)) {}
  DepthGuard& operator=(DepthGuard&&) = delete;
  ~DepthGuard() {
    if (depth_) --*depth_;
  }

 private:
  size_t* depth_;
};

struct Delimited;

// A cursor over a token stream. Invisible groups (the `$vis`, `$t:ty`,
// `$m:meta` ... of a `macro_rules!` expansion) are transparent to it: every
// peek and take looks into a group without delimiters that starts at the
// cursor, and passes over its end as if it were not there. Only
// peek_group(Delimiter::None) and advance_group(Delimiter::None) see such a
// group itself, for the parsers that keep a whole fragment as one node.
class ParseStream {
 public:
  // `end` is where an error at the end of input points: the closing
  // delimiter of the group being parsed, or the call site at the top.
  // `tokens` must outlive the stream and every stream made from it.
  explicit ParseStream(const TokenStream& tokens, Span end = Span::call_site());
  ParseStream(ParseStream&&) noexcept;
  ParseStream& operator=(ParseStream&&) noexcept;
  ~ParseStream();

  bool is_empty() const { return look_in(cursor_) == scope_; }
  // The token `n` places ahead, or nullptr past the end; never an
  // invisible group.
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
  // Delimiter::None: an invisible group with tokens in it (an empty one,
  // as an empty `$vis` gives, is passed over).
  bool peek_group(Delimiter delimiter, size_t n = 0) const;
  bool peek_literal(size_t n = 0) const;

  // Takes the next token, the one peek() shows. Precondition: !is_empty().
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
  // "expected string literal"; a suffix, as in `"a"x`, is refused at the
  // literal: "unexpected suffix `x` on string literal".
  Result<Literal> parse_lit_str();
  // Takes the group that peek_group(delimiter) saw, with a stream over its
  // contents that ends at its closing delimiter and shares this stream's
  // nesting budget.
  Delimited advance_group(Delimiter delimiter);
  // advance_group, or "expected parentheses", "expected curly braces",
  // "expected square brackets".
  Result<Delimited> parse_group(Delimiter delimiter);
  // "unexpected token" at the next token unless the input is used up.
  Result<void> expect_end() const;

  // An independent cursor over the same tokens; advance_to() commits what
  // it consumed. It must not outlive this stream.
  ParseStream fork() const { return ParseStream(*this); }
  void advance_to(const ParseStream& fork) { cursor_ = fork.cursor_; }
  // The tokens consumed between `start` (a fork taken earlier of this
  // stream) and the current position. An invisible group consumed whole is
  // kept; one consumed in part gives its tokens alone.
  TokenStream consumed_since(const ParseStream& start) const;
  // Consumes and returns every remaining token.
  TokenStream rest();

  // Enter one more level of recursion, or the error "nesting too deep".
  Result<DepthGuard> descend() const;

 private:
  struct Buffer;

  ParseStream(const ParseStream& other);
  ParseStream(const TokenEntry* begin, const TokenEntry* scope, Span end, size_t* depth);

  // Past the ends of invisible groups that the cursor has looked into.
  const TokenEntry* pass_ends(const TokenEntry* entry) const {
    while (entry != scope_ && entry->kind == TokenEntry::Kind::End) ++entry;
    return entry;
  }
  // Into the invisible groups that start at `entry`.
  const TokenEntry* look_in(const TokenEntry* entry) const {
    while (entry->is_group(Delimiter::None)) entry = pass_ends(entry + 1);
    return entry;
  }
  // The entry after the token at `entry`.
  const TokenEntry* after(const TokenEntry* entry) const { return pass_ends(entry + entry->width); }
  // The token `n` places ahead (looked into), or the scope's end.
  const TokenEntry* token(size_t n) const;
  // The same, but an invisible group with tokens in it is a token itself.
  const TokenEntry* whole(size_t n) const;
  TokenStream collect(const TokenEntry* from, const TokenEntry* to) const;

  std::unique_ptr<Buffer> buffer_;  // a stream made from tokens owns their entries
  const TokenEntry* cursor_;        // never at the end of a group looked into
  const TokenEntry* scope_;         // the end entry of the tokens this stream reads
  Span end_;
  size_t* depth_;
};

// A group taken by ParseStream::advance_group: the group as written, and a
// stream over its contents.
struct Delimited {
  const Group& group;
  ParseStream content;
};

// Collects what was peeked for, to compose "expected `a` or `b`" in the order
// tested (three or more: "expected one of: `a`, `b`, `c`"). Nothing is
// composed unless error() is called.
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
    expect({K::name(), '\0', true});
    return K::peek(input_);
  }
  Error error() const;

 private:
  // A name (quoted in backticks when `quoted`), or the punct `ch` when the
  // name is empty. Names are string literals or keyword names: they outlive
  // the lookahead.
  struct Expected {
    std::string_view name;
    char ch;
    bool quoted;
  };
  void expect(Expected expected);

  const ParseStream& input_;
  std::array<Expected, 16> first_;  // the first count_ are set
  size_t count_ = 0;
  std::vector<Expected> more_;  // past the first 16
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
