// Identifier characters and UTF-8 decoding and encoding, shared by the lexer,
// Ident and the label casing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zorv_syntax::lexer {

inline constexpr char32_t kInvalidUtf8 = 0xFFFFFFFF;

// The code point that starts at `text[pos]` and its length in bytes; an
// invalid sequence decodes as kInvalidUtf8 of length 1.
struct Decoded {
  char32_t ch;
  size_t length;
};
Decoded decode_utf8(std::string_view text, size_t pos);

// Appends the bytes of `ch`, a valid code point.
void encode_utf8(char32_t ch, std::string& out);

bool is_xid_start(char32_t ch);
bool is_xid_continue(char32_t ch);

}  // namespace zorv_syntax::lexer
