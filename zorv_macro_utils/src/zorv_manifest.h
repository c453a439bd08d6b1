// The package manifest of the crate being compiled, read once per
// modification behind a process-wide cache, and the engine crate paths that
// it decides.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_macro_utils::zorv_manifest {

// A parsed TOML document; defined where the TOML reader is used, so that
// users of this header never see it.
struct TomlDocument;

// "$CARGO_MANIFEST_DIR/Cargo.toml"; stops when the variable is unset or the
// file does not exist.
std::filesystem::path get_manifest_path();

struct ZorvManifest {
  std::shared_ptr<const TomlDocument> manifest;
  // Of the file that was read, so that the entry never pairs one version's
  // time with another's text.
  std::filesystem::file_time_type modified_time;

  // Runs `f` on the cached manifest of the package being compiled (reading
  // it first when the cache has no entry of the file's current modification
  // time) and returns its result. `f` runs under the cache's read lock and
  // must not call shared() itself. Stops the derive when the manifest cannot
  // be found, read or parsed.
  template <class F>
  static std::invoke_result_t<F&, const ZorvManifest&> shared(F&& f) {
    return shared_at(get_manifest_path(), std::forward<F>(f));
  }

  // shared() for the manifest file at `path`, as get_manifest_path() gives
  // it: several packages can be served at once.
  template <class F>
  static std::invoke_result_t<F&, const ZorvManifest&> shared_at(const std::filesystem::path& path,
                                                                 F&& f) {
    using R = std::invoke_result_t<F&, const ZorvManifest&>;
    if constexpr (std::is_void_v<R>) {
      run_shared(path, [&](const ZorvManifest& manifest) { f(manifest); });
    } else {
      std::optional<R> result;
      run_shared(path, [&](const ZorvManifest& manifest) { result.emplace(f(manifest)); });
      return std::move(*result);
    }
  }

  // The path under which the package reaches the crate `name`: the one that
  // its dependency tables give, else `name` with `-` turned into `_`.
  zorv_syntax::Path get_path(std::string_view name) const;
  // `name` (sanitized) when "dependencies" or "dev-dependencies" has the key
  // `name`, `::zorv` plus the rest after "zorv_" when it has "zorv"; the
  // "dependencies" table decides first.
  std::optional<zorv_syntax::Path> maybe_get_path(std::string_view name) const;

 private:
  static void run_shared(const std::filesystem::path& path,
                         const std::function<void(const ZorvManifest&)>& f);
};

// The file's modification time, or the system's error in `error`.
std::filesystem::file_time_type get_manifest_modified_time(const std::filesystem::path& path,
                                                           std::error_code& error);

// The whole file parsed as one TOML document, with the modification time of
// the file read; stops when it cannot be read as UTF-8 text or does not parse.
ZorvManifest read_manifest(const std::filesystem::path& path);

// `text` lexed with call-site spans and parsed whole as a `T`: a Path
// (module style, as `::zorv::ecs`) or a PathSegment (one identifier).
template <class T>
std::optional<T> try_parse_str(std::string_view text);
template <>
std::optional<zorv_syntax::Path> try_parse_str<zorv_syntax::Path>(std::string_view text);
template <>
std::optional<zorv_syntax::PathSegment> try_parse_str<zorv_syntax::PathSegment>(
    std::string_view text);

// try_parse_str, stopping the derive when the text does not parse.
template <class T>
T parse_str(std::string_view text) {
  std::optional<T> parsed = try_parse_str<T>(text);
  if (!parsed) {
    const char* what = std::is_same_v<T, zorv_syntax::Path> ? "path" : "path segment";
    zorv_syntax::stop("Failed to parse " + std::string(what) + ": " + std::string(text));
  }
  return std::move(*parsed);
}

}  // namespace zorv_macro_utils::zorv_manifest
