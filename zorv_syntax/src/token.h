// Tokens of Rust source: the currency of every derive, in and out.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zorv_syntax {

// An opaque location. Id 0 is the call site (the derive attribute). Spans that
// come from the compiler carry only an id; spans made by the lexer also know
// their 1-based line and column.
struct Span {
  uint32_t id = 0;
  uint32_t line = 0;
  uint32_t column = 0;

  static Span call_site() { return {}; }
  bool is_call_site() const { return id == 0; }
  friend bool operator==(const Span&, const Span&) = default;
};

enum class Delimiter { Parenthesis, Brace, Bracket, None };
enum class Spacing { Alone, Joint };

class TokenStream;

// An identifier or keyword. `text` never holds the `r#` prefix.
class Ident {
 public:
  // Stops the derive (see Stop) when `text` is no identifier. A text that
  // begins with "r#" makes a raw identifier.
  Ident(std::string_view text, Span span);
  static Ident new_raw(std::string_view text, Span span);
  // No validity check: for the lexer and the bridge, whose texts are sound.
  static Ident unchecked(std::string text, bool raw, Span span);

  // Whether `text` is an identifier or keyword that Ident accepts
  // (raw form "r#x" included).
  static bool is_valid(std::string_view text);

  const std::string& text() const { return text_; }  // without r#
  bool is_raw() const { return raw_; }
  std::string to_string() const;  // with r# when raw
  bool is_keyword() const;        // a reserved word, never when raw
  Span span() const { return span_; }
  void set_span(Span span) { span_ = span; }
  // Same text and rawness; spans are not compared.
  bool operator==(const Ident& other) const { return raw_ == other.raw_ && text_ == other.text_; }
  bool operator==(std::string_view text) const { return !raw_ && text_ == text; }
  void to_tokens(TokenStream& out) const;

 private:
  Ident() = default;
  std::string text_;
  bool raw_ = false;
  Span span_;
};

// True for the words that Rust reserves (strict and reserved keywords,
// `Self`, `self`, `super`, `crate` and `_` included), and for `$crate`.
bool is_keyword(std::string_view text);

class Punct {
 public:
  Punct(char ch, Spacing spacing, Span span) : ch_(ch), spacing_(spacing), span_(span) {}
  char as_char() const { return ch_; }
  Spacing spacing() const { return spacing_; }
  Span span() const { return span_; }
  void set_span(Span span) { span_ = span; }
  void to_tokens(TokenStream& out) const;

 private:
  char ch_;
  Spacing spacing_;
  Span span_;
};

enum class LitKind {
  Byte,
  Char,
  Integer,
  Float,
  Str,
  StrRaw,
  ByteStr,
  ByteStrRaw,
  CStr,
  CStrRaw,
  Err,
};

class Literal {
 public:
  // `repr` is the literal as written in source ("\"a\\n\"", "12u8", "b'x'").
  Literal(std::string repr, Span span) : repr_(std::move(repr)), span_(span) {}

  static Literal string(std::string_view value, Span span = Span::call_site());
  static Literal integer_unsuffixed(uint64_t value, Span span = Span::call_site());

  const std::string& repr() const { return repr_; }
  LitKind kind() const;
  // The value of a string literal (plain or raw) with escapes resolved;
  // none for any other literal.
  std::optional<std::string> str_value() const;
  Span span() const { return span_; }
  void set_span(Span span) { span_ = span; }
  void to_tokens(TokenStream& out) const;

 private:
  std::string repr_;
  Span span_;
};

class TokenTree;

class TokenStream {
 public:
  TokenStream() = default;
  TokenStream(std::vector<TokenTree> trees);

  void push(const TokenTree& tree);
  void push(TokenTree&& tree);
  void extend(const TokenStream& other);
  void extend(TokenStream&& other);
  template <class T>
  void append(const T& value) {
    value.to_tokens(*this);
  }

  // Defined after TokenTree: clang instantiates the constexpr members of
  // std::vector at once and needs the element type complete.
  bool empty() const;
  size_t size() const;
  const TokenTree& operator[](size_t i) const;
  TokenTree& operator[](size_t i);
  std::vector<TokenTree>::const_iterator begin() const;
  std::vector<TokenTree>::const_iterator end() const;
  const std::vector<TokenTree>& trees() const { return trees_; }
  std::vector<TokenTree>& trees() { return trees_; }

  // Rust source text: tokens separated by one space, except after a joint
  // punctuation; groups as their delimiters around their contents.
  std::string to_string() const;
  void to_tokens(TokenStream& out) const { out.extend(*this); }

 private:
  std::vector<TokenTree> trees_;
};

class Group {
 public:
  Group(Delimiter delimiter, TokenStream stream, Span span = Span::call_site());
  Group(Delimiter delimiter, TokenStream stream, Span span, Span span_open, Span span_close);
  // No move operations: a move copies the shared contents' reference, so a
  // moved-from group still holds its tokens.
  Group(const Group&) = default;
  Group& operator=(const Group&) = default;

  Delimiter delimiter() const { return delimiter_; }
  const TokenStream& stream() const { return *stream_; }
  // Copies the contents first if another group shares them.
  TokenStream& stream();
  Span span() const { return span_; }
  Span span_open() const { return span_open_; }
  Span span_close() const { return span_close_; }
  // Sets the whole, open and close spans at once.
  void set_span(Span span);
  void to_tokens(TokenStream& out) const;

 private:
  Delimiter delimiter_;
  // Shared between copies, so that copying a group costs nothing however
  // much it holds: generated code repeats the user's types many times.
  std::shared_ptr<TokenStream> stream_;
  Span span_, span_open_, span_close_;
};

class TokenTree {
 public:
  // Copies and moves straight into place: trees are built by the thousand.
  TokenTree(const Group& g) : v_(g) {}
  TokenTree(Group&& g) : v_(std::move(g)) {}
  TokenTree(const Ident& i) : v_(i) {}
  TokenTree(Ident&& i) : v_(std::move(i)) {}
  TokenTree(Punct p) : v_(p) {}
  TokenTree(const Literal& l) : v_(l) {}
  TokenTree(Literal&& l) : v_(std::move(l)) {}

  bool is_group() const { return std::holds_alternative<Group>(v_); }
  bool is_ident() const { return std::holds_alternative<Ident>(v_); }
  bool is_punct() const { return std::holds_alternative<Punct>(v_); }
  bool is_literal() const { return std::holds_alternative<Literal>(v_); }
  const Group& group() const { return std::get<Group>(v_); }
  Group& group() { return std::get<Group>(v_); }
  const Ident& ident() const { return std::get<Ident>(v_); }
  const Punct& punct() const { return std::get<Punct>(v_); }
  const Literal& literal() const { return std::get<Literal>(v_); }
  // Punctuation test: a Punct whose character is `ch`.
  bool is_punct(char ch) const { return is_punct() && punct().as_char() == ch; }
  // Identifier test: a plain (not raw) identifier with this text.
  bool is_ident(std::string_view text) const { return is_ident() && ident() == text; }

  Span span() const;  // a group's whole span
  void set_span(Span span);
  void to_tokens(TokenStream& out) const { out.push(*this); }

  const std::variant<Group, Ident, Punct, Literal>& variant() const { return v_; }

 private:
  std::variant<Group, Ident, Punct, Literal> v_;
};

inline void TokenStream::push(const TokenTree& tree) { trees_.push_back(tree); }
inline void TokenStream::push(TokenTree&& tree) { trees_.push_back(std::move(tree)); }
inline bool TokenStream::empty() const { return trees_.empty(); }
inline size_t TokenStream::size() const { return trees_.size(); }
inline const TokenTree& TokenStream::operator[](size_t i) const { return trees_[i]; }
inline TokenTree& TokenStream::operator[](size_t i) { return trees_[i]; }
inline std::vector<TokenTree>::const_iterator TokenStream::begin() const { return trees_.begin(); }
inline std::vector<TokenTree>::const_iterator TokenStream::end() const { return trees_.end(); }

inline Group::Group(Delimiter delimiter, TokenStream stream, Span span, Span span_open,
                    Span span_close)
    : delimiter_(delimiter),
      stream_(std::make_shared<TokenStream>(std::move(stream))),
      span_(span),
      span_open_(span_open),
      span_close_(span_close) {}

inline TokenStream& Group::stream() {
  if (stream_.use_count() > 1) stream_ = std::make_shared<TokenStream>(*stream_);
  return *stream_;
}

// Anything with `void to_tokens(TokenStream&) const`.
template <class T>
concept ToTokens = requires(const T& t, TokenStream& out) {
  t.to_tokens(out);
};

template <ToTokens T>
TokenStream to_token_stream(const T& value) {
  TokenStream out;
  value.to_tokens(out);
  return out;
}

// Structural equality of two streams: kinds, texts, spacing and delimiters;
// spans are ignored.
bool same_tokens(const TokenStream& a, const TokenStream& b);

}  // namespace zorv_syntax
