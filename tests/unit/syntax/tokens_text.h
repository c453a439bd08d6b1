// Source text in and out of token streams, for the syntax-tree tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "zorv_syntax/src/lexer.h"
#include "zorv_syntax/src/token.h"

namespace zorv_syntax::tokens_text {

inline TokenStream lexed(std::string_view source) {
  auto tokens = lex(source);
  EXPECT_TRUE(tokens.ok()) << source;
  return tokens.ok() ? tokens.value() : TokenStream();
}

// As printed, spacing included.
inline std::string text_of(std::string_view source) { return lexed(source).to_string(); }

// The tokens one by one, spacing ignored: for output whose spacing carries
// no meaning.
inline std::string words(const TokenStream& tokens) {
  std::string out;
  for (const TokenTree& tree : tokens) {
    if (!out.empty()) out += ' ';
    if (tree.is_group()) {
      std::string empty = TokenStream({Group(tree.group().delimiter(), TokenStream())}).to_string();
      size_t half = empty.size() / 2;
      out += empty.substr(0, half) + words(tree.group().stream()) + empty.substr(half);
    } else {
      out += TokenStream({tree}).to_string();
    }
  }
  return out;
}

inline std::string words(std::string_view source) { return words(lexed(source)); }

}  // namespace zorv_syntax::tokens_text
