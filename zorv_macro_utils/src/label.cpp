#include "zorv_macro_utils/src/label.h"

#include <cwctype>
#include <string>
#include <unordered_set>
#include <vector>

namespace zorv_macro_utils::label {

using zorv_syntax::Ident;
using zorv_syntax::TokenStream;

Ident ensure_no_collision(Ident value, const TokenStream& haystack) {
  std::unordered_set<std::string> seen;
  std::vector<const TokenStream*> work{&haystack};
  while (!work.empty()) {
    const TokenStream* stream = work.back();
    work.pop_back();
    for (const auto& tree : *stream) {
      if (tree.is_group()) {
        work.push_back(&tree.group().stream());
      } else if (tree.is_ident()) {
        seen.insert(tree.ident().to_string());
      }
    }
  }
  std::string candidate = value.to_string();
  while (seen.count(candidate)) candidate += 'X';
  return Ident(candidate, value.span());
}

namespace {

// UTF-8 to code points and back; the input is a Rust identifier, so valid.
std::vector<char32_t> decode_utf8(std::string_view text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (size_t k = 1; k < length && i + k < text.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    out.push_back(cp);
    i += length;
  }
  return out;
}

void encode_utf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool is_upper(char32_t c) { return std::iswupper(static_cast<wint_t>(c)); }
bool is_lower(char32_t c) { return std::iswlower(static_cast<wint_t>(c)); }

}  // namespace

std::string pascal_to_snake_case(std::string_view text) {
  const std::vector<char32_t> chars = decode_utf8(text);
  std::string out;
  for (size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i];
    if (!is_upper(c)) {
      encode_utf8(c, out);
      continue;
    }
    bool after_lower = i > 0 && is_lower(chars[i - 1]);
    bool before_lower = i + 1 < chars.size() && is_lower(chars[i + 1]);
    if (i > 0 && (after_lower || before_lower)) out += '_';
    encode_utf8(static_cast<char32_t>(std::towlower(static_cast<wint_t>(c))), out);
  }
  return out;
}

}  // namespace zorv_macro_utils::label
