/*
 * Turns the text of a Cargo manifest into a parsed table and answers which path reaches a given
 * crate. read_manifest checks the bytes for UTF-8, then for nesting depth, and only then parses
 * them; a failure at any step stops the derive. The lookups read only the parsed table, trying a
 * direct entry before the `zorv` one, and build their result by parsing text into syntax nodes
 * through the two try_parse_str specializations.
 */
#include "zorv_macro_utils/src/zorv_manifest.h"

#include <toml++/toml.h>

#include <algorithm>

#include "zorv_macro_utils/src/internal/zorv_manifest_file.h"
#include "zorv_macro_utils/src/internal/zorv_manifest_io.h"
#include "zorv_macro_utils/src/internal/zorv_manifest_nesting.h"
#include "zorv_syntax/src/lexer.h"

namespace zorv_macro_utils::zorv_manifest {

struct TomlDocument {
  toml::table root;
};

namespace {

std::string sanitized(std::string_view name) {
  std::string out(name);
  std::replace(out.begin(), out.end(), '-', '_');
  return out;
}

// A table and an inline table are the same to the reader; any other value
// holds no entries.
std::optional<zorv_syntax::Path> search_dependencies(const toml::table& dependencies,
                                                     std::string_view name) {
  // The key is compared as given, with no `-` to `_` folding; only the resulting path is
  // sanitized, so `zorv-ecs` gives `zorv_ecs`.
  if (dependencies.contains(name)) return parse_str<zorv_syntax::Path>(sanitized(name));
  if (!dependencies.contains("zorv")) return std::nullopt;
  auto path = parse_str<zorv_syntax::Path>("::zorv");
  constexpr std::string_view prefix = "zorv_";
  // With only `zorv` listed, `zorv_ecs` leaves `ecs` after the prefix and gives `::zorv::ecs`; a
  // name without the prefix gives plain `::zorv`.
  if (std::string crate = sanitized(name); crate.starts_with(prefix)) {
    auto segment = parse_str<zorv_syntax::PathSegment>(crate.substr(prefix.size()));
    path.push_segment(std::move(segment.ident));
  }
  return path;
}

}  // namespace

std::optional<zorv_syntax::Path> ZorvManifest::maybe_get_path(std::string_view name) const {
  for (const char* key : {"dependencies", "dev-dependencies"}) {
    const toml::table* dependencies = manifest->root[key].as_table();
    if (!dependencies) continue;
    // A `zorv` entry in the first table wins over an exact entry for `name` in the second.
    if (auto path = search_dependencies(*dependencies, name)) return path;
  }
  return std::nullopt;
}

zorv_syntax::Path ZorvManifest::get_path(std::string_view name) const {
  if (auto path = maybe_get_path(name)) return std::move(*path);
  return parse_str<zorv_syntax::Path>(sanitized(name));
}

ZorvManifest read_manifest(const std::filesystem::path& path) {
  std::optional<FileBytes> file = read_file_bytes(path);
  if (!file || !is_utf8(file->bytes))
    zorv_syntax::stop("Unable to read cargo manifest: " + display(path));
  std::string unparsable = "Failed to parse cargo manifest: " + display(path);
  // This must come before toml::parse, so that text nested past the limit never reaches the
  // parser.
  if (nesting_depth(file->bytes) > kMaxManifestNesting) zorv_syntax::stop(unparsable);
  toml::parse_result parsed = toml::parse(file->bytes, std::string_view(path.native()));
  // A syntax error is reported in the result, so it has to be tested before the table is moved
  // out.
  if (!parsed) zorv_syntax::stop(unparsable);
  return {std::make_shared<const TomlDocument>(TomlDocument{std::move(parsed).table()}),
          file->modified_time};
}

template <>
std::optional<zorv_syntax::Path> try_parse_str<zorv_syntax::Path>(std::string_view text) {
  auto tokens = zorv_syntax::lex(text, {.call_site_spans = true});
  if (!tokens) return std::nullopt;
  auto path = zorv_syntax::parse_all(*tokens, zorv_syntax::parse_mod_style_path);
  if (!path) return std::nullopt;
  return std::move(path).value();
}

template <>
std::optional<zorv_syntax::PathSegment> try_parse_str<zorv_syntax::PathSegment>(
    std::string_view text) {
  auto tokens = zorv_syntax::lex(text, {.call_site_spans = true});
  if (!tokens) return std::nullopt;
  auto ident = zorv_syntax::parse_all(
      *tokens, [](zorv_syntax::ParseStream& input) { return input.parse_ident(); });
  if (!ident) return std::nullopt;
  return zorv_syntax::PathSegment{std::move(ident).value(), {}};
}

}  // namespace zorv_macro_utils::zorv_manifest
