#include "zorv_ecs_macros/src/template.h"

#include <optional>
#include <vector>

#include "zorv_ecs_macros/src/entry.h"
#include "zorv_ecs_macros/src/impl_bindings.h"
#include "zorv_ecs_macros/src/lib.h"
#include "zorv_ecs_macros/src/template_fields.h"
#include "zorv_macro_utils/src/fq_std.h"
#include "zorv_macro_utils/src/item.h"
#include "zorv_macro_utils/src/label.h"
#include "zorv_macro_utils/src/zorv_manifest.h"
#include "zorv_syntax/src/quote.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macros::template_ {

using zorv_macro_utils::fq_std::FQDefault;
using zorv_macro_utils::zorv_manifest::ZorvManifest;
using zorv_syntax::DeriveInput;
using zorv_syntax::Fields;
using zorv_syntax::Ident;
using zorv_syntax::Path;
using zorv_syntax::Result;
using zorv_syntax::Template;
using zorv_syntax::TokenStream;
using zorv_syntax::Variant;

namespace {

// What every generated item names: the item, the engine and the template.
struct TemplateNames {
  // Borrowed, so the parsed input must outlive this struct; `derive_from_template` keeps both in
  // one scope.
  const DeriveInput& input;
  Path path;
  zorv_syntax::SplitGenerics split;
  Ident template_name;
};

// The lambda returns by value, so a copy of the path leaves the callback, not a reference into the
// manifest.
Path engine_path() {
  return ZorvManifest::shared(
      [](const ZorvManifest& manifest) { return manifest.get_path("zorv_ecs"); });
}

TokenStream from_template_impl(const TemplateNames& names) {
  static const Template tmpl(R"q(
    impl #IG #P::template::FromTemplate for #Name #TG #WC {
      type Template = #template_name #TG;
    }
  )q",
                             {"IG", "P", "Name", "TG", "WC", "template_name"});
  return tmpl(impl_bindings(names.split, names.path, names.input.ident,
                            {{"template_name", names.template_name}}));
}

zorv_syntax::WhereClause unpin_where(const TemplateNames& names) {
  zorv_syntax::WhereClause where =
      names.input.generics.where_clause.value_or(zorv_syntax::WhereClause::empty());
  static const Template tmpl("for<#a> [()]: #P::template::SpecializeFromTemplate", {"a", "P"});
  where.push({zorv_syntax::WherePredicate::Kind::Type,
              tmpl({{"a", zorv_macro_utils::label::fresh_lifetime("a", names.input.generics)},
                    {"P", names.path}})});
  return where;
}

TokenStream unpin_impl(const TemplateNames& names) {
  static const Template tmpl("impl #IG ::core::marker::Unpin for #Name #TG #unpin_where { }",
                             {"IG", "Name", "TG", "unpin_where"});
  return tmpl({{"IG", names.split.impl_generics},
               {"Name", names.input.ident},
               {"TG", names.split.type_generics},
               {"unpin_where", unpin_where(names)}});
}

// `built` and `cloned` are the bodies of build_template's `Ok(...)` and of
// clone_template.
TokenStream template_impl(const TemplateNames& names, const TokenStream& built,
                          const TokenStream& cloned) {
  static const Template tmpl(R"q(
    impl #IG #P::template::Template for #template_name #TG #WC {
      type Output = #Name #TG;
      fn build_template(&self, context : &mut #P::template::TemplateContext) -> #P::error::Result<Self::Output> {
        #P::error::Result::Ok(#built)
      }
      fn clone_template(&self) -> Self {
        #cloned
      }
    }
  )q",
                             {"IG", "P", "template_name", "TG", "WC", "Name", "built", "cloned"});
  return tmpl({{"IG", names.split.impl_generics},
               {"P", names.path},
               {"template_name", names.template_name},
               {"TG", names.split.type_generics},
               {"WC", names.split.where_clause},
               {"Name", names.input.ident},
               {"built", built},
               {"cloned", cloned}});
}

TokenStream default_impl(const TemplateNames& names, const TokenStream& value) {
  static const Template tmpl(
      "impl #IG #Default for #template_name #TG #WC { fn default() -> Self { #value } }",
      {"IG", "Default", "template_name", "TG", "WC", "value"});
  return tmpl({{"IG", names.split.impl_generics},
               {"Default", FQDefault{}},
               {"template_name", names.template_name},
               {"TG", names.split.type_generics},
               {"WC", names.split.where_clause},
               {"value", value}});
}

TokenStream template_decl(const TemplateNames& names, const char* keyword,
                          const TokenStream& body) {
  static const Template tmpl("#[allow(missing_docs)] #vis #keyword #template_name #IG #body",
                             {"vis", "keyword", "template_name", "IG", "body"});
  return tmpl({{"vis", names.input.vis},
               {"keyword", Ident(keyword, zorv_syntax::Span::call_site())},
               {"template_name", names.template_name},
               {"IG", names.split.impl_generics},
               {"body", body}});
}

TokenStream named_struct_items(const TemplateNames& names, const StructImpl& lists) {
  static const Template decl("#WC { #(#list,)* }", {"WC", "list"});
  static const Template build("#Name { #(#list,)* }", {"Name", "list"});
  static const Template value("Self { #(#list,)* }", {"list"});
  TokenStream out = template_decl(
      names, "struct", decl({{"WC", names.split.where_clause}, {"list", lists.field_decls}}));
  out.extend(template_impl(names, build({{"Name", names.input.ident}, {"list", lists.build_exprs}}),
                           value({{"list", lists.clone_exprs}})));
  out.extend(default_impl(names, value({{"list", lists.default_exprs}})));
  return out;
}

TokenStream tuple_struct_items(const TemplateNames& names, const StructImpl& lists) {
  static const Template decl("( #(#list,)* ) #WC;", {"list", "WC"});
  static const Template build("#Name( #(#list,)* )", {"Name", "list"});
  static const Template value("Self( #(#list,)* )", {"list"});
  TokenStream out = template_decl(
      names, "struct", decl({{"list", lists.field_decls}, {"WC", names.split.where_clause}}));
  out.extend(template_impl(names, build({{"Name", names.input.ident}, {"list", lists.build_exprs}}),
                           value({{"list", lists.clone_exprs}})));
  out.extend(default_impl(names, value({{"list", lists.default_exprs}})));
  return out;
}

TokenStream unit_struct_items(const TemplateNames& names) {
  static const Template decl("#WC;", {"WC"});
  TokenStream out = template_decl(names, "struct", decl({{"WC", names.split.where_clause}}));
  static const Template self_value("Self");
  const TokenStream self = self_value();
  out.extend(template_impl(names, to_token_stream(names.input.ident), self));
  out.extend(default_impl(names, self));
  return out;
}

Result<TokenStream> struct_items(const TemplateNames& names, const Fields& fields) {
  ZORV_ASSIGN_OR_RETURN(const StructImpl lists, struct_impl(fields, names.path, false));
  switch (fields.kind) {
    case Fields::Kind::Named:
      return named_struct_items(names, lists);
    case Fields::Kind::Unnamed:
      return tuple_struct_items(names, lists);
    case Fields::Kind::Unit:
      break;
  }
  return unit_struct_items(names);
}

// The template enum's pieces, gathered variant by variant.
struct EnumTemplate {
  std::vector<TokenStream> variant_decls;
  std::vector<TokenStream> build_arms;
  std::vector<TokenStream> clone_arms;
  // Empty until a variant marked `#[default]` is pushed.
  std::optional<TokenStream> default_variant;
};

bool is_default_variant(const Variant& variant) {
  return zorv_macro_utils::item::has_attribute(variant.attrs, "default");
}

// The names that a variant's match patterns bind: field names, or t0, t1, ...
std::vector<TokenStream> pattern_bindings(const Fields& fields) {
  std::vector<TokenStream> bindings;
  for (size_t i = 0; i < fields.size(); ++i) {
    const auto& field = fields.fields[i];
    bindings.push_back(field.ident ? to_token_stream(*field.ident)
                                   : to_token_stream(field_binding(i)));
  }
  return bindings;
}

// The templates of a variant with fields: braced or parenthesised alike.
struct VariantForms {
  const Template& decl;
  const Template& build_arm;
  const Template& clone_arm;
  const Template& default_value;
};

void push_variant_with_fields(EnumTemplate& items, const TemplateNames& names,
                              const Variant& variant, const StructImpl& lists, bool is_default,
                              const VariantForms& forms) {
  const std::vector<TokenStream> bindings = pattern_bindings(variant.fields);
  items.variant_decls.push_back(
      forms.decl({{"V", variant.ident}, {"field_decls", lists.field_decls}}));
  items.build_arms.push_back(forms.build_arm({{"template_name", names.template_name},
                                              {"V", variant.ident},
                                              {"binding", bindings},
                                              {"Name", names.input.ident},
                                              {"build_exprs", lists.build_exprs}}));
  items.clone_arms.push_back(forms.clone_arm({{"template_name", names.template_name},
                                              {"V", variant.ident},
                                              {"binding", bindings},
                                              {"clone_exprs", lists.clone_exprs}}));
  if (is_default) {
    items.default_variant =
        forms.default_value({{"V", variant.ident}, {"default_exprs", lists.default_exprs}});
  }
}

void push_variant(EnumTemplate& items, const TemplateNames& names, const Variant& variant,
                  const StructImpl& lists, bool is_default) {
  switch (variant.fields.kind) {
    case Fields::Kind::Named: {
      static const Template named_decl("#V { #(#field_decls,)* }", {"V", "field_decls"});
      static const Template named_build(
          "#template_name::#V { #(#binding,)* } => { #Name::#V { #(#build_exprs,)* } }",
          {"template_name", "V", "binding", "Name", "build_exprs"});
      static const Template named_clone(
          "#template_name::#V { #(#binding,)* } => { #template_name::#V { #(#clone_exprs,)* } }",
          {"template_name", "V", "binding", "clone_exprs"});
      static const Template named_default("Self::#V { #(#default_exprs,)* }",
                                          {"V", "default_exprs"});
      return push_variant_with_fields(items, names, variant, lists, is_default,
                                      {named_decl, named_build, named_clone, named_default});
    }
    case Fields::Kind::Unnamed: {
      static const Template tuple_decl("#V( #(#field_decls,)* )", {"V", "field_decls"});
      static const Template tuple_build(
          "#template_name::#V( #(#binding,)* ) => { #Name::#V( #(#build_exprs,)* ) }",
          {"template_name", "V", "binding", "Name", "build_exprs"});
      static const Template tuple_clone(
          "#template_name::#V( #(#binding,)* ) => { #template_name::#V( #(#clone_exprs,)* ) }",
          {"template_name", "V", "binding", "clone_exprs"});
      static const Template tuple_default("Self::#V( #(#default_exprs,)* )",
                                          {"V", "default_exprs"});
      return push_variant_with_fields(items, names, variant, lists, is_default,
                                      {tuple_decl, tuple_build, tuple_clone, tuple_default});
    }
    case Fields::Kind::Unit: {
      static const Template unit_decl("#V", {"V"});
      static const Template unit_build("#template_name::#V => #Name::#V",
                                       {"template_name", "V", "Name"});
      static const Template unit_clone("#template_name::#V => #template_name::#V",
                                       {"template_name", "V"});
      static const Template unit_default("Self::#V", {"V"});
      items.variant_decls.push_back(unit_decl({{"V", variant.ident}}));
      items.build_arms.push_back(unit_build({{"template_name", names.template_name},
                                             {"V", variant.ident},
                                             {"Name", names.input.ident}}));
      items.clone_arms.push_back(
          unit_clone({{"template_name", names.template_name}, {"V", variant.ident}}));
      if (is_default) items.default_variant = unit_default({{"V", variant.ident}});
      return;
    }
  }
}

Result<EnumTemplate> enum_template(const TemplateNames& names, const zorv_syntax::DataEnum& data) {
  EnumTemplate items;
  for (const auto& pair : data.variants.pairs()) {
    const Variant& variant = pair.value;
    ZORV_ASSIGN_OR_RETURN(const StructImpl lists, struct_impl(variant.fields, names.path, true));
    const bool is_default = is_default_variant(variant);
    if (is_default && items.default_variant) {
      zorv_syntax::stop("Cannot have multiple default variants");
    }
    push_variant(items, names, variant, lists, is_default);
  }
  if (!items.default_variant) {
    zorv_syntax::stop(
        "Deriving Template for enums requires picking a default variant using #[default]");
  }
  return items;
}

Result<TokenStream> enum_items(const TemplateNames& names, const zorv_syntax::DataEnum& data) {
  ZORV_ASSIGN_OR_RETURN(const EnumTemplate items, enum_template(names, data));
  static const Template decl("#WC { #(#list,)* }", {"WC", "list"});
  static const Template match("match self { #(#list,)* }", {"list"});
  TokenStream out = template_decl(
      names, "enum", decl({{"WC", names.split.where_clause}, {"list", items.variant_decls}}));
  out.extend(template_impl(names, match({{"list", items.build_arms}}),
                           match({{"list", items.clone_arms}})));
  out.extend(default_impl(names, *items.default_variant));
  return out;
}

Result<TokenStream> template_items(const TemplateNames& names) {
  const auto& data = names.input.data;
  if (const auto* data_struct = data.as_struct()) return struct_items(names, data_struct->fields);
  if (const auto* data_enum = data.as_enum()) return enum_items(names, *data_enum);
  // Only a union is left at this point, as a Rust derive applies to structs, enums and unions.
  zorv_syntax::stop("Union types are not supported yet.");
}

Result<TokenStream> from_template_expansion(const DeriveCall& call) {
  const DeriveInput& input = call.input;
  const TemplateNames names{input, call.path, input.generics.split_for_impl(),
                            zorv_syntax::format_ident("{}Template", {input.ident})};
  ZORV_ASSIGN_OR_RETURN(TokenStream items, template_items(names));
  TokenStream out = from_template_impl(names);
  out.extend(unpin_impl(names));
  out.extend(std::move(items));
  return out;
}

}  // namespace

TokenStream derive_from_template(const TokenStream& tokens) {
  return derive(tokens, {engine_path, PathAt::after_parse}, from_template_expansion);
}

}  // namespace zorv_ecs_macros::template_
