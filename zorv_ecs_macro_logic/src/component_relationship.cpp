/*
 * Parses the arguments of the two relationship attributes and finds the struct field that holds
 * the relationship. Both parse methods rely on parse_flag_and_type for the shared grammar and then
 * insist that the type was given. relationship_field picks the field, and field_member turns that
 * same field into the member used to name it in generated code.
 */
#include "zorv_ecs_macro_logic/src/component_relationship.h"

#include <optional>
#include <string>

#include "zorv_macro_utils/src/item.h"

namespace zorv_ecs_macro_logic::component {

using zorv_syntax::Error;
using zorv_syntax::Field;
using zorv_syntax::Fields;
using zorv_syntax::Lookahead;
using zorv_syntax::ParseStream;
using zorv_syntax::Result;
using zorv_syntax::Span;
using zorv_syntax::Type;

namespace {

// The grammar both attributes share: a flag keyword and a `key = Type`
// keyword, in any order, comma separated.
template <class Flag, class Key>
Result<void> parse_flag_and_type(ParseStream& input, bool& flag, std::optional<Type>& type) {
  // Items may come in either order and a trailing comma is fine, as the comma is required only
  // while input remains: `linked_spawn, relationship = ChildOf,` parses. A repeated type replaces
  // the earlier one.
  while (!input.is_empty()) {
    Lookahead lookahead(input);
    if (lookahead.peek<Flag>()) {
      ZORV_CHECK(Flag::parse(input));
      flag = true;
    } else if (lookahead.peek<Key>()) {
      ZORV_CHECK(Key::parse(input));
      ZORV_CHECK(input.parse_punct('='));
      ZORV_ASSIGN_OR_RETURN(type, zorv_syntax::parse_type(input));
    } else {
      // The lookahead has been asked about both keywords by now, so its error can list what was
      // expected.
      return lookahead.error();
    }
    if (!input.is_empty()) ZORV_CHECK(input.parse_punct(','));
  }
  return {};
}

bool is_marked(const Field& field) {
  return zorv_macro_utils::item::has_attribute(field.attrs, "relationship");
}

}  // namespace

Result<Relationship> Relationship::parse(ParseStream& input) {
  bool allow_self_referential = false;
  std::optional<Type> target;
  ZORV_CHECK(parse_flag_and_type<kw::allow_self_referential, kw::relationship_target>(
      input, allow_self_referential, target));
  if (!target) return Error(input.end_span(), "Missing `relationship_target = X` attribute");
  return Relationship{std::move(*target), allow_self_referential};
}

Result<RelationshipTarget> RelationshipTarget::parse(ParseStream& input) {
  bool linked_spawn = false;
  std::optional<Type> relationship;
  ZORV_CHECK(
      parse_flag_and_type<kw::linked_spawn, kw::relationship>(input, linked_spawn, relationship));
  if (!relationship) return Error(input.end_span(), "Missing `relationship = X` attribute");
  return RelationshipTarget{std::move(*relationship), linked_spawn};
}

Result<const Field*> relationship_field(const Fields& fields, std::string_view derive_name,
                                        Span span) {
  const std::string name(derive_name);
  if (fields.kind == Fields::Kind::Unit) {
    return Error(span, name + " derive expected named or unnamed struct, found unit struct.");
  }
  // A sole field needs no mark. With several, the first one marked `#[relationship]` is taken, and
  // a struct with none marked, or with no fields, gets an error. The returned pointer refers into
  // `fields`, which must outlive it.
  if (fields.size() == 1) return &fields.fields[0];
  for (const Field* field : fields.fields.values()) {
    if (is_marked(*field)) return field;
  }
  if (fields.kind == Fields::Kind::Named) {
    return Error(span, name +
                           " derive expected named structs with a single field or with a field "
                           "annotated with #[relationship].");
  }
  return Error(span, name +
                         " derive expected unnamed structs with one field or with a field "
                         "annotated with #[relationship].");
}

// Finds the index by address, so `field` must be the element inside `fields` and not a copy. For
// `{ a, #[relationship] b }` the match is at index 1. The fallback takes the first field, so
// `fields` must not be empty.
zorv_syntax::Member field_member(const Fields& fields, const Field& field) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (&fields.fields[i] == &field) return zorv_macro_utils::item::member_at_call_site(field, i);
  }
  return zorv_macro_utils::item::member_at_call_site(fields.fields[0], 0);
}

}  // namespace zorv_ecs_macro_logic::component
