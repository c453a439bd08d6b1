// Shared by the unit tests: lexing sources, comparing tokens spacing aside,
// locating errors by the text they point at, and packages whose manifest a
// test writes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/lexer.h"
#include "zorv_syntax/src/syntax.h"

namespace derive_test {

inline zorv_syntax::TokenStream lex_ok(std::string_view source) {
  auto tokens = zorv_syntax::lex(source);
  if (!tokens) ADD_FAILURE() << "cannot lex: " << source;
  return tokens ? tokens.value() : zorv_syntax::TokenStream{};
}

// Tokens as a `macro_rules!` expansion hands them to a derive: `$(...)` is
// an invisible group of what the parentheses hold (`$()` an empty one, as an
// empty `$vis` gives; nested ones nest), and `$crate` the identifier that
// names the macro's crate. The group's opening span is the `$`'s, its
// closing span the `)`'s; the tokens inside keep their own.
inline zorv_syntax::TokenStream expanded(const zorv_syntax::TokenStream& tokens) {
  using zorv_syntax::Delimiter;
  using zorv_syntax::Group;
  zorv_syntax::TokenStream out;
  const auto& trees = tokens.trees();
  for (size_t i = 0; i < trees.size(); ++i) {
    const auto& tree = trees[i];
    const auto* next = i + 1 < trees.size() ? &trees[i + 1] : nullptr;
    if (tree.is_punct('$') && next && next->is_ident("crate")) {
      out.push(zorv_syntax::Ident::unchecked("$crate", false, tree.span()));
      ++i;
    } else if (tree.is_punct('$') && next && next->is_group() &&
               next->group().delimiter() == Delimiter::Parenthesis) {
      out.push(Group(Delimiter::None, expanded(next->group().stream()), tree.span(), tree.span(),
                     next->group().span_close()));
      ++i;
    } else if (tree.is_group()) {
      const Group& group = tree.group();
      out.push(Group(group.delimiter(), expanded(group.stream()), group.span(), group.span_open(),
                     group.span_close()));
    } else {
      out.push(tree);
    }
  }
  return out;
}

inline zorv_syntax::TokenStream lex_expanded(std::string_view source) {
  return expanded(lex_ok(source));
}

// The same tokens with every invisible group replaced by what it holds.
inline zorv_syntax::TokenStream without_invisible_groups(const zorv_syntax::TokenStream& tokens) {
  using zorv_syntax::Group;
  zorv_syntax::TokenStream out;
  for (const auto& tree : tokens) {
    if (!tree.is_group()) {
      out.push(tree);
      continue;
    }
    const Group& group = tree.group();
    zorv_syntax::TokenStream inner = without_invisible_groups(group.stream());
    if (group.delimiter() == zorv_syntax::Delimiter::None) {
      out.extend(std::move(inner));
    } else {
      out.push(Group(group.delimiter(), std::move(inner), group.span(), group.span_open(),
                     group.span_close()));
    }
  }
  return out;
}

// As printed, spacing included.
inline std::string text_of(std::string_view source) { return lex_ok(source).to_string(); }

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

// Points CARGO_MANIFEST_DIR at a fresh package whose manifest is `toml`.
inline void use_manifest(const std::string& toml) {
  static int count = 0;
  // ctest runs tests in parallel processes: the pid keeps their packages apart.
  const auto dir = std::filesystem::path(::testing::TempDir()) /
                   ("derive_pkg_" + std::to_string(getpid()) + "_" + std::to_string(++count));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "Cargo.toml") << toml;
  setenv("CARGO_MANIFEST_DIR", dir.c_str(), 1);
}

inline void use_zorv_ecs_manifest() { use_manifest("[dependencies]\nzorv_ecs = \"*\"\n"); }

// A directory without a manifest, so that any lookup stops.
inline void use_no_manifest() {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "derive_no_pkg";
  std::filesystem::create_directories(dir);
  setenv("CARGO_MANIFEST_DIR", dir.c_str(), 1);
}

// A package directory of its own, named by CARGO_MANIFEST_DIR from its
// making and removed with it; manifest cache entries of other packages
// never serve it.
class Package {
 public:
  Package() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorv_package_XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    setenv("CARGO_MANIFEST_DIR", dir_.c_str(), 1);
  }
  ~Package() {
    std::error_code ignored;
    std::filesystem::permissions(manifest(), std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path manifest() const { return dir_ / "Cargo.toml"; }

  void write(const std::string& text) const {
    std::ofstream(manifest(), std::ios::binary | std::ios::trunc) << text;
  }
  // Rewrites the manifest, keeping or setting its modification time.
  void write_at(const std::string& text, std::filesystem::file_time_type time) const {
    write(text);
    std::filesystem::last_write_time(manifest(), time);
  }
  std::filesystem::file_time_type time() const {
    return std::filesystem::last_write_time(manifest());
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace derive_test
