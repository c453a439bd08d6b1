#include <string>
#include <utility>
#include <vector>

#include "zorv_syntax/src/syntax.h"

namespace zorv_syntax {

namespace {

Result<Field> parse_field_head(ParseStream& input) {
  std::vector<Attribute> attrs = ZORV_TRY(parse_outer_attributes(input));
  Visibility vis = ZORV_TRY(parse_visibility(input));
  return Field{std::move(attrs), std::move(vis), std::nullopt, std::nullopt, Type{}};
}

Result<Field> parse_named_field(ParseStream& input) {
  Field field = ZORV_TRY(parse_field_head(input));
  field.ident = ZORV_TRY(input.parse_ident());
  field.colon = ZORV_TRY(input.parse_punct(':'));
  field.type = ZORV_TRY(parse_type(input));
  return field;
}

Result<Field> parse_unnamed_field(ParseStream& input) {
  Field field = ZORV_TRY(parse_field_head(input));
  field.type = ZORV_TRY(parse_type(input));
  return field;
}

// `{ a: A, b: B }` or `(A, B)`, the cursor on the group.
Result<Fields> parse_delimited_fields(ParseStream& input, Fields::Kind kind) {
  Fields fields;
  fields.kind = kind;
  auto [group, inner] =
      input.advance_group(kind == Fields::Kind::Named ? Delimiter::Brace : Delimiter::Parenthesis);
  fields.delimiters = group;
  while (!inner.is_empty()) {
    Field field = ZORV_TRY(kind == Fields::Kind::Named ? parse_named_field(inner)
                                                       : parse_unnamed_field(inner));
    fields.fields.push_value(std::move(field));
    if (inner.is_empty()) break;
    fields.fields.push_punct(ZORV_TRY(inner.parse_punct(',')));
  }
  return fields;
}

Result<Fields> parse_named_fields(ParseStream& input) {
  if (!input.peek_group(Delimiter::Brace)) return input.error("expected curly braces");
  return parse_delimited_fields(input, Fields::Kind::Named);
}

Result<Variant> parse_variant(ParseStream& input) {
  std::vector<Attribute> attrs = ZORV_TRY(parse_outer_attributes(input));
  Ident ident = ZORV_TRY(input.parse_ident());
  Variant variant{std::move(attrs), std::move(ident), {}, std::nullopt, std::nullopt};
  if (input.peek_group(Delimiter::Brace)) {
    variant.fields = ZORV_TRY(parse_delimited_fields(input, Fields::Kind::Named));
  } else if (input.peek_group(Delimiter::Parenthesis)) {
    variant.fields = ZORV_TRY(parse_delimited_fields(input, Fields::Kind::Unnamed));
  }
  if (input.peek_punct('=')) {
    variant.eq = input.advance().punct();
    variant.discriminant = ZORV_TRY(parse_expr(input));
  }
  return variant;
}

Result<Punctuated<Variant>> parse_variants(ParseStream& inner) {
  Punctuated<Variant> variants;
  while (!inner.is_empty()) {
    variants.push_value(ZORV_TRY(parse_variant(inner)));
    if (inner.is_empty()) break;
    variants.push_punct(ZORV_TRY(inner.parse_punct(',')));
  }
  return variants;
}

Result<DataStruct> parse_struct_after_where(ParseStream& input, Ident struct_token) {
  DataStruct data{std::move(struct_token), {}, std::nullopt};
  Lookahead lookahead(input);
  if (lookahead.peek_group(Delimiter::Brace)) {
    data.fields = ZORV_TRY(parse_delimited_fields(input, Fields::Kind::Named));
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
    generics.where_clause = ZORV_TRY(parse_where_clause(input));
    return parse_struct_after_where(input, std::move(struct_token));
  }
  if (lookahead.peek_group(Delimiter::Parenthesis)) {
    DataStruct data{std::move(struct_token), {}, std::nullopt};
    data.fields = ZORV_TRY(parse_delimited_fields(input, Fields::Kind::Unnamed));
    generics.where_clause = ZORV_TRY(parse_where_clause(input));
    data.semi = ZORV_TRY(input.parse_punct(';'));
    return data;
  }
  if (lookahead.peek_group(Delimiter::Brace) || lookahead.peek_punct(';')) {
    return parse_struct_after_where(input, std::move(struct_token));
  }
  return lookahead.error();
}

Result<Data> parse_enum_body(ParseStream& input, Ident enum_token, Generics& generics) {
  generics.where_clause = ZORV_TRY(parse_where_clause(input));
  Delimited braces = ZORV_TRY(input.parse_group(Delimiter::Brace));
  Punctuated<Variant> variants = ZORV_TRY(parse_variants(braces.content));
  return Data{DataEnum{std::move(enum_token), braces.group, std::move(variants)}};
}

Result<Data> parse_union_body(ParseStream& input, Ident union_token, Generics& generics) {
  generics.where_clause = ZORV_TRY(parse_where_clause(input));
  Fields fields = ZORV_TRY(parse_named_fields(input));
  return Data{DataUnion{std::move(union_token), std::move(fields)}};
}

Result<Data> parse_body(ParseStream& input, const Ident& keyword, Generics& generics) {
  if (keyword == "struct") return Data{ZORV_TRY(parse_struct_body(input, keyword, generics))};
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
  Ident ident = ZORV_TRY(input.parse_ident());
  Generics generics = ZORV_TRY(parse_generics(input));
  Data data = ZORV_TRY(parse_body(input, keyword, generics));
  return DeriveInput{std::move(attrs), std::move(vis), std::move(ident), std::move(generics),
                     std::move(data)};
}

void print_where_clause(const Generics& generics, TokenStream& out) {
  if (generics.where_clause) generics.where_clause->to_tokens(out);
}

}  // namespace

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
    out.push(Literal::integer_unsuffixed(std::get<uint32_t>(value), span));
  }
}

void Field::to_tokens(TokenStream& out) const {
  for (const auto& attr : attrs) attr.to_tokens(out);
  vis.to_tokens(out);
  if (ident) out.push(*ident);
  if (colon) out.push(*colon);
  type.to_tokens(out);
}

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
    if (item->fields.kind != Fields::Kind::Unnamed) print_where_clause(generics, out);
    item->fields.to_tokens(out);
    if (item->fields.kind == Fields::Kind::Unnamed) print_where_clause(generics, out);
    if (item->semi) out.push(*item->semi);
  } else if (const DataEnum* item = data.as_enum()) {
    out.push(item->enum_token);
    out.push(ident);
    generics.to_tokens(out);
    print_where_clause(generics, out);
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
  std::vector<Attribute> attrs = ZORV_TRY(parse_outer_attributes(input));
  Visibility vis = ZORV_TRY(parse_visibility(input));
  DeriveInput item = ZORV_TRY(parse_item(input, std::move(attrs), std::move(vis)));
  ZORV_CHECK(input.expect_end());
  return item;
}

}  // namespace zorv_syntax
