/*
 * Pipes code through the rustfmt program: the code goes into a temporary file, a shell command
 * reads that file as standard input, and the formatted text comes back through a pipe. Each step
 * that fails gives nothing, which lets the caller fall back to the unformatted code.
 */
#include "tools/zorv-expand/rustfmt.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>

namespace zorv_expand {

namespace {

bool on_path(std::string_view tool) {
  const char* path = getenv("PATH");
  if (!path) return false;
  std::string_view dirs = path;
  // Without a further colon substr takes the rest of the string, and the empty view then ends the
  // loop.
  while (!dirs.empty()) {
    const size_t colon = dirs.find(':');
    const std::filesystem::path dir(dirs.substr(0, colon));
    if (access((dir / tool).c_str(), X_OK) == 0) return true;
    dirs = colon == std::string_view::npos ? "" : dirs.substr(colon + 1);
  }
  return false;
}

// A temporary file holding `text`, removed when this goes away.
class TempFile {
 public:
  explicit TempFile(const std::string& text) {
    const auto pattern = std::filesystem::temp_directory_path() / "zorv-expand-XXXXXX";
    // mkstemp writes the final name over the X characters in place, so it needs this object's own
    // string.
    path_ = pattern.string();
    const int fd = mkstemp(path_.data());
    if (fd < 0) {
      // An empty path tells the destructor that there is no file to remove.
      path_.clear();
      return;
    }
    // A short write counts as failure, so a cut-off file is never formatted.
    ok_ = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
  }
  ~TempFile() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool ok_ = false;
};

}  // namespace

std::optional<std::string> rustfmt(const std::string& code) {
  if (!on_path("rustfmt")) return std::nullopt;
  // Must live until pclose returns: the shell opens the file by its name, and the destructor
  // removes it.
  const TempFile input(code);
  if (!input.ok()) return std::nullopt;
  // The temporary path holds no shell metacharacters: mkstemp makes it
  // from letters and digits under the temporary directory.
  const std::string command = "rustfmt --edition 2021 --quiet < '" + input.path() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  // A non-zero status discards whatever was read, so partial output does not reach the caller.
  if (pclose(pipe) != 0) return std::nullopt;
  return out;
}

}  // namespace zorv_expand
