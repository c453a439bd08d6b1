#include <cstdlib>
#include <map>
#include <string>

#include "zorv_macro_utils/src/internal/zorv_manifest_file.h"
#include "zorv_macro_utils/src/internal/zorv_manifest_io.h"
#include "zorv_macro_utils/src/internal/zorv_manifest_lock.h"

namespace zorv_macro_utils::zorv_manifest {

namespace {

// One entry per manifest path, so that one loaded library serves several
// packages. Entries are replaced, never removed.
struct Manifests {
  ReaderWriterLock lock;
  std::map<std::filesystem::path, ZorvManifest> map;
};

Manifests MANIFESTS;

}  // namespace

std::filesystem::path get_manifest_path() {
  const char* dir = std::getenv("CARGO_MANIFEST_DIR");
  if (!dir) zorv_syntax::stop("CARGO_MANIFEST_DIR is not defined.");
  // Built once per directory that a thread meets: the compiler runs every
  // derive of a crate with the same directory, and building a path splits
  // it into its components again.
  thread_local std::string last_dir;
  thread_local std::filesystem::path path;
  if (path.empty() || last_dir != dir) {
    path = std::filesystem::path(dir) / "Cargo.toml";
    last_dir = dir;
  }
  std::error_code error;
  if (!std::filesystem::exists(path, error))
    zorv_syntax::stop("Cargo manifest does not exist at path " + display(path));
  return path;
}

void ZorvManifest::run_shared(const std::function<void(const ZorvManifest&)>& f) {
  run_shared_at(get_manifest_path(), f);
}

void run_shared_at(const std::filesystem::path& path,
                   const std::function<void(const ZorvManifest&)>& f) {
  std::error_code error;
  ModifiedTime time = get_manifest_modified_time(path, error);
  if (error)
    zorv_syntax::stop("The Cargo.toml should have a modified time: " + debug_os_error(error));
  {
    std::shared_lock read(MANIFESTS.lock);
    auto cached = MANIFESTS.map.find(path);
    if (cached != MANIFESTS.map.end() && cached->second.modified_time == time) {
      f(cached->second);
      return;
    }
  }
  // Read and parse with no lock held: a slow file blocks no other package.
  ZorvManifest record = read_manifest(path);
  std::unique_lock write(MANIFESTS.lock);
  auto inserted = MANIFESTS.map.insert_or_assign(path, std::move(record)).first;
  std::shared_lock read = downgrade(std::move(write));
  f(inserted->second);
}

}  // namespace zorv_macro_utils::zorv_manifest
