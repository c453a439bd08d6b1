/*
 * Turns the arguments into Options in one pass, collecting the positional ones on the side, and
 * checks those after the loop. Options may therefore stand before, between or after DERIVE and
 * FILE.
 */
#include "tools/zorv-expand/options.h"

#include <string_view>
#include <vector>

#include "zorv_ecs_macros/src/entry_table.h"

namespace zorv_expand {

std::variant<Options, UsageError> parse_options(int argc, const char* const* argv) {
  Options options;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--pretty") {
      options.pretty = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--manifest-dir") {
      if (i + 1 == argc) return UsageError{"--manifest-dir needs a directory"};
      // Takes the next argument whatever it looks like, even if it starts with a dash.
      options.manifest_dir = argv[++i];
    } else if (arg.starts_with("--manifest-dir=")) {
      // Cuts at the first `=`, so `--manifest-dir=a=b` gives `a=b`.
      options.manifest_dir = std::string(arg.substr(arg.find('=') + 1));
    } else if (arg.size() > 1 && arg[0] == '-') {
      return UsageError{"unknown option " + std::string(arg)};
    } else {
      positional.emplace_back(arg);
    }
  }
  // Comes before the positional checks, so `--help` works without a DERIVE.
  if (options.help) return options;
  if (positional.empty()) return UsageError{"missing DERIVE"};
  if (positional.size() > 2) return UsageError{"too many arguments"};
  options.derive = positional[0];
  if (!zorv_ecs_macros::find_derive(options.derive)) {
    std::string known;
    for (const auto& entry : zorv_ecs_macros::derive_entries()) {
      known += known.empty() ? "" : ", ";
      known += entry.name;
    }
    return UsageError{"unknown derive " + options.derive + " (one of " + known + ")"};
  }
  if (positional.size() == 2 && positional[1] != "-") options.file = positional[1];
  return options;
}

}  // namespace zorv_expand
