#include "zorv_ecs_macros/src/lib.h"

#include <algorithm>
#include <string>

#include "zorv_ecs_macros/src/entry_table.h"
#include "zorv_ecs_macros/src/event.h"
#include "zorv_ecs_macros/src/message.h"
#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macros {

namespace {

// The frame of a derive that has no body yet: the input must still parse.
TokenStream not_implemented(const TokenStream& tokens, const char* derive) {
  auto input = zorv_syntax::parse_derive_input(tokens);
  if (!input) return input.error().to_compile_error();
  const std::string message = std::string("derive(") + derive + ") is not implemented yet";
  return zorv_syntax::Error(zorv_syntax::Span::call_site(), message).to_compile_error();
}

}  // namespace

TokenStream derive_event(const TokenStream& input) { return event::derive_event(input); }

TokenStream derive_message(const TokenStream& input) { return message::derive_message(input); }

TokenStream derive_from_template(const TokenStream& input) {
  return not_implemented(input, "FromTemplate");
}

constexpr DeriveEntry kEntries[] = {
    {"Bundle", derive_bundle},
    {"MapEntities", derive_map_entities},
    {"SystemParam", derive_system_param},
    {"QueryData", derive_query_data},
    {"QueryFilter", derive_query_filter},
    {"ScheduleLabel", derive_schedule_label},
    {"SystemSet", derive_system_set},
    {"Event", derive_event},
    {"EntityEvent", derive_entity_event},
    {"Message", derive_message},
    {"Resource", derive_resource},
    {"SettingsGroup", derive_settings_group},
    {"Component", derive_component},
    {"FromWorld", derive_from_world},
    {"FromTemplate", derive_from_template},
};

std::span<const DeriveEntry> derive_entries() { return kEntries; }

const DeriveEntry* find_derive(std::string_view name) {
  const auto* it = std::find_if(std::begin(kEntries), std::end(kEntries),
                                [&](const DeriveEntry& entry) { return entry.name == name; });
  return it == std::end(kEntries) ? nullptr : it;
}

}  // namespace zorv_ecs_macros
