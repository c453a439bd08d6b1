// What a literal's text means: its kind, and the value of string literals.
#include <cstdio>

#include "zorv_syntax/src/lexer_xid.h"
#include "zorv_syntax/src/token.h"

namespace zorv_syntax {

namespace {

bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Goes by what follows the leading digits, expecting no sign: `1.5`, `1e5` and `1f32` are floats,
// `1u8` is an integer. The base prefix has to be tested first, since `0x1f32` and `0x1e5` are
// integers whose letters are digits.
LitKind number_kind(std::string_view repr) {
  if (repr.empty() || !is_decimal_digit(repr[0])) return LitKind::Err;
  if (repr.size() > 1 && repr[0] == '0' && (repr[1] == 'x' || repr[1] == 'o' || repr[1] == 'b')) {
    return LitKind::Integer;
  }
  size_t pos = 0;
  while (pos < repr.size() && (is_decimal_digit(repr[pos]) || repr[pos] == '_')) ++pos;
  if (pos < repr.size() && repr[pos] == '.') return LitKind::Float;
  if (pos < repr.size() && (repr[pos] == 'e' || repr[pos] == 'E')) {
    size_t exponent = pos + 1;
    if (exponent < repr.size() && (repr[exponent] == '+' || repr[exponent] == '-')) ++exponent;
    // Without a digit or underscore here the `e` merely begins a suffix, and the number stays an
    // integer.
    if (exponent < repr.size() && (is_decimal_digit(repr[exponent]) || repr[exponent] == '_')) {
      return LitKind::Float;
    }
  }
  return pos < repr.size() && repr[pos] == 'f' ? LitKind::Float : LitKind::Integer;
}

// After `\u{`: the code point up to `}`; `pos` ends past it.
std::optional<char32_t> unicode_escape(std::string_view text, size_t& pos) {
  char32_t value = 0;
  int digits = 0;
  for (; pos < text.size() && text[pos] != '}'; ++pos) {
    if (text[pos] == '_') continue;
    int digit = hex_value(text[pos]);
    // At most six digits, not counting underscores, which also keeps `value` far from overflowing.
    if (digit < 0 || ++digits > 6) return std::nullopt;
    value = value * 16 + static_cast<char32_t>(digit);
  }
  // Either the text ran out before the `}` or the braces held no digit.
  if (pos == text.size() || digits == 0) return std::nullopt;
  ++pos;
  // Surrogates and values above U+10FFFF are not characters and have no valid UTF-8 form, which
  // `encode_utf8` relies on.
  if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return value;
}

// The value of the quoted text that starts at `text[0]` (just past the
// opening quote); anything after the closing quote is a suffix and ignored.
std::optional<std::string> unescape(std::string_view text) {
  // One pass that copies plain bytes and translates escapes. The way to succeed is to meet an
  // unescaped quote; running out of text or an unknown escape gives no value.
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    char c = text[pos++];
    if (c == '"') return out;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (pos == text.size()) return std::nullopt;
    char escape = text[pos++];
    switch (escape) {
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case '0':
        out += '\0';
        break;
      case '\\':
        out += '\\';
        break;
      case '\'':
        out += '\'';
        break;
      case '"':
        out += '"';
        break;
      case '\n':
        // A backslash at the end of a line drops the newline and the blanks that begin the next
        // lines, so `a\`, a newline and `  b` give `ab`.
        while (pos < text.size() &&
               (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r')) {
          ++pos;
        }
        break;
      case 'x': {
        if (pos + 2 > text.size()) return std::nullopt;
        int high = hex_value(text[pos]), low = hex_value(text[pos + 1]);
        // The first digit may be 7 at most, which limits the escape to ASCII, one byte in UTF-8.
        // `\x41` gives 4 * 16 + 1 = 65, an `A`.
        if (high < 0 || high > 7 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        pos += 2;
        break;
      }
      case 'u': {
        if (pos == text.size() || text[pos] != '{') return std::nullopt;
        ++pos;
        auto ch = unicode_escape(text, pos);
        if (!ch) return std::nullopt;
        lexer::encode_utf8(*ch, out);
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

// `text` starts at the first `#` or quote after the `r`.
std::optional<std::string> raw_contents(std::string_view text) {
  size_t hashes = 0;
  while (hashes < text.size() && text[hashes] == '#') ++hashes;
  if (hashes == text.size() || text[hashes] != '"') return std::nullopt;
  std::string closing = "\"" + std::string(hashes, '#');
  // Nothing is unescaped: for `#"a"b"#` the closing mark is `"#`, found at 5, and the contents are
  // the 5 - 1 - 1 = 3 bytes `a"b`.
  size_t end = text.find(closing, hashes + 1);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(text.substr(hashes + 1, end - hashes - 1));
}

// Writes the escapes that `unescape` reads, so a literal made by `Literal::string` gives its text
// back through `str_value`.
void escape_char(char32_t ch, std::string& out) {
  switch (ch) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\0':
      out += "\\0";
      return;
  }
  if (ch < 0x20 || ch == 0x7F) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\\u{%x}", static_cast<unsigned>(ch));
    out += buffer;
    return;
  }
  lexer::encode_utf8(ch, out);
}

}  // namespace

Literal Literal::string(std::string_view value, Span span) {
  std::string repr;
  // Room for the text and its two quotes; escapes may make it grow.
  repr.reserve(value.size() + 2);
  repr += '"';
  for (size_t pos = 0; pos < value.size();) {
    auto [ch, length] = lexer::decode_utf8(value, pos);
    // Source text is UTF-8; a stray byte becomes the replacement character.
    escape_char(ch == lexer::kInvalidUtf8 ? 0xFFFD : ch, repr);
    pos += length;
  }
  repr += '"';
  return Literal(std::move(repr), span);
}

Literal Literal::integer_unsuffixed(uint64_t value, Span span) {
  return Literal(std::to_string(value), span);
}

// Decided from the first characters alone, so the rest of the text is taken on trust. Reading past
// the end gives '\0', which matches no case and lets short or empty texts end as `Err`.
LitKind Literal::kind() const {
  std::string_view r = repr_;
  auto at = [&](size_t i) { return i < r.size() ? r[i] : '\0'; };
  auto raw_start = [&](size_t i) { return at(i) == '"' || at(i) == '#'; };
  switch (at(0)) {
    case '\'':
      return LitKind::Char;
    case '"':
      return LitKind::Str;
    case 'r':
      return raw_start(1) ? LitKind::StrRaw : LitKind::Err;
    case 'b':
      if (at(1) == '\'') return LitKind::Byte;
      if (at(1) == '"') return LitKind::ByteStr;
      return at(1) == 'r' && raw_start(2) ? LitKind::ByteStrRaw : LitKind::Err;
    case 'c':
      if (at(1) == '"') return LitKind::CStr;
      return at(1) == 'r' && raw_start(2) ? LitKind::CStrRaw : LitKind::Err;
    case '-':
      // A literal may carry its sign: `-1.5` is a float like `1.5`, and a lone `-` is an error.
      return number_kind(r.substr(1));
    default:
      return number_kind(r);
  }
}

// Byte strings, C strings and the kinds that are not strings have no value here. The `substr`
// drops the opening quote or the `r`, as the two helpers expect.
std::optional<std::string> Literal::str_value() const {
  switch (kind()) {
    case LitKind::Str:
      return unescape(std::string_view(repr_).substr(1));
    case LitKind::StrRaw:
      return raw_contents(std::string_view(repr_).substr(1));
    default:
      return std::nullopt;
  }
}

}  // namespace zorv_syntax
