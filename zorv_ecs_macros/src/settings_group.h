// The `SettingsGroup` derive: where a settings type's values live in the
// engine's settings files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macros::settings_group {

// What `#[settings_group(group = "...", key = "...", file = "...")]` sets.
struct SettingsGroupAttributes {
  std::optional<std::string> group_name;
  std::optional<std::string> key_name;
  std::optional<std::string> source_name;
};

// Reads the first `settings_group` attribute of `attrs`; later ones are
// ignored unread.
zorv_syntax::Result<SettingsGroupAttributes> parse_settings_group_attributes(
    const std::vector<zorv_syntax::Attribute>& attrs);

}  // namespace zorv_ecs_macros::settings_group
