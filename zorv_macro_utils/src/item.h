// The item as every derive reads it: its fields by member, type and
// attributes, and the test for a marker attribute.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "zorv_syntax/src/syntax.h"

namespace zorv_macro_utils::item {

// A tuple field's position has no token of its own, so each derive picks the
// span its generated `self.0` carries: the call site, or the field's type,
// which puts an error about the field under the field.
zorv_syntax::Member member_at_call_site(const zorv_syntax::Field& field, size_t index);
zorv_syntax::Member member_at_type(const zorv_syntax::Field& field, size_t index);

// The members of `fields` in declaration order, tuple positions at their types.
std::vector<zorv_syntax::Member> members_at_type(const zorv_syntax::Fields& fields);

// One field of the item.
struct FieldView {
  const zorv_syntax::Field& field;
  zorv_syntax::Member member;
  const zorv_syntax::TokenStream& type() const { return field.type.tokens; }
  const std::vector<zorv_syntax::Attribute>& attrs() const { return field.attrs; }
};

// Every field with its member, tuple positions at their types.
std::vector<FieldView> fields_at_type(const zorv_syntax::Fields& fields);

// The first attribute written `#[name ...]`, or nullptr.
const zorv_syntax::Attribute* find_attribute(const std::vector<zorv_syntax::Attribute>& attrs,
                                             std::string_view name);

// Whether some attribute is written `#[name ...]`.
inline bool has_attribute(const std::vector<zorv_syntax::Attribute>& attrs, std::string_view name) {
  return find_attribute(attrs, name) != nullptr;
}

}  // namespace zorv_macro_utils::item
