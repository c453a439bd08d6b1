/*
 * Generates the statements that pass the entities inside a value to a mapper. An explicit
 * attribute value wins and yields a single call to its target. Otherwise a struct maps its marked
 * fields along with its relationship field, and an enum matches on its variants and maps the
 * marked fields of each. The generated text refers to a `mapper` name and to `Self`, so it has to
 * be placed where both exist.
 */
#include "zorv_ecs_macro_logic/src/map_entities.h"

#include <vector>

#include "zorv_ecs_macro_logic/src/component_relationship.h"
#include "zorv_macro_utils/src/item.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_ecs_macro_logic::map_entities {

using zorv_syntax::Error;
using zorv_syntax::Expr;
using zorv_syntax::Field;
using zorv_syntax::Fields;
using zorv_syntax::Ident;
using zorv_syntax::Member;
using zorv_syntax::ParseStream;
using zorv_syntax::Path;
using zorv_syntax::Result;
using zorv_syntax::TokenStream;

Result<MapEntitiesAttributeKind> MapEntitiesAttributeKind::parse(ParseStream& input) {
  // No `=` means the bare key, and nothing is consumed.
  if (!input.peek_punct('=')) return MapEntitiesAttributeKind{Kind::DefaultImpl, std::nullopt};
  input.advance();
  ZORV_ASSIGN_OR_RETURN(Expr expression, zorv_syntax::parse_expr(input));
  return from_expr(std::move(expression));
}

Result<MapEntitiesAttributeKind> MapEntitiesAttributeKind::from_expr(Expr expression) {
  // Only a path expression passes; a closure or a call such as `f()` is refused.
  if (expression.kind != Expr::Kind::Path) {
    return Error::spanned(expression,
                          "Not supported in this position, please use one of the following:\n"
                          "- path to function\n"
                          "- nothing to default to MapEntities implementation");
  }
  return MapEntitiesAttributeKind{Kind::FunctionPath, std::move(expression)};
}

// Gives only the callee, without arguments. Dereferencing `function` relies on FunctionPath coming
// with an expression, as from_expr ensures.
TokenStream MapEntitiesAttributeKind::to_token_stream(const Path& path) const {
  if (kind == Kind::FunctionPath) return zorv_syntax::to_token_stream(*function);
  static const zorv_syntax::Template tmpl("<Self as #P::entity::MapEntities>::map_entities", {"P"});
  return tmpl({{"P", path}});
}

namespace {

bool has_entities_marker(const Field& field) {
  return zorv_macro_utils::item::has_attribute(field.attrs, "entities");
}

// A field marked twice over (the relationship field and a field equal to it)
// is the same field to the mapping.
bool same_field(const Field& a, const Field& b) {
  return zorv_syntax::same_tokens(zorv_syntax::to_token_stream(a), zorv_syntax::to_token_stream(b));
}

std::optional<TokenStream> struct_body(const Fields& fields, const Ident& value,
                                       bool has_relationship) {
  const Field* relationship = nullptr;
  if (has_relationship) {
    // A failed choice is not reported here: the pointer stays null and only the marked fields are
    // mapped.
    auto chosen = component::relationship_field(fields, "MapEntities", fields.span());
    if (chosen) relationship = chosen.value();
  }
  const auto members = fields.members();
  std::vector<Member> mapped;
  for (size_t i = 0; i < fields.size(); ++i) {
    const Field& field = fields.fields[i];
    // One test joins both reasons, so a field that is marked and also the relationship field is
    // mapped once, not twice.
    if (has_entities_marker(field) || (relationship && same_field(field, *relationship))) {
      mapped.push_back(members[i]);
    }
  }
  if (mapped.empty()) return std::nullopt;
  // The value's name repeats with each member: fields 0 and 2 of `this` give
  // `this.0.map_entities(mapper); this.2.map_entities(mapper);`.
  static const zorv_syntax::Template tmpl("#(#value.#member.map_entities(mapper);)*",
                                          {"value", "member"});
  return tmpl({{"value", value}, {"member", mapped}});
}

// A tuple variant `V(u32, #[entities] Entity)` becomes `Self::V { 1: __self1, .. } => {
// __self1.map_entities(mapper); }`. The prefix turns a position into a valid name, and `..` skips
// unmarked fields. With none marked the arm is `Self::V { .. } => {}`.
TokenStream variant_arm(const zorv_syntax::Variant& variant) {
  const auto members = variant.fields.members();
  std::vector<Member> mapped;
  std::vector<Ident> bindings;
  for (size_t i = 0; i < variant.fields.size(); ++i) {
    if (!has_entities_marker(variant.fields.fields[i])) continue;
    mapped.push_back(members[i]);
    // A raw name enters without its prefix, so `r#type` binds `__selftype`.
    bindings.push_back(
        zorv_syntax::format_ident("__self{}", {members[i].unraw_text()}, members[i].span));
  }
  static const zorv_syntax::Template tmpl(R"q(
    Self::#variant { #(#member: #binding,)* .. } => {
      #(#binding.map_entities(mapper);)*
    }
  )q",
                                          {"variant", "member", "binding"});
  return tmpl({{"variant", variant.ident}, {"member", mapped}, {"binding", bindings}});
}

std::optional<TokenStream> enum_body(const zorv_syntax::DataEnum& data, const Ident& value) {
  // Only an enum without variants gives nothing. Unlike a struct, one with no marked field still
  // gets a match, whose arms do nothing.
  if (data.variants.empty()) return std::nullopt;
  std::vector<TokenStream> arms;
  for (const auto* variant : data.variants.values()) arms.push_back(variant_arm(*variant));
  static const zorv_syntax::Template tmpl("match #value { #(#arm,)* _ => {} }", {"value", "arm"});
  return tmpl({{"value", value}, {"arm", arms}});
}

}  // namespace

std::optional<TokenStream> map_entities(const zorv_syntax::Data& data, const Path& path,
                                        Ident value, bool is_relationship,
                                        bool is_relationship_target,
                                        std::optional<MapEntitiesAttributeKind> kind) {
  // Comes before any look at the data, so field markers and relationship flags have no effect when
  // a target is given.
  if (kind) {
    static const zorv_syntax::Template tmpl("#target(#value, mapper)", {"target", "value"});
    return tmpl({{"target", kind->to_token_stream(path)}, {"value", value}});
  }
  if (const auto* data_struct = data.as_struct()) {
    // Either flag asks for the same extra field, so they merge into one; enums ignore both.
    return struct_body(data_struct->fields, value, is_relationship || is_relationship_target);
  }
  if (const auto* data_enum = data.as_enum()) return enum_body(*data_enum, value);
  // A union is neither, and has nothing to map without an explicit target.
  return std::nullopt;
}

}  // namespace zorv_ecs_macro_logic::map_entities
