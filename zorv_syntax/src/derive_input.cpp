#include <string>
#include <utility>
#include <vector>

#include "zorv_syntax/src/internal/grammar.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_syntax {

namespace {

// At most one field or variant past each comma at the top of a group:
// commas inside a type or discriminant only reserve a little more.
size_t count_commas(const Group& group) {
  size_t commas = 0;
  for (const TokenTree& tree : group.stream()) commas += tree.is_punct(',');
  return commas;
}

// Into its place in the list: a field is large, and each move on the way
// there costs.
Result<void> parse_field(ParseStream& input, Fields::Kind kind, Field& field) {
  ZORV_ASSIGN_OR_RETURN(field.attrs, parse_outer_attributes(input));
  ZORV_ASSIGN_OR_RETURN(field.vis, parse_visibility(input));
  if (kind == Fields::Kind::Named) {
    // Copied once, where it stays; parse_ident() gives the error.
    if (!input.peek_ident()) return input.parse_ident().error();
    field.ident = input.advance().ident();
    ZORV_ASSIGN_OR_RETURN(field.colon, input.parse_punct(':'));
  }
  return grammar::parse_type_into(input, true, field.type);
}

// `{ a: A, b: B }` or `(A, B)`, the cursor on the group.
Result<Fields> parse_delimited_fields(ParseStream& input, Fields::Kind kind) {
  Fields fields;
  fields.kind = kind;
  auto [group, inner] =
      input.advance_group(kind == Fields::Kind::Named ? Delimiter::Brace : Delimiter::Parenthesis);
  fields.delimiters = group;
  auto& pairs = fields.fields.pairs();
  pairs.reserve(count_commas(group) + 1);
  while (!inner.is_empty()) {
    ZORV_CHECK(parse_field(inner, kind, pairs.emplace_back().value));
    if (inner.is_empty()) break;
    ZORV_ASSIGN_OR_RETURN(pairs.back().punct, inner.parse_punct(','));
  }
  return fields;
}

Result<Fields> parse_named_fields(ParseStream& input) {
  // Unions come here without a peek, so the brace has to be checked before parse_delimited_fields
  // consumes a group.
  if (!input.peek_group(Delimiter::Brace)) return input.error("expected curly braces");
  return parse_delimited_fields(input, Fields::Kind::Named);
}

// The rest of a variant after its attributes and name, into its place in
// the list.
Result<void> parse_variant_body(ParseStream& input, Variant& variant) {
  if (input.peek_group(Delimiter::Brace)) {
    ZORV_ASSIGN_OR_RETURN(variant.fields, parse_delimited_fields(input, Fields::Kind::Named));
  } else if (input.peek_group(Delimiter::Parenthesis)) {
    ZORV_ASSIGN_OR_RETURN(variant.fields, parse_delimited_fields(input, Fields::Kind::Unnamed));
  }
  if (input.peek_punct('=')) {
    variant.eq = input.advance().punct();
    ZORV_ASSIGN_OR_RETURN(variant.discriminant, parse_expr(input));
  }
  return {};
}

Result<Punctuated<Variant>> parse_variants(const Group& braces, ParseStream& inner) {
  Punctuated<Variant> variants;
  auto& pairs = variants.pairs();
  pairs.reserve(count_commas(braces) + 1);
  while (!inner.is_empty()) {
    ZORV_ASSIGN_OR_RETURN(std::vector<Attribute> attrs, parse_outer_attributes(inner));
    ZORV_ASSIGN_OR_RETURN(Ident ident, inner.parse_ident());
    pairs.push_back({Variant{std::move(attrs), std::move(ident), {}, std::nullopt, std::nullopt},
                     std::nullopt});
    ZORV_CHECK(parse_variant_body(inner, pairs.back().value));
    if (inner.is_empty()) break;
    ZORV_ASSIGN_OR_RETURN(pairs.back().punct, inner.parse_punct(','));
  }
  return variants;
}

Result<DataStruct> parse_struct_after_where(ParseStream& input, Ident struct_token) {
  DataStruct data{std::move(struct_token), {}, std::nullopt};
  Lookahead lookahead(input);
  if (lookahead.peek_group(Delimiter::Brace)) {
    ZORV_ASSIGN_OR_RETURN(data.fields, parse_delimited_fields(input, Fields::Kind::Named));
  } else if (lookahead.peek_punct(';')) {
    data.semi = input.advance().punct();
  } else {
    return lookahead.error();
  }
  return data;
}

// After the generics: `where ... { }`, `where ... ;`, `{ }`, `( ) where ... ;`, `;`.
Result<DataStruct> parse_struct_body(ParseStream& input, Ident struct_token, Generics& generics) {
  Lookahead lookahead(input);
  if (lookahead.peek_keyword("where")) {
    ZORV_ASSIGN_OR_RETURN(generics.where_clause, parse_where_clause(input));
    return parse_struct_after_where(input, std::move(struct_token));
  }
  if (lookahead.peek_group(Delimiter::Parenthesis)) {
    DataStruct data{std::move(struct_token), {}, std::nullopt};
    ZORV_ASSIGN_OR_RETURN(data.fields, parse_delimited_fields(input, Fields::Kind::Unnamed));
    ZORV_ASSIGN_OR_RETURN(generics.where_clause, parse_where_clause(input));
    ZORV_ASSIGN_OR_RETURN(data.semi, input.parse_punct(';'));
    return data;
  }
  if (lookahead.peek_group(Delimiter::Brace) || lookahead.peek_punct(';')) {
    return parse_struct_after_where(input, std::move(struct_token));
  }
  return lookahead.error();
}

Result<Data> parse_enum_body(ParseStream& input, Ident enum_token, Generics& generics) {
  ZORV_ASSIGN_OR_RETURN(generics.where_clause, parse_where_clause(input));
  ZORV_ASSIGN_OR_RETURN(Delimited braces, input.parse_group(Delimiter::Brace));
  ZORV_ASSIGN_OR_RETURN(Punctuated<Variant> variants, parse_variants(braces.group, braces.content));
  return Data{DataEnum{std::move(enum_token), braces.group, std::move(variants)}};
}

Result<Data> parse_union_body(ParseStream& input, Ident union_token, Generics& generics) {
  ZORV_ASSIGN_OR_RETURN(generics.where_clause, parse_where_clause(input));
  ZORV_ASSIGN_OR_RETURN(Fields fields, parse_named_fields(input));
  return Data{DataUnion{std::move(union_token), std::move(fields)}};
}

Result<Data> parse_body(ParseStream& input, const Ident& keyword, Generics& generics) {
  if (keyword == "struct") {
    ZORV_ASSIGN_OR_RETURN(DataStruct data, parse_struct_body(input, keyword, generics));
    return Data{std::move(data)};
  }
  if (keyword == "enum") return parse_enum_body(input, keyword, generics);
  return parse_union_body(input, keyword, generics);
}

// The item keyword, then its name, generics and body.
Result<DeriveInput> parse_item(ParseStream& input, std::vector<Attribute> attrs, Visibility vis) {
  Lookahead lookahead(input);
  if (!lookahead.peek_keyword("struct") && !lookahead.peek_keyword("enum") &&
      !lookahead.peek_keyword("union")) {
    return lookahead.error();
  }
  Ident keyword = input.advance().ident();
  ZORV_ASSIGN_OR_RETURN(Ident ident, input.parse_ident());
  ZORV_ASSIGN_OR_RETURN(Generics generics, parse_generics(input));
  ZORV_ASSIGN_OR_RETURN(Data data, parse_body(input, keyword, generics));
  return DeriveInput{std::move(attrs), std::move(vis), std::move(ident), std::move(generics),
                     std::move(data)};
}

// Kept apart from the printing of the generics because the clause goes before a braced body but
// after tuple fields.
void print_where_clause(const Generics& generics, TokenStream& out) {
  if (generics.where_clause) generics.where_clause->to_tokens(out);
}

}  // namespace

// A named member gives its identifier and an unnamed one its index in decimal, so the second field
// of a tuple struct gives "1".
std::string Member::text() const {
  if (const auto* ident = std::get_if<Ident>(&value)) return ident->to_string();
  return std::to_string(std::get<uint32_t>(value));
}

std::string Member::unraw_text() const {
  if (const auto* ident = std::get_if<Ident>(&value)) return ident->text();
  return std::to_string(std::get<uint32_t>(value));
}

void Member::to_tokens(TokenStream& out) const {
  if (const auto* ident = std::get_if<Ident>(&value)) {
    out.push(*ident);
  } else {
    // The index must carry no suffix: `self.0` is a field access, while `self.0u32` is not
    // accepted.
    out.push(Literal::integer_unsuffixed(std::get<uint32_t>(value), span));
  }
}

// An unnamed field has neither name nor colon, so only its attributes, visibility and type are
// printed.
void Field::to_tokens(TokenStream& out) const {
  for (const auto& attr : attrs) attr.to_tokens(out);
  vis.to_tokens(out);
  if (ident) out.push(*ident);
  if (colon) out.push(*colon);
  type.to_tokens(out);
}

// Gives one member per field in declaration order. A field without a name is known by its
// position, so `(A, B)` gives 0 and 1, with call-site spans because an index has no token in the
// source.
std::vector<Member> Fields::members() const {
  std::vector<Member> members;
  for (size_t i = 0; i < fields.size(); ++i) {
    const Field& field = fields[i];
    members.push_back(field.ident ? Member::named(*field.ident)
                                  : Member::unnamed(static_cast<uint32_t>(i), Span::call_site()));
  }
  return members;
}

Span Fields::span() const { return delimiters ? delimiters->span() : Span::call_site(); }

void Fields::to_tokens(TokenStream& out) const {
  // Unit fields have no group, so nothing is printed and the variant or struct name stands alone.
  if (!delimiters) return;
  out.push(Group(delimiters->delimiter(), to_token_stream(fields), delimiters->span(),
                 delimiters->span_open(), delimiters->span_close()));
}

void Variant::to_tokens(TokenStream& out) const {
  for (const auto& attr : attrs) attr.to_tokens(out);
  out.push(ident);
  fields.to_tokens(out);
  if (eq) out.push(*eq);
  if (discriminant) discriminant->to_tokens(out);
}

void DeriveInput::to_tokens(TokenStream& out) const {
  for (const auto& attr : attrs) attr.to_tokens(out);
  vis.to_tokens(out);
  if (const DataStruct* item = data.as_struct()) {
    out.push(item->struct_token);
    out.push(ident);
    generics.to_tokens(out);
    // Braced and unit structs have the clause before the body, as in `struct S<T> where T: X { }`;
    // a unit struct's fields print nothing, so the semicolon follows it directly.
    if (item->fields.kind != Fields::Kind::Unnamed) print_where_clause(generics, out);
    item->fields.to_tokens(out);
    // A tuple struct has it behind the fields, as in `struct S<T>(T) where T: X;`.
    if (item->fields.kind == Fields::Kind::Unnamed) print_where_clause(generics, out);
    if (item->semi) out.push(*item->semi);
  } else if (const DataEnum* item = data.as_enum()) {
    out.push(item->enum_token);
    out.push(ident);
    generics.to_tokens(out);
    print_where_clause(generics, out);
    // Rebuilt from the variants, so changes made to them after parsing are printed.
    out.push(Group(Delimiter::Brace, to_token_stream(item->variants), item->braces.span(),
                   item->braces.span_open(), item->braces.span_close()));
  } else if (const DataUnion* item = data.as_union()) {
    out.push(item->union_token);
    out.push(ident);
    generics.to_tokens(out);
    print_where_clause(generics, out);
    item->fields.to_tokens(out);
  }
}

Result<DeriveInput> parse_derive_input(const TokenStream& tokens) {
  ParseStream input(tokens);
  ZORV_ASSIGN_OR_RETURN(std::vector<Attribute> attrs, parse_outer_attributes(input));
  ZORV_ASSIGN_OR_RETURN(Visibility vis, parse_visibility(input));
  ZORV_ASSIGN_OR_RETURN(DeriveInput item, parse_item(input, std::move(attrs), std::move(vis)));
  ZORV_CHECK(input.expect_end());
  return item;
}

}  // namespace zorv_syntax
