// Shared by the component-derivation tests: lexing sources, comparing
// tokens, and locating errors by the text they point at.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/lexer.h"
#include "zorv_syntax/src/syntax.h"

namespace component_test {

inline zorv_syntax::TokenStream lex_ok(std::string_view source) {
  auto tokens = zorv_syntax::lex(source);
  if (!tokens) ADD_FAILURE() << "cannot lex: " << source;
  return tokens ? tokens.value() : zorv_syntax::TokenStream{};
}

inline zorv_syntax::DeriveInput derive_input(std::string_view source) {
  auto input = zorv_syntax::parse_derive_input(lex_ok(source));
  if (!input) {
    ADD_FAILURE() << "cannot parse: " << source << ": " << input.error().messages()[0].text;
    return zorv_syntax::parse_derive_input(lex_ok("struct Unparsed;")).value();
  }
  return std::move(input).value();
}

inline zorv_syntax::Path engine() { return *zorv_syntax::Path::from_text("zorv_ecs"); }

// Token by token, spacing aside: expectations are written as readable Rust
// (`Default>::default`), templates as spaced tokens, and both mean the same.
inline bool same_ignoring_spacing(const zorv_syntax::TokenStream& a,
                                  const zorv_syntax::TokenStream& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const zorv_syntax::TokenTree& x = a[i];
    const zorv_syntax::TokenTree& y = b[i];
    if (x.is_group() && y.is_group()) {
      if (x.group().delimiter() != y.group().delimiter() ||
          !same_ignoring_spacing(x.group().stream(), y.group().stream())) {
        return false;
      }
    } else if (x.is_punct() && y.is_punct()) {
      if (x.punct().as_char() != y.punct().as_char()) return false;
    } else if (x.is_group() || y.is_group() ||
               zorv_syntax::to_token_stream(x).to_string() !=
                   zorv_syntax::to_token_stream(y).to_string()) {
      return false;
    }
  }
  return true;
}

inline ::testing::AssertionResult same_as(const zorv_syntax::TokenStream& actual,
                                          std::string_view expected) {
  const zorv_syntax::TokenStream want = lex_ok(expected);
  if (same_ignoring_spacing(actual, want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "\n  actual:   " << actual.to_string() << "\n  expected: " << want.to_string();
}

// 1-based column of the `occurrence`-th `needle` in a one-line source.
inline uint32_t column_of(std::string_view source, std::string_view needle, int occurrence = 1) {
  size_t at = std::string_view::npos;
  for (int i = 0; i < occurrence; ++i) at = source.find(needle, at + 1);
  EXPECT_NE(at, std::string_view::npos) << needle << " not in " << source;
  return static_cast<uint32_t>(at + 1);
}

// The error's first message, and where it starts, on line 1.
inline ::testing::AssertionResult error_at(const zorv_syntax::Error& error,
                                           std::string_view message, uint32_t column) {
  const auto& first = error.messages().front();
  if (first.text == message && first.start.line == 1 && first.start.column == column) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "\n  actual:   \"" << first.text << "\" at " << first.start.line << ":"
         << first.start.column << "\n  expected: \"" << message << "\" at 1:" << column;
}

// Points CARGO_MANIFEST_DIR at a fresh package whose manifest is `toml`.
inline void use_manifest(const std::string& toml) {
  static int count = 0;
  // ctest runs tests in parallel processes: the pid keeps their packages apart.
  const auto dir = std::filesystem::path(::testing::TempDir()) /
                   ("component_pkg_" + std::to_string(getpid()) + "_" + std::to_string(++count));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "Cargo.toml") << toml;
  setenv("CARGO_MANIFEST_DIR", dir.c_str(), 1);
}

inline void use_zorv_ecs_manifest() { use_manifest("[dependencies]\nzorv_ecs = \"*\"\n"); }

// A directory without a manifest, so that any lookup stops.
inline void use_no_manifest() {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "component_no_pkg";
  std::filesystem::create_directories(dir);
  setenv("CARGO_MANIFEST_DIR", dir.c_str(), 1);
}

}  // namespace component_test
