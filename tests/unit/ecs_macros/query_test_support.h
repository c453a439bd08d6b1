// Shared by the query-derive tests: lexing, spacing-blind comparison, the
// first compile error of an output, and a package that depends on zorv_ecs.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "zorv_syntax/src/lexer.h"
#include "zorv_syntax/src/syntax.h"

namespace query_test {

inline zorv_syntax::TokenStream lex_ok(std::string_view source) {
  auto tokens = zorv_syntax::lex(source);
  if (!tokens) ADD_FAILURE() << "cannot lex: " << source;
  return tokens ? tokens.value() : zorv_syntax::TokenStream{};
}

// Templates and expectations space tokens differently (`> ::` against
// `>::`); what matters is the tokens.
inline bool same_ignoring_spacing(const zorv_syntax::TokenStream& a,
                                  const zorv_syntax::TokenStream& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto& x = a[i];
    const auto& y = b[i];
    if (x.is_group() || y.is_group()) {
      if (!x.is_group() || !y.is_group() || x.group().delimiter() != y.group().delimiter() ||
          !same_ignoring_spacing(x.group().stream(), y.group().stream())) {
        return false;
      }
    } else if (x.is_punct() || y.is_punct()) {
      if (!x.is_punct() || !y.is_punct() || x.punct().as_char() != y.punct().as_char()) {
        return false;
      }
    } else if (zorv_syntax::to_token_stream(x).to_string() !=
               zorv_syntax::to_token_stream(y).to_string()) {
      return false;
    }
  }
  return true;
}

inline ::testing::AssertionResult same_as(const zorv_syntax::TokenStream& actual,
                                          std::string_view expected) {
  const auto want = lex_ok(expected);
  if (same_ignoring_spacing(actual, want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "\n  actual:   " << actual.to_string() << "\n  expected: " << want.to_string();
}

// Whether `needle`'s tokens occur, in order and adjacent, at the top level
// of `haystack` or inside any of its groups.
inline bool contains_tokens(const zorv_syntax::TokenStream& haystack,
                            const zorv_syntax::TokenStream& needle) {
  const auto& trees = haystack.trees();
  for (size_t start = 0; start + needle.size() <= trees.size(); ++start) {
    zorv_syntax::TokenStream window(std::vector<zorv_syntax::TokenTree>(
        trees.begin() + start, trees.begin() + start + needle.size()));
    if (same_ignoring_spacing(window, needle)) return true;
  }
  for (const auto& tree : trees) {
    if (tree.is_group() && contains_tokens(tree.group().stream(), needle)) return true;
  }
  return false;
}

inline ::testing::AssertionResult contains(const zorv_syntax::TokenStream& actual,
                                           std::string_view expected) {
  if (contains_tokens(actual, lex_ok(expected))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\n  missing:  " << lex_ok(expected).to_string()
                                       << "\n  in:       " << actual.to_string();
}

struct CompileError {
  std::string message;
  uint32_t line = 0;
  uint32_t column = 0;
};

// The first `::core::compile_error! { "..." }` of an output: its message
// and where it starts; empty when the output holds none.
inline CompileError first_compile_error(const zorv_syntax::TokenStream& out) {
  const auto& trees = out.trees();
  for (size_t i = 0; i + 7 < trees.size(); ++i) {
    if (!trees[i + 5].is_ident("compile_error")) continue;
    const auto& body = trees[i + 7].group().stream();
    return {body[0].literal().str_value().value_or(""), trees[i].span().line,
            trees[i].span().column};
  }
  return {};
}

// Points CARGO_MANIFEST_DIR at a package that depends on `zorv_ecs`.
inline void use_zorv_ecs_manifest() {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "query_pkg";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "Cargo.toml") << "[dependencies]\nzorv_ecs = \"*\"\n";
  setenv("CARGO_MANIFEST_DIR", dir.c_str(), 1);
}

}  // namespace query_test
