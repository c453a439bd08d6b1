// A package directory of its own for a test, named by CARGO_MANIFEST_DIR
// while the test runs.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>

#include "zorv_syntax/src/error.h"

namespace zorv_robustness {

namespace fs = std::filesystem;

class Package {
 public:
  Package() {
    std::string pattern = (fs::temp_directory_path() / "zorv_robustness_XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    setenv("CARGO_MANIFEST_DIR", dir_.c_str(), 1);
  }
  ~Package() {
    std::error_code ignored;
    fs::permissions(manifest(), fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  const fs::path& dir() const { return dir_; }
  fs::path manifest() const { return dir_ / "Cargo.toml"; }
  void write(const std::string& text) const {
    std::ofstream(manifest(), std::ios::binary | std::ios::trunc) << text;
  }

 private:
  fs::path dir_;
};

inline std::string stop_message_of(const std::function<void()>& call) {
  try {
    call();
  } catch (const zorv_syntax::Stop& stop) {
    return stop.what();
  }
  return "(no stop)";
}

}  // namespace zorv_robustness
