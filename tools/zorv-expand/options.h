// The command line of zorv-expand.
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace zorv_expand {

inline constexpr const char* kUsage =
    "usage: zorv-expand [--pretty] [--manifest-dir DIR] DERIVE [FILE]\n"
    "Runs the derive DERIVE on the item in FILE (standard input without FILE or\n"
    "with -) and prints the generated code.\n"
    "Exit status: 0 no error, 1 compile errors in the output, 2 the derive stopped,\n"
    "64 bad usage.\n";

// When `help` is set, `derive` and `file` are left unfilled, since parse_options returns before it
// looks at the positional arguments.
struct Options {
  std::string derive;
  std::optional<std::string> file;  // none: standard input
  // Exported as CARGO_MANIFEST_DIR before the derive runs; without it the environment stays as it
  // is.
  std::optional<std::string> manifest_dir;
  bool pretty = false;
  bool help = false;
};

struct UsageError {
  std::string message;
};

std::variant<Options, UsageError> parse_options(int argc, const char* const* argv);

}  // namespace zorv_expand
