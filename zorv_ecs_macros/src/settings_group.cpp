/*
 * Expands the `SettingsGroup` derive into three functions that return a type's group name, key
 * name and source. `type_attributes` reads the optional `settings_group` attribute first, and
 * `settings_group_expansion` then fills in defaults from the type's name. Values are checked while
 * the macro runs, so the generated functions return only constants.
 */
#include "zorv_ecs_macros/src/settings_group.h"

#include <utility>

#include "zorv_ecs_macros/src/engine_path.h"
#include "zorv_ecs_macros/src/entry.h"
#include "zorv_ecs_macros/src/lib.h"
#include "zorv_macro_utils/src/fq_std.h"
#include "zorv_macro_utils/src/item.h"
#include "zorv_macro_utils/src/label.h"
#include "zorv_syntax/src/meta.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_ecs_macros {

using zorv_syntax::TokenStream;

namespace settings_group {

using zorv_syntax::Error;
using zorv_syntax::Result;
using zorv_syntax::Span;

namespace {

// A missing value or a literal of another kind returns as an error from the two steps before the
// dereference, which relies on the literal being a string.
Result<std::string> string_value(zorv_syntax::ParseNestedMeta& meta) {
  ZORV_ASSIGN_OR_RETURN(zorv_syntax::ParseStream * value, meta.value());
  ZORV_ASSIGN_OR_RETURN(const zorv_syntax::Literal literal, value->parse_lit_str());
  return *literal.str_value();
}

// Picks the field to fill by the key's name and then stores the value there. A repeated key
// overwrites the earlier value: `key = "a", key = "b"` leaves `b`.
Result<void> read_key(zorv_syntax::ParseNestedMeta& meta, SettingsGroupAttributes& attributes) {
  std::optional<std::string>* target = meta.path.is_ident("group")  ? &attributes.group_name
                                       : meta.path.is_ident("key")  ? &attributes.key_name
                                       : meta.path.is_ident("file") ? &attributes.source_name
                                                                    : nullptr;
  // Has to come before the assignment, which dereferences `target`.
  if (!target) return meta.error("unsupported attribute");
  ZORV_ASSIGN_OR_RETURN(*target, string_value(meta));
  return {};
}

// The key that holds the whole value: none for named fields, whose names
// are the keys.
Result<std::optional<std::string>> key_name(const zorv_syntax::Data& data,
                                            const SettingsGroupAttributes& attributes,
                                            const std::string& snake_name) {
  if (data.as_union()) {
    return Error(Span::call_site(), "SettingsGroup cannot be derived for unions");
  }
  // Null for an enum, which therefore skips the named-field case and gets a key like a tuple or
  // unit struct does.
  const auto* data_struct = data.as_struct();
  if (data_struct && data_struct->fields.kind == zorv_syntax::Fields::Kind::Named) {
    // An explicit key would have no effect on a struct whose field names are the keys, so it is
    // reported and not dropped silently.
    if (attributes.key_name) {
      return Error(Span::call_site(),
                   "The `key` attribute is not supported for structs with named fields");
    }
    // An empty optional inside a successful result: having no key is a valid outcome here, unlike
    // the errors above.
    return std::optional<std::string>();
  }
  // An enum `ColorMode` gets `color_mode`, or `mode` when the attribute says `key = "mode"`.
  return std::optional<std::string>(attributes.key_name.value_or(snake_name));
}

// Writes the Rust expression for an optional string, `None` or `Some("text")`, with the text as a
// string literal token so that quotes in it need no handling here.
zorv_syntax::TokenStream optional_str(const std::optional<std::string>& text) {
  const zorv_macro_utils::fq_std::FQOption option{};
  static const zorv_syntax::Template none("#Option::None", {"Option"});
  if (!text) return none({{"Option", option}});
  static const zorv_syntax::Template some("#Option::Some(#text)", {"Option", "text"});
  return some({{"Option", option}, {"text", zorv_syntax::Literal::string(*text)}});
}

Result<SettingsGroupAttributes> type_attributes(const zorv_syntax::DeriveInput& input) {
  return parse_settings_group_attributes(input.attrs);
}

// With no attribute, a tuple struct `AudioVolume` returns the group `audio_volume`, the key
// `Some("audio_volume")` and the source `None`. With named fields the key is `None` instead. The
// source has no default taken from the type's name.
Result<zorv_syntax::TokenStream> settings_group_expansion(
    const DeriveCall& call, const SettingsGroupAttributes& attributes) {
  const zorv_syntax::DeriveInput& input = call.input;
  const zorv_syntax::Path& settings = call.path;
  // By the name's text without `r#`: `r#Foo` and `Foo` are the same type, and
  // `#` would start a comment in a settings file.
  const std::string snake_name = zorv_macro_utils::label::pascal_to_snake_case(input.ident.text());
  // Runs before any output is built, so a union or a misplaced `key` yields only the error.
  ZORV_ASSIGN_OR_RETURN(const std::optional<std::string> key,
                        key_name(input.data, attributes, snake_name));
  const auto split = input.generics.split_for_impl();
  static const zorv_syntax::Template tmpl(
      "impl #IG #settings::SettingsGroup for #Name #TG #WC { "
      "fn settings_group_name() -> &'static str { #group_name } "
      "fn settings_key_name() -> #Option<&'static str> { #key_expr } "
      "fn settings_source() -> #Option<&'static str> { #file_expr } }",
      {"IG", "settings", "Name", "TG", "WC", "group_name", "Option", "key_expr", "file_expr"});
  return tmpl(
      {{"IG", split.impl_generics},
       {"settings", settings},
       {"Name", input.ident},
       {"TG", split.type_generics},
       {"WC", split.where_clause},
       {"group_name", zorv_syntax::Literal::string(attributes.group_name.value_or(snake_name))},
       {"Option", zorv_macro_utils::fq_std::FQOption{}},
       {"key_expr", optional_str(key)},
       {"file_expr", optional_str(attributes.source_name)}});
}

}  // namespace

// A type without the attribute gives a record with all three values empty, which is not an error.
// If any key fails to parse, the error is returned and the values read so far are dropped.
Result<SettingsGroupAttributes> parse_settings_group_attributes(
    const std::vector<zorv_syntax::Attribute>& attrs) {
  SettingsGroupAttributes attributes;
  const zorv_syntax::Attribute* attr =
      zorv_macro_utils::item::find_attribute(attrs, "settings_group");
  if (!attr) return attributes;
  ZORV_CHECK(zorv_syntax::parse_nested_meta(
      *attr, [&](zorv_syntax::ParseNestedMeta& meta) { return read_key(meta, attributes); }));
  return attributes;
}

}  // namespace settings_group

TokenStream derive_settings_group(const TokenStream& tokens) {
  return derive(tokens, {zorv_settings_path, PathAt::after_parse}, settings_group::type_attributes,
                settings_group::settings_group_expansion);
}

}  // namespace zorv_ecs_macros
