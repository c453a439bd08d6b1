/*
 * Lowers the fields of one struct or enum variant to four lists of Rust tokens, which stay
 * parallel because every field pushes exactly one entry to each. struct_impl drives the work: for
 * each field it reads the `template` attribute, renders the tokens of the template type, and hands
 * them to the named or the unnamed pusher. A malformed attribute ends the whole run with its
 * error, so no partial lists come back. The build expressions use `context` and `?`, so the code
 * around them must have a `context` in scope and return a type that `?` can propagate into.
 */
#include "zorv_ecs_macros/src/template_fields.h"

#include <string>

#include "zorv_macro_utils/src/fq_std.h"
#include "zorv_syntax/src/meta.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_ecs_macros::template_ {

using zorv_syntax::Attribute;
using zorv_syntax::Error;
using zorv_syntax::Field;
using zorv_syntax::Fields;
using zorv_syntax::Ident;
using zorv_syntax::ParseStream;
using zorv_syntax::Path;
using zorv_syntax::PathArguments;
using zorv_syntax::Result;
using zorv_syntax::Span;
using zorv_syntax::TokenStream;

namespace {

using zorv_macro_utils::fq_std::FQDefault;

// A path of plain and angle-bracketed segments; `Foo(T)` leaves its
// parentheses over, as any token after the path.
Result<Path> explicit_template_path(ParseStream& input, const Attribute& attr) {
  // A parse failure is reported over the whole attribute with this message; the parser's own error
  // is dropped.
  auto path = zorv_syntax::parse_path(input);
  if (!path) return Error::spanned(attr, "Expected a Template type path");
  for (const auto& pair : path->segments.pairs()) {
    const PathArguments& arguments = pair.value.arguments;
    // The error points at the start of the argument tokens, so for `Foo(T)` it lands on the
    // parentheses and not on `Foo`.
    if (arguments.kind == PathArguments::Kind::Parenthesized) {
      return Error(arguments.tokens[0].span(), "unexpected token");
    }
  }
  return path;
}

// With several `template` attributes the last one wins, yet each is parsed, so a malformed earlier
// one still fails the field. With none, the default `Inferred` stands.
Result<TemplateType> field_template_type(const Field& field) {
  TemplateType chosen;
  for (const auto& attr : field.attrs) {
    if (attr.path().is_ident("template")) {
      ZORV_ASSIGN_OR_RETURN(chosen, parse_template_type(attr));
    }
  }
  return chosen;
}

TokenStream template_type_tokens(const TemplateType& chosen, const Field& field, const Path& path) {
  // The templates are function-local statics, made once and then only bound to values. A field of
  // type `Foo` with path `ecs` gives `<Foo as ecs::template::FromTemplate>::Template`.
  static const zorv_syntax::Template inferred("<#ty as #P::template::FromTemplate>::Template",
                                              {"ty", "P"});
  static const zorv_syntax::Template built_in("<#ty as #P::template::BuiltInTemplate>::Template",
                                              {"ty", "P"});
  switch (chosen.kind) {
    case TemplateType::Kind::Inferred:
      return inferred({{"ty", field.type}, {"P", path}});
    case TemplateType::Kind::BuiltIn:
      return built_in({{"ty", field.type}, {"P", path}});
    case TemplateType::Kind::Explicit:
      break;
  }
  // Reached for `Explicit` alone, where parse_template_type has set the path; the dereference
  // relies on that.
  return to_token_stream(*chosen.path);
}

// Restricted visibilities are dropped: the template field is public or private.
std::optional<Ident> field_vis(const Field& field) {
  // A `pub(crate)` field yields no token, so its template field ends up private rather than wider
  // than the source.
  if (field.vis.kind != zorv_syntax::Visibility::Kind::Public) return std::nullopt;
  return Ident("pub", Span::call_site());
}

void push_named(StructImpl& lists, const Field& field, const TokenStream& template_type,
                const Path& path, bool is_variant) {
  // Requires a named field, since a tuple field has no ident to dereference.
  const Ident& name = *field.ident;
  static const zorv_syntax::Template decl("#vis #name : #template_type",
                                          {"vis", "name", "template_type"});
  lists.field_decls.push_back(
      decl({{"vis", field_vis(field)}, {"name", name}, {"template_type", template_type}}));
  if (is_variant) {
    static const zorv_syntax::Template build_binding("#name : #name.build_template(context)?",
                                                     {"name"});
    lists.build_exprs.push_back(build_binding({{"name", name}}));
    // The binding is passed as it stands, where the struct form takes `&self.name`, so the match
    // pattern has to bind by reference.
    static const zorv_syntax::Template clone_binding(
        "#name : #P::template::Template::clone_template(#name)", {"name", "P"});
    lists.clone_exprs.push_back(clone_binding({{"name", name}, {"P", path}}));
  } else {
    static const zorv_syntax::Template build_field("#name : self.#name.build_template(context)?",
                                                   {"name"});
    lists.build_exprs.push_back(build_field({{"name", name}}));
    static const zorv_syntax::Template clone_field(
        "#name : #P::template::Template::clone_template(&self.#name)", {"name", "P"});
    lists.clone_exprs.push_back(clone_field({{"name", name}, {"P", path}}));
  }
  // The type is left to inference: the declared template type gets defaulted, not the field's own
  // type.
  static const zorv_syntax::Template default_value("#name : #Default::default()",
                                                   {"name", "Default"});
  lists.default_exprs.push_back(default_value({{"name", name}, {"Default", FQDefault{}}}));
}

void push_unnamed(StructImpl& lists, const Field& field, size_t index,
                  const TokenStream& template_type, const Path& path, bool is_variant) {
  static const zorv_syntax::Template decl("#vis #template_type", {"vis", "template_type"});
  lists.field_decls.push_back(decl({{"vis", field_vis(field)}, {"template_type", template_type}}));
  if (is_variant) {
    // For index 1 a variant builds with `t1.build_template(context)?`, and a struct with
    // `self.1.build_template(context)?`.
    const Ident binding = field_binding(index);
    static const zorv_syntax::Template build_binding("#binding.build_template(context)?",
                                                     {"binding"});
    lists.build_exprs.push_back(build_binding({{"binding", binding}}));
    static const zorv_syntax::Template clone_binding(
        "#P::template::Template::clone_template(#binding)", {"binding", "P"});
    lists.clone_exprs.push_back(clone_binding({{"binding", binding}, {"P", path}}));
  } else {
    // Unsuffixed because Rust accepts `self.0` as a tuple access but not `self.0usize`.
    const auto field_index = zorv_syntax::Literal::integer_unsuffixed(index);
    static const zorv_syntax::Template build_field("self.#index.build_template(context)?",
                                                   {"index"});
    lists.build_exprs.push_back(build_field({{"index", field_index}}));
    static const zorv_syntax::Template clone_field(
        "#P::template::Template::clone_template(&self.#index)", {"index", "P"});
    lists.clone_exprs.push_back(clone_field({{"index", field_index}, {"P", path}}));
  }
  // There is no name in front, so tuple entries are matched to fields by position and the push
  // order must stay the declaration order.
  static const zorv_syntax::Template default_value("#Default::default()", {"Default"});
  lists.default_exprs.push_back(default_value({{"Default", FQDefault{}}}));
}

}  // namespace

Result<TemplateType> parse_template_type(const Attribute& attr) {
  ZORV_ASSIGN_OR_RETURN(ParseStream input, zorv_syntax::attribute_args(attr));
  TemplateType chosen;
  // `$crate` is how a library's macro names its own template type; the
  // other path roots stay refused.
  bool built_in = false;
  // This check comes first because a failing ident parse below returns at once, before the path
  // parser could see a `$crate` path.
  if (!input.peek_keyword("$crate")) {
    // The fork reads the first ident without consuming it, so for `foo::Bar` the path parser still
    // starts at `foo`. Empty arguments or a leading `::` fail here, with the error of parse_ident.
    ParseStream first = input.fork();
    ZORV_ASSIGN_OR_RETURN(const Ident ident, first.parse_ident());
    built_in = ident == "built_in";
    // Commits the fork; otherwise `built_in` would still be in the input and expect_end would
    // fail.
    if (built_in) input.advance_to(first);
  }
  if (built_in) {
    chosen.kind = TemplateType::Kind::BuiltIn;
  } else {
    chosen.kind = TemplateType::Kind::Explicit;
    ZORV_ASSIGN_OR_RETURN(chosen.path, explicit_template_path(input, attr));
  }
  // Refuses leftovers, such as the `::Foo` of `built_in::Foo` or a second argument after a comma.
  ZORV_CHECK(input.expect_end());
  return chosen;
}

Result<StructImpl> struct_impl(const Fields& fields, const Path& path, bool is_variant) {
  StructImpl lists;
  lists.field_decls.reserve(fields.size());
  lists.build_exprs.reserve(fields.size());
  lists.default_exprs.reserve(fields.size());
  lists.clone_exprs.reserve(fields.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    const Field& field = fields.fields[i];
    ZORV_ASSIGN_OR_RETURN(const TemplateType chosen, field_template_type(field));
    const TokenStream template_type = template_type_tokens(chosen, field, path);
    // Whatever is not named is treated as a tuple field. A unit shape has no fields and does not
    // get here, which leaves four empty lists.
    if (fields.kind == Fields::Kind::Named) {
      push_named(lists, field, template_type, path, is_variant);
    } else {
      push_unnamed(lists, field, i, template_type, path, is_variant);
    }
  }
  return lists;
}

// The match pattern of a variant must take its names from here too, or the build and clone
// expressions would refer to unbound names.
Ident field_binding(size_t index) {
  return zorv_syntax::format_ident("t{}", {std::to_string(index)});
}

}  // namespace zorv_ecs_macros::template_
