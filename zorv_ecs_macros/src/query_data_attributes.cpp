/*
 * Reads the options of all `query_data` attributes into one object. An outer callback picks the
 * option by its key, and `derive` and `contiguous` each read a nested list with a callback that
 * writes to the same object. Flags are only ever set and paths only added, so repeated attributes
 * accumulate.
 */
#include "zorv_ecs_macros/src/query_data_attributes.h"

#include <string>

#include "zorv_syntax/src/meta.h"

namespace zorv_ecs_macros::query_data {

using zorv_syntax::ParseNestedMeta;
using zorv_syntax::Result;

namespace {

// The nested-list parser takes `key()` as a list of nothing; these keys need
// at least one item.
Result<void> parse_nonempty_list(ParseNestedMeta& meta, const zorv_syntax::NestedMetaLogic& logic) {
  if (meta.input.peek_group(zorv_syntax::Delimiter::Parenthesis)) {
    // The look inside the group is done on a fork, so meta.input still stands before the
    // parenthesis when parse_nested_meta reads it.
    const zorv_syntax::ParseStream contents =
        meta.input.fork().advance_group(zorv_syntax::Delimiter::Parenthesis).content;
    if (contents.is_empty()) return contents.error("expected nested attribute");
  }
  return meta.parse_nested_meta(logic);
}

Result<void> parse_derive_paths(ParseNestedMeta& meta, QueryDataAttributes& attributes) {
  return parse_nonempty_list(meta, [&](ParseNestedMeta& item) -> Result<void> {
    zorv_syntax::Meta path;
    path.path = item.path;
    // Pushing each path with a comma lets several lists join: `derive(Debug, Clone)` followed by
    // `derive(PartialEq)` leaves three paths in that order.
    attributes.derives.push(std::move(path), zorv_syntax::Punct(',', zorv_syntax::Spacing::Alone,
                                                                zorv_syntax::Span::call_site()));
    return {};
  });
}

Result<void> parse_contiguous_targets(ParseNestedMeta& meta, QueryDataAttributes& attributes) {
  return parse_nonempty_list(meta, [&](ParseNestedMeta& target) -> Result<void> {
    // Targets add up, so `contiguous(mutable, immutable)` sets the same two flags as
    // `contiguous(all)`. Neither touches `mutable_`, which only the separate `mutable` key sets.
    if (target.path.is_ident("all")) {
      attributes.contiguous_mutable = true;
      attributes.contiguous_immutable = true;
    } else if (target.path.is_ident("mutable")) {
      attributes.contiguous_mutable = true;
    } else if (target.path.is_ident("immutable")) {
      attributes.contiguous_immutable = true;
    } else {
      return target.error("invalid target, expected `all`, `mutable` or `immutable`");
    }
    return {};
  });
}

std::string invalid_attribute_message() {
  return "invalid attribute, expected `" + std::string(MUTABLE_ATTRIBUTE_NAME) + "`, `" +
         std::string(DERIVE_ATTRIBUTE_NAME) + "` or `" + std::string(CONTIGUOUS_ATTRIBUTE_NAME) +
         "`";
}

}  // namespace

Result<QueryDataAttributes> parse_query_data_attributes(
    const std::vector<zorv_syntax::Attribute>& attrs) {
  QueryDataAttributes attributes;
  for (const auto& attr : attrs) {
    // Attributes with other names are skipped unparsed, so their contents cannot cause an error
    // here.
    if (!attr.path().is_ident(QUERY_DATA_ATTRIBUTE_NAME)) continue;
    ZORV_CHECK(zorv_syntax::parse_nested_meta(attr, [&](ParseNestedMeta& meta) -> Result<void> {
      if (meta.path.is_ident(MUTABLE_ATTRIBUTE_NAME)) {
        attributes.mutable_ = true;
        return {};
      }
      if (meta.path.is_ident(DERIVE_ATTRIBUTE_NAME)) return parse_derive_paths(meta, attributes);
      if (meta.path.is_ident(CONTIGUOUS_ATTRIBUTE_NAME)) {
        return parse_contiguous_targets(meta, attributes);
      }
      return meta.error(invalid_attribute_message());
    }));
  }
  // Without a `query_data` attribute this is the default: no derives and all three flags false.
  return attributes;
}

}  // namespace zorv_ecs_macros::query_data
