/*
 * Holds constant tables that pair derive names with helper attributes, and attribute names with
 * keys. Entries and results are spans over these arrays, which have static storage, so a returned
 * Vocabulary can be copied and kept freely. vocabulary_of picks a derive's lists for items, fields
 * and variants, and all_attributes gives a flat list drawn on regardless of derive. The two tables
 * are separate, so a new helper attribute has to be entered in both to be used in both ways.
 */
#include "fuzz/generator/vocabulary.h"

#include <iterator>

namespace zorv_fuzz {

namespace {

// An array needs at least one element, so attributes without keys share this single entry; the
// generator's meta answers an empty key with a bare value.
constexpr std::string_view kNoKeys[] = {""};
constexpr std::string_view kBundleKeys[] = {"ignore", "ignore_from_components", "other"};
constexpr std::string_view kSystemParamKeys[] = {"builder", "validation_message", "other"};
// Shared by query_data and query_filter in the per-derive lists below, so a change here affects
// the items of both derives.
constexpr std::string_view kQueryDataKeys[] = {"mutable",   "derive", "contiguous", "all",
                                               "immutable", "both",   "Mutable",    "foo"};
constexpr std::string_view kEventKeys[] = {"trigger", "Trigger", "propagate"};
constexpr std::string_view kEntityEventKeys[] = {"propagate", "auto_propagate", "trigger", "other"};
constexpr std::string_view kComponentKeys[] = {
    "storage",    "immutable",           "clone_behavior", "map_entities", "summary_tick",
    "on_add",     "on_insert",           "on_discard",     "on_remove",    "on_despawn",
    "on_replace", "relationship_target", "other"};
// Used for the relationship attribute on items and on fields alike, so both positions draw from
// the same keys.
constexpr std::string_view kRelationshipKeys[] = {"relationship_target", "allow_self_referential",
                                                  "target"};
constexpr std::string_view kRelationshipTargetKeys[] = {"relationship", "linked_spawn", "other"};
constexpr std::string_view kSettingsKeys[] = {"group", "file", "key", "skip", "other"};
constexpr std::string_view kTemplateKeys[] = {"built_in", "Foo", "some::Path"};

constexpr AttributeWords kBundle[] = {{"bundle", kBundleKeys}};
// MapEntities uses this one list for items, fields and variants, which also puts the attribute on
// the item itself.
constexpr AttributeWords kEntities[] = {{"entities", kNoKeys}};
constexpr AttributeWords kSystemParam[] = {{"system_param", kSystemParamKeys}};
constexpr AttributeWords kQueryData[] = {{"query_data", kQueryDataKeys}};
constexpr AttributeWords kQueryFilter[] = {{"query_filter", kQueryDataKeys}};
constexpr AttributeWords kEvent[] = {{"event", kEventKeys}};
constexpr AttributeWords kEntityEvent[] = {{"entity_event", kEntityEventKeys}};
constexpr AttributeWords kEventTarget[] = {{"event_target", kNoKeys}};
// A resource draws on the component attribute and its full set of keys, together with require.
constexpr AttributeWords kResource[] = {{"component", kComponentKeys}, {"require", kNoKeys}};
// The first word is the one picked when the input has run out, here component.
constexpr AttributeWords kComponent[] = {{"component", kComponentKeys},
                                         {"require", kNoKeys},
                                         {"relationship", kRelationshipKeys},
                                         {"relationship_target", kRelationshipTargetKeys}};
// Component fields and the component item have different lists: entities appears here and not
// above, while relationship is in both.
constexpr AttributeWords kComponentField[] = {{"entities", kNoKeys},
                                              {"relationship", kRelationshipKeys}};
constexpr AttributeWords kSettings[] = {{"settings_group", kSettingsKeys}};
constexpr AttributeWords kFromWorld[] = {{"from_world", kNoKeys}};
constexpr AttributeWords kTemplate[] = {{"template", kTemplateKeys}};
constexpr AttributeWords kDefault[] = {{"default", kNoKeys}};

// One row of the lookup; `derive` is compared as a whole, with case.
struct Entry {
  std::string_view derive;
  Vocabulary words;
};

// The three lists in a row are for the item, its fields and its variants, in that order.
// EntityEvent, for example, puts entity_event on the item and event_target on fields. Where a list
// is empty, the generator falls back to "#[derive(Debug)]", apart from the draws that go to a doc
// comment or the flat list.
const Entry kVocabularies[] = {
    {"Bundle", {kBundle, kBundle, {}}},
    {"MapEntities", {kEntities, kEntities, kEntities}},
    {"SystemParam", {kSystemParam, kSystemParam, {}}},
    {"QueryData", {kQueryData, kQueryData, {}}},
    {"QueryFilter", {kQueryFilter, kQueryFilter, {}}},
    {"ScheduleLabel", {}},
    {"SystemSet", {}},
    {"Event", {kEvent, {}, {}}},
    {"EntityEvent", {kEntityEvent, kEventTarget, {}}},
    {"Message", {}},
    {"Resource", {kResource, {}, {}}},
    {"SettingsGroup", {kSettings, kSettings, {}}},
    {"Component", {kComponent, kComponentField, kComponentField}},
    {"FromWorld", {kFromWorld, kFromWorld, kFromWorld}},
    {"FromTemplate", {kTemplate, kTemplate, kDefault}},
};

// Each attribute name appears once, so each is equally likely to be indexed whatever the number of
// derives using it. The list must stay non-empty, because the generator indexes it without a
// check.
constexpr AttributeWords kAll[] = {
    {"bundle", kBundleKeys},
    {"entities", kNoKeys},
    {"system_param", kSystemParamKeys},
    {"query_data", kQueryDataKeys},
    {"query_filter", kNoKeys},
    {"event", kEventKeys},
    {"entity_event", kEntityEventKeys},
    {"event_target", kNoKeys},
    {"component", kComponentKeys},
    {"require", kNoKeys},
    {"relationship", kRelationshipKeys},
    {"relationship_target", kRelationshipTargetKeys},
    {"settings_group", kSettingsKeys},
    {"from_world", kNoKeys},
    {"template", kTemplateKeys},
    {"default", kNoKeys},
};

}  // namespace

// A linear search over fifteen rows, returning a copy of three spans and not of the words.
Vocabulary vocabulary_of(std::string_view derive) {
  for (const Entry& entry : kVocabularies) {
    if (entry.derive == derive) return entry.words;
  }
  // Three empty spans, the same answer as for ScheduleLabel, so a caller cannot tell a misspelled
  // name from a derive without helpers.
  return {};
}

std::span<const AttributeWords> all_attributes() { return kAll; }

}  // namespace zorv_fuzz
