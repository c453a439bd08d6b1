#include "zorv_ecs_macros/src/system_param_analysis.h"

#include <optional>
#include <string>
#include <utility>

#include "zorv_macro_utils/src/item.h"
#include "zorv_syntax/src/meta.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_ecs_macros::system_param {

using zorv_syntax::Error;
using zorv_syntax::Ident;
using zorv_syntax::Literal;
using zorv_syntax::Member;
using zorv_syntax::Result;
using zorv_syntax::TokenStream;

namespace {

constexpr const char* kAttributeName = "system_param";
constexpr const char* kUnsupported = "Unsupported attribute";
constexpr const char* kLifetimeMessage =
    "invalid lifetime name: expected `'w` or `'s`\n"
    " 'w -- refers to data stored in the World.\n"
    " 's -- refers to data stored in the SystemParam's state.'";

bool is_system_param_attr(const zorv_syntax::Attribute& attr) {
  return attr.path().is_ident(kAttributeName);
}

// The raw tokens after `validation_message =` in the field's first
// `system_param` attribute, or `err.message`.
Result<TokenStream> field_message(const zorv_syntax::Field& field) {
  const zorv_syntax::Attribute* attr =
      zorv_macro_utils::item::find_attribute(field.attrs, kAttributeName);
  std::optional<TokenStream> message;
  if (attr) {
    ZORV_CHECK(zorv_syntax::parse_nested_meta(
        *attr, [&](zorv_syntax::ParseNestedMeta& meta) -> Result<void> {
          if (!meta.path.is_ident("validation_message")) return meta.error(kUnsupported);
          ZORV_ASSIGN_OR_RETURN(zorv_syntax::ParseStream * value, meta.value());
          message = value->rest();
          return {};
        }));
  }
  if (message) return std::move(*message);
  static const zorv_syntax::Template tmpl("err.message");
  return tmpl();
}

TokenStream comma_separated(const std::vector<TokenStream>& entries) {
  static const zorv_syntax::Template tmpl("#(#entries),*", {"entries"});
  return tmpl({{"entries", entries}});
}

}  // namespace

Result<SystemParamFields> field_lists(const zorv_syntax::Fields& fields) {
  SystemParamFields lists;
  for (auto& view : zorv_macro_utils::item::fields_at_type(fields)) {
    Member& member = view.member;
    lists.locals.push_back(
        zorv_syntax::format_ident("field{}", {member.unraw_text()}, member.span));
    lists.types.push_back(view.type());
    lists.names.push_back(Literal::string("::" + member.text()));
    lists.members.push_back(std::move(member));
  }
  for (const auto* field : fields.fields.values()) {
    ZORV_ASSIGN_OR_RETURN(TokenStream message, field_message(*field));
    lists.messages.push_back(std::move(message));
  }
  return lists;
}

// Stops at the first offending parameter. The generated `Item<'w, 's>` and the read-only
// implementation declare exactly these two names, so another name would be unbound there.
Result<void> check_lifetime_names(const zorv_syntax::Generics& generics) {
  for (const auto* param : generics.lifetimes()) {
    const Ident& name = param->lifetime.ident;
    if (!(name == "w") && !(name == "s")) return Error::spanned(*param, kLifetimeMessage);
  }
  return {};
}

SystemParamGenerics generic_forms(const zorv_syntax::Generics& generics) {
  SystemParamGenerics forms;
  std::vector<TokenStream> nodefault, idents, nobounds;
  for (const auto* param : generics.params.values()) {
    if (param->is_lifetime()) {
      static const zorv_syntax::Template tmpl("'_");
      forms.wild.push_back(tmpl());
      continue;
    }
    forms.params.push_back(*param);
    if (const auto* type = std::get_if<zorv_syntax::TypeParam>(&param->param)) {
      zorv_syntax::TypeParam without_default = *type;
      without_default.eq.reset();
      without_default.default_type.reset();
      nodefault.push_back(zorv_syntax::to_token_stream(without_default));
      zorv_syntax::TypeParam without_bounds = *type;
      without_bounds.colon.reset();
      without_bounds.bounds = {};
      nobounds.push_back(zorv_syntax::to_token_stream(without_bounds));
      idents.push_back(zorv_syntax::to_token_stream(type->ident));
    } else {
      const auto& constant = std::get<zorv_syntax::ConstParam>(param->param);
      zorv_syntax::ConstParam without_default = constant;
      without_default.eq.reset();
      without_default.default_value.reset();
      nodefault.push_back(zorv_syntax::to_token_stream(without_default));
      nobounds.push_back(zorv_syntax::to_token_stream(constant));
      idents.push_back(zorv_syntax::to_token_stream(constant.ident));
    }
  }
  forms.nodefault = comma_separated(nodefault);
  forms.idents = comma_separated(idents);
  forms.nobounds = comma_separated(nobounds);
  auto split = generics.split_for_impl();
  forms.type_generics = std::move(split.type_generics);
  forms.where_clause = std::move(split.where_clause);
  return forms;
}

TupleLists group_by_sixteen(std::vector<TokenStream> types, std::vector<TokenStream> pats) {
  constexpr size_t kLimit = 16;
  const auto regroup = [](std::vector<TokenStream>& list) {
    std::vector<TokenStream> first(list.begin(), list.begin() + kLimit);
    list.erase(list.begin(), list.begin() + kLimit);
    static const zorv_syntax::Template tmpl("(#(#first,)*)", {"first"});
    list.push_back(tmpl({{"first", first}}));
  };
  while (types.size() > kLimit) {
    regroup(types);
    regroup(pats);
  }
  return {std::move(types), std::move(pats)};
}

TokenStream read_only_where(const zorv_syntax::Generics& generics,
                            const std::vector<TokenStream>& types, const zorv_syntax::Path& path) {
  zorv_syntax::WhereClause clause =
      generics.where_clause ? *generics.where_clause : zorv_syntax::WhereClause::empty();
  for (const TokenStream& type : types) {
    static const zorv_syntax::Template tmpl("#ty: #P::system::ReadOnlySystemParam", {"ty", "P"});
    clause.push({zorv_syntax::WherePredicate::Kind::Type, tmpl({{"ty", type}, {"P", path}})});
  }
  return zorv_syntax::to_token_stream(clause);
}

Result<std::optional<Ident>> builder_name(const zorv_syntax::DeriveInput& input) {
  std::optional<Ident> name;
  // Reads every `system_param` attribute on the struct, unlike on fields, where only the first
  // counts. Without a `builder` key the result stays empty and no builder is generated.
  for (const auto& attr : input.attrs) {
    if (!is_system_param_attr(attr)) continue;
    ZORV_CHECK(zorv_syntax::parse_nested_meta(
        attr, [&](zorv_syntax::ParseNestedMeta& meta) -> Result<void> {
          if (!meta.path.is_ident("builder")) return meta.error(kUnsupported);
          name = zorv_syntax::format_ident("{}Builder", {input.ident});
          return {};
        }));
  }
  return name;
}

}  // namespace zorv_ecs_macros::system_param
