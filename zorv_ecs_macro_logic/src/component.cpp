/*
 * Turns the attributes of a derive input into one DeriveComponent record, stopping at the first
 * error. DeriveComponent::parse hands each attribute in source order to read_attribute, which
 * fills the shared record: the keys of `#[component(...)]` go one by one through
 * parse_component_item, while `#[require(...)]` and the two relationship attributes are parsed
 * whole. Rules that span several keys wait for check_record, which runs last because attributes
 * may come in any order.
 */
#include "zorv_ecs_macro_logic/src/component.h"

#include <string>
#include <unordered_set>

#include "zorv_syntax/src/meta.h"

namespace zorv_ecs_macro_logic::component {

using map_entities::MapEntitiesAttributeKind;
using zorv_syntax::Attribute;
using zorv_syntax::DeriveInput;
using zorv_syntax::Error;
using zorv_syntax::ParseNestedMeta;
using zorv_syntax::ParseStream;
using zorv_syntax::Punct;
using zorv_syntax::Punctuated;
using zorv_syntax::Result;

// An explicit storage would win even for a resource; resources end up sparse because
// parse_component_item refuses them the `storage` key.
StorageTy effective_storage(const DeriveComponent& record, bool is_resource) {
  return record.storage.value_or(is_resource ? StorageTy::SparseSet : StorageTy::Table);
}

namespace {

// The match is exact and case-sensitive, so `storage = "table"` is an error.
Result<StorageTy> parse_storage(ParseNestedMeta& meta) {
  ZORV_ASSIGN_OR_RETURN(ParseStream * value, meta.value());
  ZORV_ASSIGN_OR_RETURN(const zorv_syntax::Literal literal, value->parse_lit_str());
  const std::string text = literal.str_value().value_or("");
  if (text == "Table") return StorageTy::Table;
  if (text == "SparseSet") return StorageTy::SparseSet;
  const zorv_syntax::Span key_start = zorv_syntax::to_token_stream(meta.path)[0].span();
  return Error(key_start, literal.span(),
               "Invalid storage type `" + text + "`, expected 'Table' or 'SparseSet'.");
}

// The hook key that `meta` names, if it is one.
std::optional<HookAttributeKind>* hook_field(DeriveComponent& record, const ParseNestedMeta& meta) {
  if (meta.path.is_ident("on_add")) return &record.on_add;
  if (meta.path.is_ident("on_insert")) return &record.on_insert;
  if (meta.path.is_ident("on_discard")) return &record.on_discard;
  if (meta.path.is_ident("on_remove")) return &record.on_remove;
  if (meta.path.is_ident("on_despawn")) return &record.on_despawn;
  return nullptr;
}

// On a resource, `storage` falls through every branch to the unsupported-attribute error. Each
// match overwrites its field, so the last value of a repeated key stands.
Result<void> parse_component_item(DeriveComponent& record, ParseNestedMeta& meta,
                                  bool is_resource) {
  if (!is_resource && meta.path.is_ident("storage")) {
    ZORV_ASSIGN_OR_RETURN(record.storage, parse_storage(meta));
  } else if (auto* hook = hook_field(record, meta)) {
    // hook_field only matches a path that is a single identifier, so get_ident has a value here. A
    // bare `on_add` thus defaults to `Self::on_add`.
    const std::string name = meta.path.get_ident()->text();
    ZORV_ASSIGN_OR_RETURN(*hook, HookAttributeKind::parse(meta.input, default_hook_path(name)));
  } else if (meta.path.is_ident("immutable")) {
    record.immutable = true;
  } else if (meta.path.is_ident("summary_tick")) {
    record.summary_tick = true;
  } else if (meta.path.is_ident("clone_behavior")) {
    ZORV_ASSIGN_OR_RETURN(ParseStream * value, meta.value());
    ZORV_ASSIGN_OR_RETURN(record.clone_behavior, zorv_syntax::parse_expr(*value));
  } else if (meta.path.is_ident("map_entities")) {
    ZORV_ASSIGN_OR_RETURN(record.map_entities, MapEntitiesAttributeKind::parse(meta.input));
  } else {
    return meta.error("Unsupported attribute");
  }
  return {};
}

// An empty list and a trailing comma are both accepted: `A, B,` gives two entries, while `A B`
// fails where the comma is expected.
Result<Punctuated<Require>> parse_require_list(ParseStream& input) {
  Punctuated<Require> list;
  while (!input.is_empty()) {
    ZORV_ASSIGN_OR_RETURN(Require require, Require::parse(input));
    list.push_value(std::move(require));
    if (input.is_empty()) break;
    ZORV_ASSIGN_OR_RETURN(zorv_syntax::Punct comma, input.parse_punct(','));
    list.push_punct(std::move(comma));
  }
  return list;
}

// A whole attribute is parsed before its entries meet the duplicate test.
Result<void> read_requires(DeriveComponent& record, const Attribute& attr,
                           std::unordered_set<std::string>& seen) {
  ZORV_ASSIGN_OR_RETURN(Punctuated<Require> list,
                        zorv_syntax::parse_args(attr, parse_require_list));
  for (const Require* require : list.values()) {
    // Duplicates are found by the path's token text, so `A` and `m::A` count as different entries
    // even if they name the same type. `seen` is shared by all attributes of the item, so
    // `#[require(A)] #[require(A)]` is refused too.
    const std::string text = zorv_syntax::to_token_stream(require->component_path).to_string();
    if (!seen.insert(text).second) {
      return Error::spanned(require->component_path,
                            "Duplicate required components are not allowed.");
    }
  }
  if (!record.requires_) {
    record.requires_ = std::move(list);
    return {};
  }
  // Later attributes append to the first one's list: `#[require(A, B)]` followed by
  // `#[require(C)]` gives A, B, C. Only the values are taken over, each with a fresh comma.
  for (auto& pair : list.pairs())
    record.requires_->push(std::move(pair.value), Punct(',', zorv_syntax::Spacing::Alone, {}));
  return {};
}

// Attributes with other names are passed over without an error, since they may belong to other
// derives or tools.
Result<void> read_attribute(DeriveComponent& record, const Attribute& attr, bool is_resource,
                            std::unordered_set<std::string>& seen) {
  if (attr.path().is_ident("component")) {
    return zorv_syntax::parse_nested_meta(attr, [&](ParseNestedMeta& meta) {
      return parse_component_item(record, meta, is_resource);
    });
  }
  if (attr.path().is_ident("require")) return read_requires(record, attr, seen);
  if (attr.path().is_ident("relationship")) {
    ZORV_ASSIGN_OR_RETURN(record.relationship, zorv_syntax::parse_args(attr, Relationship::parse));
  } else if (attr.path().is_ident("relationship_target")) {
    ZORV_ASSIGN_OR_RETURN(record.relationship_target,
                          zorv_syntax::parse_args(attr, RelationshipTarget::parse));
  }
  return {};
}

Result<void> check_record(const DeriveComponent& record, const DeriveInput& input,
                          bool is_resource) {
  if (record.relationship_target && record.clone_behavior) {
    return Error::spanned(*record.clone_behavior,
                          "A Relationship Target already has its own clone behavior, please "
                          "remove `clone_behavior = ...`");
  }
  // The test uses the effective storage, so it fails for an explicit SparseSet and for every
  // resource, and passes for a component that names no storage.
  if (record.summary_tick && effective_storage(record, is_resource) == StorageTy::SparseSet) {
    return Error::spanned(input,
                          "Summary ticks are only supported for components with table storage.");
  }
  return {};
}

}  // namespace

Result<DeriveComponent> DeriveComponent::parse(const DeriveInput& input, bool is_resource) {
  DeriveComponent record;
  std::unordered_set<std::string> seen;
  for (const auto& attr : input.attrs) ZORV_CHECK(read_attribute(record, attr, is_resource, seen));
  ZORV_CHECK(check_record(record, input, is_resource));
  return record;
}

}  // namespace zorv_ecs_macro_logic::component
