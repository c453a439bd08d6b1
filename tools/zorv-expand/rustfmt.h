// Formatting generated code with rustfmt, when it is installed.
#pragma once

#include <optional>
#include <string>

namespace zorv_expand {

// `code` formatted by rustfmt; none when rustfmt is not on PATH or fails.
std::optional<std::string> rustfmt(const std::string& code);

}  // namespace zorv_expand
