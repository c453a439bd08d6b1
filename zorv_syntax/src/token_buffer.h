// A token stream laid out flat for parsing: one entry per token, a group as
// an entry that knows how far its contents reach, then its contents, then an
// end entry. A cursor is a pointer into it, so copying one costs nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "zorv_syntax/src/token.h"

namespace zorv_syntax {

struct TokenEntry {
  enum class Kind : uint8_t { Ident, Punct, Literal, Group, End };

  const TokenTree* tree;  // null at an end entry
  // From this entry to the one after it: 1, or for a group its contents
  // and its end entry besides.
  uint32_t width;
  Kind kind;
  Delimiter delimiter;  // Kind::Group
  char ch;              // Kind::Punct
  bool joint;           // Kind::Punct
  bool keyword;         // Kind::Ident: Ident::is_keyword(), asked once

  bool is_group(Delimiter d) const { return kind == Kind::Group && delimiter == d; }
  bool is_punct(char c) const { return kind == Kind::Punct && ch == c; }
};

// The entries of `tokens` followed by one end entry for the whole stream.
// The entries point into `tokens`, which must outlive them.
std::vector<TokenEntry> flatten(const TokenStream& tokens);

}  // namespace zorv_syntax
