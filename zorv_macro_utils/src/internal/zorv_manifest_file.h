// The manifest cache by file: which file is read, when it last changed, and
// the cache entry of any one path. Apart from zorv_manifest.h, so that the
// derives, which only look paths up, never parse <filesystem>.
#pragma once

#include <filesystem>
#include <functional>
#include <system_error>
#include <type_traits>

#include "zorv_macro_utils/src/zorv_manifest.h"

namespace zorv_macro_utils::zorv_manifest {

// "$CARGO_MANIFEST_DIR/Cargo.toml"; stops when the variable is unset or the
// file does not exist.
std::filesystem::path get_manifest_path();

// The file's modification time, or the system's error in `error`.
ModifiedTime get_manifest_modified_time(const std::filesystem::path& path, std::error_code& error);

// The whole file parsed as one TOML document, with the modification time of
// the file read; stops when it cannot be read as UTF-8 text or does not parse.
ZorvManifest read_manifest(const std::filesystem::path& path);

// ZorvManifest::shared() for the manifest file at `path`.
void run_shared_at(const std::filesystem::path& path,
                   const std::function<void(const ZorvManifest&)>& f);

// ZorvManifest::shared() for the manifest file at `path`, as
// get_manifest_path() gives it: several packages can be served at once.
template <class F>
std::invoke_result_t<F&, const ZorvManifest&> shared_at(const std::filesystem::path& path, F&& f) {
  return ZorvManifest::result_of(
      f, [&](const std::function<void(const ZorvManifest&)>& g) { run_shared_at(path, g); });
}

}  // namespace zorv_macro_utils::zorv_manifest
