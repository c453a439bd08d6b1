/*
 * Ties the name of each derive to its entry function in one constant table, which can be searched
 * by name or handed out whole. Derives that live in nested namespaces get a forwarding function
 * here, so that the table and its users find them all in one namespace.
 */
#include "zorv_ecs_macros/src/lib.h"

#include <algorithm>

#include "zorv_ecs_macros/src/entry_table.h"
#include "zorv_ecs_macros/src/event.h"
#include "zorv_ecs_macros/src/message.h"
#include "zorv_ecs_macros/src/query_data.h"
#include "zorv_ecs_macros/src/query_filter.h"
#include "zorv_ecs_macros/src/template.h"

namespace zorv_ecs_macros {

using zorv_syntax::TokenStream;

// The derives whose body lives in a module hand it the tokens unchanged.
TokenStream derive_query_data(const TokenStream& tokens) {
  return query_data::derive_query_data_impl(tokens);
}
TokenStream derive_query_filter(const TokenStream& tokens) {
  return query_filter::derive_query_filter_impl(tokens);
}
// The `event::` qualifier matters: a plain `derive_event(tokens)` would find this very function
// and recurse without end.
TokenStream derive_event(const TokenStream& tokens) { return event::derive_event(tokens); }
TokenStream derive_entity_event(const TokenStream& tokens) {
  return event::derive_entity_event(tokens);
}
TokenStream derive_message(const TokenStream& tokens) { return message::derive_message(tokens); }
TokenStream derive_from_template(const TokenStream& tokens) {
  return template_::derive_from_template(tokens);
}

// The table has static storage, so the span and the entry pointers given out below stay valid for
// the whole run.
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

// The match is exact and case-sensitive: "Event" finds its entry, while "event" gives a null
// pointer that the caller has to test for.
const DeriveEntry* find_derive(std::string_view name) {
  const auto* it = std::find_if(std::begin(kEntries), std::end(kEntries),
                                [&](const DeriveEntry& entry) { return entry.name == name; });
  return it == std::end(kEntries) ? nullptr : it;
}

}  // namespace zorv_ecs_macros
