/*
 * Makes a temporary package directory with a small manifest, points the environment at it and
 * registers its removal at exit.
 */
#include "fuzz/support/test_package.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/support/check.h"

namespace zorv_fuzz {

namespace {

std::filesystem::path package;

void remove_package() {
  std::error_code ignored;
  std::filesystem::remove_all(package, ignored);
}

}  // namespace

void use_test_package() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zorv_fuzz_XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern holds the real path from here on.
  if (!mkdtemp(pattern.data())) fail("cannot make the package directory", pattern);
  // The temporary stream closes at the end of this statement, which flushes the manifest.
  std::ofstream(std::filesystem::path(pattern) / "Cargo.toml")
      << "[package]\nname = \"fuzzed\"\n\n[dependencies]\nzorv_ecs = \"1\"\nzorv-settings = "
         "\"1\"\n";
  package = pattern;
  std::atexit(remove_package);
  setenv("CARGO_MANIFEST_DIR", pattern.c_str(), 1);
}

}  // namespace zorv_fuzz
