// One pass over the source; groups are built on an explicit stack so that
// deep nesting cannot exhaust the call stack.
#include "zorv_syntax/src/lexer.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "zorv_syntax/src/lexer_xid.h"
#include "zorv_syntax/src/parse.h"

namespace zorv_syntax {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_ascii_ident_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || is_digit(c) || c == '_';
}

bool is_punct_char(char c) {
  // `peek` answers '\0' past the end of the source, and that must not pass for punctuation. Quotes
  // and brackets are left out of the set because `token` deals with them before it asks here.
  return c != '\0' && std::string_view("~!@#$%^&*-=+|;:,.<>/?").find(c) != std::string_view::npos;
}

// Rust's Pattern_White_Space.
bool is_whitespace(char32_t ch) {
  if (ch < 0x80) return ch == ' ' || (ch >= '\t' && ch <= '\r');
  return ch == 0x85 || ch == 0x200E || ch == 0x200F || ch == 0x2028 || ch == 0x2029;
}

bool is_ident_start(char32_t ch) { return ch == '_' || lexer::is_xid_start(ch); }

std::string describe(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return std::string(1, static_cast<char>(ch));
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "\\u{%x}", static_cast<unsigned>(ch));
  return buffer;
}

// Lines are 1-based; columns count characters (not bytes) from 1.
struct Position {
  size_t offset;
  uint32_t line;
  uint32_t column;
};

// A group whose closing delimiter has not been read yet. `close` is the character that has to end
// it, `open` the place to report if none comes, and the spans are taken on opening, so their ids
// come before those of the contents.
struct Frame {
  Delimiter delimiter;
  char close;
  Position open;
  Span whole, open_span;
  TokenStream stream;
};

// The position is `pos_`, `line_` and `column_`, which have to move together; the reading methods
// take a `Position` first, move on, then cut the token's text from between the two. Finished
// tokens go to the stream of the innermost frame.
class Lexer {
 public:
  Lexer(std::string_view source, LexOptions options) : source_(source), options_(options) {
    // The bottom frame stands for the whole source. It has no closing character, and `close_group`
    // refuses to pop it, so `out` has a frame to write to throughout the run.
    frames_.push_back({Delimiter::None, '\0', here(), {}, {}, {}});
    // A guess of one tree for eight bytes of source, to spare regrowth; a low guess costs time but
    // not correctness.
    frames_.back().stream.trees().reserve(source.size() / 8 + 1);
  }

  // The loop ends because a call of `token` either moves forward or fails. Frames left above the
  // bottom one are open groups, and the innermost of them is the one reported.
  Result<TokenStream> run() {
    while (pos_ < source_.size()) ZORV_CHECK(token());
    if (frames_.size() > 1) return Error(error_span(frames_.back().open), "unclosed delimiter");
    return std::move(frames_.back().stream);
  }

 private:
  // Past the end this gives '\0', so lookahead needs no bounds checks. A NUL byte in the source
  // reads the same, which is why loops that must tell the two apart ask `at_end`.
  char peek(size_t ahead = 0) const {
    return pos_ + ahead < source_.size() ? source_[pos_ + ahead] : '\0';
  }
  char32_t peek_char(size_t ahead = 0) const {
    return pos_ + ahead < source_.size() ? lexer::decode_utf8(source_, pos_ + ahead).ch : 0;
  }
  size_t char_length(size_t ahead = 0) const {
    return pos_ + ahead < source_.size() ? lexer::decode_utf8(source_, pos_ + ahead).length : 1;
  }
  bool at_end() const { return pos_ >= source_.size(); }

  // Continuation bytes (binary 10xxxxxx) do not advance the column, so a two-byte `é` counts as
  // one. The step is cut off at the end of the source, which lets callers ask for two bytes after
  // a backslash that is the last byte.
  void bump(size_t bytes = 1) {
    for (size_t end = std::min(pos_ + bytes, source_.size()); pos_ < end; ++pos_) {
      unsigned char byte = source_[pos_];
      if (byte == '\n') {
        ++line_;
        column_ = 1;
      } else if ((byte & 0xC0) != 0x80) {
        ++column_;
      }
    }
  }

  Position here() const { return {pos_, line_, column_}; }
  Span span_at(Position at) {
    if (options_.call_site_spans) return Span::call_site();
    // A call takes a fresh id, so tokens made at the same place still differ in their spans.
    return {next_id_++, at.line, at.column};
  }
  // Errors keep their place even in call-site mode: it is all a reader has.
  Span error_span(Position at) {
    return {options_.call_site_spans ? 0 : next_id_++, at.line, at.column};
  }
  Error error(Position at, std::string message) {
    return Error(error_span(at), std::move(message));
  }

  TokenStream& out() { return frames_.back().stream; }
  std::string text_from(Position start) const {
    return std::string(source_.substr(start.offset, pos_ - start.offset));
  }
  void push_literal(Position start) { out().push(Literal(text_from(start), span_at(start))); }

  Result<void> token() {
    char c = peek();
    // The two commonest blanks are taken without decoding; tabs, '\r' and the non-ASCII ones reach
    // `is_whitespace` below.
    if (c == ' ' || c == '\n') {
      bump();
      return {};
    }
    // Comments have to be tried before punctuation, since `/` is a punctuation character as well.
    if (c == '/' && peek(1) == '/') return line_comment();
    if (c == '/' && peek(1) == '*') return block_comment();
    switch (c) {
      case '(':
        return open_group(Delimiter::Parenthesis, ')');
      case '[':
        return open_group(Delimiter::Bracket, ']');
      case '{':
        return open_group(Delimiter::Brace, '}');
      case ')':
      case ']':
      case '}':
        return close_group(c);
      case '"':
        return quoted(here(), "unterminated double quote string");
      case '\'':
        return char_or_lifetime();
    }
    if (is_digit(c)) return number();
    if (is_punct_char(c)) {
      punct();
      return {};
    }
    // What gets here is a letter, an underscore, a less common blank, a non-ASCII character or a
    // stray one, so decoding is put off until now.
    char32_t ch = peek_char();
    if (is_whitespace(ch)) {
      bump(char_length());
      return {};
    }
    if (is_ident_start(ch)) return ident_or_prefixed();
    if (ch == lexer::kInvalidUtf8) return error(here(), "invalid UTF-8 in source");
    return error(here(), "unknown start of token: " + describe(ch));
  }

  // Punctuation joins the punctuation right after it. A lifetime is one
  // token to the compiler, so the punctuation before it stays alone.
  bool starts_punct(size_t ahead) const {
    char c = peek(ahead);
    if (c == '\'') return false;
    if (c == '/' && (peek(ahead + 1) == '/' || peek(ahead + 1) == '*')) return false;
    return is_punct_char(c);
  }

  // Tells `'a` from `'a'`: an identifier character must follow the quote, and the character after
  // that must not be a quote. `'static` passes, as `t` follows `s`; `'a'` and `'\n'` do not, and
  // are read as characters. The second character is found by its byte length, so `'é'` works too.
  bool starts_lifetime(size_t ahead) const {
    if (peek(ahead + 1) == '\\' || !is_ident_start(peek_char(ahead + 1))) return false;
    return peek(ahead + 1 + char_length(ahead + 1)) != '\'';
  }

  void punct() {
    Position start = here();
    char c = peek();
    bump();
    // The cursor is already past `c`, so lookahead 0 is the next character. In `-> x` the `-` is
    // joint and the `>` is alone.
    out().push(Punct(c, starts_punct(0) ? Spacing::Joint : Spacing::Alone, span_at(start)));
  }

  Result<void> open_group(Delimiter delimiter, char close) {
    Position start = here();
    // `frames_` includes the bottom frame, so `size() - 1` groups are open. With exactly
    // kMaxNesting open the size is one more than the limit, and a further group is refused.
    if (frames_.size() > kMaxNesting) return error(start, kNestingMessage);
    bump();
    Span whole = span_at(start);
    Span open = span_at(start);
    frames_.push_back({delimiter, close, start, whole, open, {}});
    return {};
  }

  Result<void> close_group(char close) {
    Position start = here();
    std::string shown(1, close);
    if (frames_.size() == 1) {
      return error(start, "unexpected closing delimiter: `" + shown + "`");
    }
    // The frame is left in place on a mismatch, and the error points at the closing character, not
    // at the opening one.
    if (frames_.back().close != close) {
      return error(start, "mismatched closing delimiter: `" + shown + "`");
    }
    bump();
    // The frame must be popped before the push: `out` is the innermost stream, and the group
    // belongs to the one around it.
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    out().push(Group(frame.delimiter, std::move(frame.stream), frame.whole, frame.open_span,
                     span_at(start)));
    return {};
  }

  Result<void> line_comment() {
    Position start = here();
    // `///` opens a doc comment, but a line of four or more slashes is an ordinary comment.
    bool outer = peek(2) == '/' && peek(3) != '/';
    bool inner = peek(2) == '!';
    size_t end = source_.find('\n', pos_);
    if (end == std::string_view::npos) end = source_.size();
    if (outer || inner) {
      size_t text_start = pos_ + 3;
      // With CRLF line ends the '\r' is not part of the text. The comparison with `text_start`
      // keeps the length from going below zero when nothing follows the marker.
      size_t text_end = end > text_start && source_[end - 1] == '\r' ? end - 1 : end;
      doc(start, inner, source_.substr(text_start, text_end - text_start));
    }
    // The newline itself is left for `token`, and the end of the source is a valid end of the
    // comment.
    bump(end - pos_);
    return {};
  }

  Result<void> block_comment() {
    Position start = here();
    bool outer = peek(2) == '*' && peek(3) != '*' && peek(3) != '/';
    bool inner = peek(2) == '!';
    bump(2);
    size_t text_start = pos_ + (outer || inner ? 1 : 0);
    for (size_t depth = 1; depth > 0;) {
      if (at_end()) {
        return error(start, outer || inner ? "unterminated block doc-comment"
                                           : "unterminated block comment");
      }
      if (peek() == '/' && peek(1) == '*') {
        ++depth;
        bump(2);
      } else if (peek() == '*' && peek(1) == '/') {
        --depth;
        bump(2);
      } else {
        bump();
      }
    }
    if (outer || inner) doc(start, inner, source_.substr(text_start, pos_ - 2 - text_start));
    return {};
  }

  // As the compiler hands them to derives: `# [doc = "text"]`, `# ! [...]`.
  void doc(Position start, bool inner, std::string_view text) {
    // The tokens all carry the place where the comment starts, as they have no text of their own
    // in the source, but each takes its own span.
    out().push(Punct('#', Spacing::Alone, span_at(start)));
    if (inner) out().push(Punct('!', Spacing::Alone, span_at(start)));
    TokenStream attribute;
    attribute.push(Ident::unchecked("doc", false, span_at(start)));
    attribute.push(Punct('=', Spacing::Alone, span_at(start)));
    attribute.push(Literal::string(text, span_at(start)));
    Span whole = span_at(start), open = span_at(start), close = span_at(start);
    out().push(Group(Delimiter::Bracket, std::move(attribute), whole, open, close));
  }

  void suffix() {
    if (at_end() || !is_ident_start(peek_char())) return;
    while (!at_end() && lexer::is_xid_continue(peek_char())) bump(char_length());
  }

  // From the opening quote (after any prefix) to the end of the suffix.
  Result<void> quoted(Position start, const char* unterminated) {
    bump();
    while (true) {
      if (at_end()) return error(start, unterminated);
      char c = peek();
      // A backslash takes the next byte along, so `\"` does not close the literal and `\\"` does.
      // Which escapes are valid is not checked here.
      bump(c == '\\' ? 2 : 1);
      if (c == '"') break;
    }
    suffix();
    push_literal(start);
    return {};
  }

  // At `ahead`: `#`s and a quote, as after the `r` of a raw string.
  bool starts_raw_string(size_t ahead) const {
    while (peek(ahead) == '#') ++ahead;
    return peek(ahead) == '"';
  }

  // `prefix` is the number of letters before the hashes: 1 for `r`, 2 for `br` and `cr`.
  Result<void> raw_string(Position start, size_t prefix) {
    bump(prefix);
    size_t hashes = 0;
    while (peek(hashes) == '#') ++hashes;
    if (hashes > 255) {
      return error(start,
                   "too many `#` symbols: raw strings may be delimited by up to 255 `#` "
                   "symbols");
    }
    bump(hashes + 1);
    // The closing mark needs as many hashes as the opening one: in `r##"a"#b"##` the search is for
    // `"##`, so the `"#` in the middle is content.
    std::string closing = "\"" + std::string(hashes, '#');
    size_t end = source_.find(closing, pos_);
    if (end == std::string_view::npos) return error(start, "unterminated raw string");
    // The contents go through `bump`, not a plain jump, so that newlines inside the string are
    // counted.
    bump(end + closing.size() - pos_);
    suffix();
    push_literal(start);
    return {};
  }

  // From the opening quote of `'x'` or `b'x'` (after the prefix).
  Result<void> quoted_char(Position start, const char* unterminated) {
    bump();
    if (peek() == '\'') return error(start, "empty character literal");
    // Passing the backslash first makes the next step take the escaped character, so the middle
    // quote of `'\''` does not end the literal. The loop then covers the rest of longer escapes
    // such as `\x41`.
    if (peek() == '\\') bump();
    bump(char_length());
    while (!at_end() && peek() != '\'' && peek() != '\n') bump();
    // The scan stops at a newline, so a forgotten quote does not swallow the following lines.
    if (peek() != '\'') return error(start, unterminated);
    bump();
    suffix();
    push_literal(start);
    return {};
  }

  Result<void> char_or_lifetime() {
    if (!starts_lifetime(0)) return quoted_char(here(), "unterminated character literal");
    Position start = here();
    bump();
    out().push(Punct('\'', Spacing::Joint, span_at(start)));
    // `starts_lifetime` has seen an identifier character right after the quote, so the joint `'`
    // is followed directly by its identifier.
    return ident();
  }

  Result<void> ident_or_prefixed() {
    Position start = here();
    char c = peek();
    // The prefixed literals come before `ident`, which would otherwise take the prefix as a name.
    // `r#type` still gets there, because after the hashes a quote is required.
    if (c == 'r' && starts_raw_string(1)) return raw_string(start, 1);
    if ((c == 'b' || c == 'c') && peek(1) == 'r' && starts_raw_string(2)) {
      return raw_string(start, 2);
    }
    if (c == 'b' && peek(1) == '\'') {
      // The prefix is passed but `start` is not moved, so the literal's text includes it.
      bump();
      return quoted_char(start, "unterminated byte constant");
    }
    if (c == 'b' && peek(1) == '"') {
      bump();
      return quoted(start, "unterminated double quote byte string");
    }
    if (c == 'c' && peek(1) == '"') {
      bump();
      return quoted(start, "unterminated C string");
    }
    return ident();
  }

  Result<void> ident() {
    Position start = here();
    // The third character is tested too, so `r#` followed by something else gives the identifier
    // `r`, and the `#` is left for the next token.
    bool raw = peek() == 'r' && peek(1) == '#' && is_ident_start(peek_char(2));
    if (raw) bump(2);
    size_t text_start = pos_;
    bump(char_length());
    // Most identifiers are ASCII: their bytes are stepped over without
    // decoding them.
    while (true) {
      char c = peek();
      if (is_ascii_ident_char(c)) {
        // Equal to `bump` for these bytes: none is a newline and each is one column wide.
        ++pos_;
        ++column_;
      } else if (static_cast<unsigned char>(c) >= 0x80 && lexer::is_xid_continue(peek_char())) {
        bump(char_length());
      } else {
        break;
      }
    }
    // The text is without `r#`; the flag passed to `Ident::unchecked` carries that, while
    // `is_valid` gets the prefixed form, as some names cannot be raw.
    std::string text(source_.substr(text_start, pos_ - text_start));
    if (raw && !Ident::is_valid("r#" + text)) {
      return error(start, "`" + text + "` cannot be a raw identifier");
    }
    out().push(Ident::unchecked(std::move(text), raw, span_at(start)));
    return {};
  }

  Result<void> number() {
    Position start = here();
    char base = peek() == '0' ? peek(1) : '\0';
    if (base == 'x' || base == 'o' || base == 'b') {
      ZORV_CHECK(based_digits(start, base));
    } else {
      decimal();
    }
    // The suffix is part of the literal's text, so `1u8` is one token. In hexadecimal the letters
    // up to `f` were already taken as digits, so `0x1f32` has no suffix.
    suffix();
    push_literal(start);
    return {};
  }

  Result<void> based_digits(Position start, char base) {
    bump(2);
    int radix = base == 'x' ? 16 : base == 'o' ? 8 : 2;
    bool any = false;
    while (true) {
      char c = peek();
      bool hex = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
      if (c == '_') {
        bump();
      } else if (is_digit(c) || (radix == 16 && hex)) {
        // `0b12` fails at the `2`. A letter that is no digit of the base ends the digits instead
        // and is left to `suffix`.
        if (radix != 16 && c - '0' >= radix) {
          return error(here(), "invalid digit for a base " + std::to_string(radix) + " literal");
        }
        any = true;
        bump();
      } else {
        break;
      }
    }
    // Underscores do not count as digits, so `0x_` is an error too, reported at the start of the
    // number.
    if (!any) return error(start, "no valid digits found for number");
    return {};
  }

  void digits() {
    while (is_digit(peek()) || peek() == '_') bump();
  }

  // `1.` is a float unless a field, method or range follows (`1.max`, `1..2`).
  void decimal() {
    digits();
    if (peek() == '.' && peek(1) != '.' && !is_ident_start(peek_char(1))) {
      bump();
      // After a bare `1.` there is no exponent to look for.
      if (!is_digit(peek())) return;
      digits();
    }
    if (peek() == 'e' || peek() == 'E') {
      // The exponent is looked through before anything is consumed. `2e+10` has a digit after the
      // sign and is taken whole; in `2em` there is none, so `em` is left to become the suffix.
      size_t ahead = 1;
      if (peek(ahead) == '+' || peek(ahead) == '-') ++ahead;
      while (peek(ahead) == '_') ++ahead;
      if (is_digit(peek(ahead))) {
        bump(ahead);
        digits();
      }
    }
  }

  std::string_view source_;
  LexOptions options_;
  size_t pos_ = 0;
  uint32_t line_ = 1;
  uint32_t column_ = 1;
  // Counts from 1, which keeps these ids apart from the 0 that errors get in call-site mode.
  uint32_t next_id_ = 1;
  std::vector<Frame> frames_;
};

}  // namespace

// The tokens hold copies of their text, so `source` need not outlive the call.
Result<TokenStream> lex(std::string_view source, LexOptions options) {
  return Lexer(source, options).run();
}

}  // namespace zorv_syntax
