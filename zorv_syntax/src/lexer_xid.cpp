/*
 * Converts between UTF-8 bytes and code points, and sorts code points into those that may begin or
 * continue an identifier. A malformed sequence decodes to a marker of length 1, so a caller that
 * adds the length to its position still moves on. The marker lies above every table range, so both
 * classifiers answer false for it without a check of their own. ASCII is tested directly and the
 * rest by binary search.
 */
#include "zorv_syntax/src/lexer_xid.h"

#include <algorithm>
#include <iterator>

namespace zorv_syntax::lexer {

namespace {

struct Range {
  char32_t first, last;
};

// Letters of the scripts Rust code is written in, not the full Unicode
// tables: enough for real identifiers while staying small.
constexpr Range kStart[] = {
    {0x00AA, 0x00AA}, {0x00B5, 0x00B5}, {0x00BA, 0x00BA}, {0x00C0, 0x00D6},   {0x00D8, 0x00F6},
    {0x00F8, 0x02C1}, {0x0370, 0x0374}, {0x0376, 0x037D}, {0x0386, 0x0386},   {0x0388, 0x03F5},
    {0x03F7, 0x0481}, {0x048A, 0x052F}, {0x0531, 0x0556}, {0x0561, 0x0587},   {0x05D0, 0x05EA},
    {0x0620, 0x064A}, {0x0671, 0x06D3}, {0x0904, 0x0939}, {0x0E01, 0x0E30},   {0x0E32, 0x0E33},
    {0x0E40, 0x0E46}, {0x10A0, 0x10FF}, {0x1100, 0x11FF}, {0x1E00, 0x1FBC},   {0x2C00, 0x2CE4},
    {0x3041, 0x3096}, {0x30A1, 0x30FA}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},   {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF}, {0xFF21, 0xFF3A}, {0xFF41, 0xFF5A}, {0x20000, 0x3134F},
};

// Combining marks, digits and connectors that may follow the first letter.
constexpr Range kContinueOnly[] = {
    {0x00B7, 0x00B7}, {0x0300, 0x036F}, {0x0483, 0x0487}, {0x0591, 0x05BD},
    {0x064B, 0x0669}, {0x06F0, 0x06F9}, {0x093A, 0x094F}, {0x0966, 0x096F},
    {0x0E31, 0x0E3A}, {0x0E47, 0x0E4E}, {0x0E50, 0x0E59}, {0x203F, 0x2040},
    {0x3099, 0x309A}, {0xFE20, 0xFE2F}, {0xFF10, 0xFF19}, {0xFF3F, 0xFF3F},
};

// Requires ranges that are sorted and do not overlap, with both ends inclusive. The search finds
// the first range starting after `ch`, so only the one before it can hold `ch`. For 0xD7 in kStart
// that is 0xC0 to 0xD6, and the answer is false.
template <size_t N>
bool in_table(const Range (&table)[N], char32_t ch) {
  auto it = std::upper_bound(std::begin(table), std::end(table), ch,
                             [](char32_t c, const Range& r) { return c < r.first; });
  return it != std::begin(table) && ch <= std::prev(it)->last;
}

bool is_ascii_letter(char32_t ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

}  // namespace

Decoded decode_utf8(std::string_view text, size_t pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos);
  if (lead < 0x80) return {lead, 1};
  // Bytes 0x80 to 0xBF cannot lead a sequence, and 0xC0 and 0xC1 could only spell ASCII in two
  // bytes, so they all get length 0.
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || pos + length > text.size()) return {kInvalidUtf8, 1};
  // The shift leaves just the payload bits of the lead byte, 0x1F for length 2. The bytes C3 A9
  // give 0x03, then (0x03 << 6) | 0x29 = 0xE9.
  char32_t ch = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return {kInvalidUtf8, 1};
    ch = (ch << 6) | (byte(pos + i) & 0x3F);
  }
  // Indexed by length, to refuse overlong forms: E0 80 80 yields 0, which is below 0x800.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (ch < kSmallest[length] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
    return {kInvalidUtf8, 1};
  }
  return {ch, length};
}

void encode_utf8(char32_t ch, std::string& out) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

bool is_xid_start(char32_t ch) {
  if (ch < 0x80) return is_ascii_letter(ch);
  return in_table(kStart, ch);
}

bool is_xid_continue(char32_t ch) {
  if (ch < 0x80) return is_ascii_letter(ch) || (ch >= '0' && ch <= '9') || ch == '_';
  return in_table(kStart, ch) || in_table(kContinueOnly, ch);
}

}  // namespace zorv_syntax::lexer
