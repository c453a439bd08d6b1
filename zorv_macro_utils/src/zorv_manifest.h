// The package manifest of the crate being compiled, read once per
// modification behind a process-wide cache, and the engine crate paths that
// it decides.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_macro_utils::zorv_manifest {

// A parsed TOML document; defined where the TOML reader is used, so that
// users of this header never see it.
struct TomlDocument;

// A file's modification time as the system's stat reports it. Its own type,
// so that users of this header need not parse <filesystem> or <chrono>.
struct ModifiedTime {
  std::int64_t seconds;
  std::int64_t nanoseconds;

  friend bool operator==(const ModifiedTime&, const ModifiedTime&) = default;
};

struct ZorvManifest {
  std::shared_ptr<const TomlDocument> manifest;
  // Of the file that was read, so that the entry never pairs one version's
  // time with another's text.
  ModifiedTime modified_time;

  // Runs `f` on the cached manifest of the package being compiled (reading
  // it first when the cache has no entry of the file's current modification
  // time) and returns its result. `f` runs under the cache's read lock and
  // must not call shared() itself. Stops the derive when the manifest cannot
  // be found, read or parsed.
  template <class F>
  static std::invoke_result_t<F&, const ZorvManifest&> shared(F&& f) {
    return result_of(f, &run_shared);
  }

  // `f`'s result on the manifest that `run` hands to its callback, once.
  template <class F, class Run>
  static std::invoke_result_t<F&, const ZorvManifest&> result_of(F& f, Run&& run) {
    using R = std::invoke_result_t<F&, const ZorvManifest&>;
    if constexpr (std::is_void_v<R>) {
      run([&](const ZorvManifest& manifest) { f(manifest); });
    } else {
      std::optional<R> result;
      run([&](const ZorvManifest& manifest) { result.emplace(f(manifest)); });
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
  static void run_shared(const std::function<void(const ZorvManifest&)>& f);
};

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
