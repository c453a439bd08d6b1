/*
 * Maps fields to the members that generated code uses to access them, and finds attributes by
 * name. A named field keeps its own identifier, while a tuple field gets its index plus a span
 * that depends on the function chosen.
 */
#include "zorv_macro_utils/src/item.h"

#include <cstdint>

namespace zorv_macro_utils::item {

using zorv_syntax::Field;
using zorv_syntax::Member;
using zorv_syntax::Span;

Member member_at_call_site(const Field& field, size_t index) {
  if (field.ident) return Member::named(*field.ident);
  return Member::unnamed(static_cast<uint32_t>(index), Span::call_site());
}

Member member_at_type(const Field& field, size_t index) {
  if (field.ident) return Member::named(*field.ident);
  const zorv_syntax::TokenStream& type = field.type.tokens;
  // An empty type has no first token to read, so the call site stands in for its span.
  return Member::unnamed(static_cast<uint32_t>(index),
                         type.empty() ? Span::call_site() : type[0].span());
}

std::vector<Member> members_at_type(const zorv_syntax::Fields& fields) {
  std::vector<Member> members;
  members.reserve(fields.size());
  for (size_t i = 0; i < fields.size(); ++i) members.push_back(member_at_type(fields.fields[i], i));
  return members;
}

std::vector<FieldView> fields_at_type(const zorv_syntax::Fields& fields) {
  std::vector<FieldView> views;
  views.reserve(fields.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    // The view refers to the field in place, so `fields` must outlive the result.
    views.push_back(FieldView{fields.fields[i], member_at_type(fields.fields[i], i)});
  }
  return views;
}

const zorv_syntax::Attribute* find_attribute(const std::vector<zorv_syntax::Attribute>& attrs,
                                             std::string_view name) {
  for (const auto& attr : attrs) {
    // The pointer leads into `attrs` and is good while that vector stays unchanged.
    if (attr.path().is_ident(name)) return &attr;
  }
  return nullptr;
}

}  // namespace zorv_macro_utils::item
