/*
 * Drives the `SystemParam` derive: it checks the struct, gathers everything the output needs into
 * one `SystemParamAnalysis`, and passes that to `system_param_output`. `derive_system_param`
 * starts from raw tokens, while `derive_system_param_impl` starts from an already parsed item.
 */
#include "zorv_ecs_macros/src/system_param.h"

#include "zorv_ecs_macros/src/engine_path.h"
#include "zorv_ecs_macros/src/entry.h"
#include "zorv_ecs_macros/src/lib.h"
#include "zorv_ecs_macros/src/system_param_analysis.h"
#include "zorv_ecs_macros/src/system_param_output.h"
#include "zorv_macro_utils/src/label.h"
#include "zorv_macro_utils/src/shape.h"

namespace zorv_ecs_macros {

using zorv_syntax::Ident;
using zorv_syntax::Result;
using zorv_syntax::Span;
using zorv_syntax::TokenStream;

namespace {

Result<const zorv_syntax::Fields*> struct_fields(const zorv_syntax::DeriveInput& input) {
  return zorv_macro_utils::shape::get_struct_fields(input.data, "derive(SystemParam)");
}

Result<TokenStream> system_param_expansion(const DeriveCall& call,
                                           const zorv_syntax::Fields* fields) {
  namespace sp = system_param;
  const zorv_syntax::DeriveInput& input = call.input;
  const TokenStream& haystack = call.tokens;
  const zorv_syntax::Path& path = call.path;
  // The fallible steps run one after another, so only the first failure is reported: fields, then
  // lifetime names, then the builder name.
  ZORV_ASSIGN_OR_RETURN(sp::SystemParamFields field_lists, sp::field_lists(*fields));
  ZORV_CHECK(sp::check_lifetime_names(input.generics));
  sp::SystemParamGenerics generics = sp::generic_forms(input.generics);
  std::vector<TokenStream> locals;
  for (const Ident& local : field_lists.locals) locals.push_back(to_token_stream(local));
  // `field_lists.types` is not moved here, because the read-only where clause and the analysis
  // still need it.
  sp::TupleLists tuples = sp::group_by_sixteen(field_lists.types, std::move(locals));
  TokenStream ro_where = sp::read_only_where(input.generics, field_lists.types, path);
  Ident alias = zorv_macro_utils::label::ensure_no_collision(
      Ident("__StructFieldsAlias", Span::call_site()), haystack);
  Ident state_struct = zorv_macro_utils::label::ensure_no_collision(
      Ident("FetchState", Span::call_site()), haystack);
  ZORV_ASSIGN_OR_RETURN(auto builder_name, sp::builder_name(input));
  // Takes over the locals by move, so nothing after this may read them. `input`, `fields` and
  // `path` are passed on separately.
  const sp::SystemParamAnalysis analysis{
      std::move(field_lists), std::move(generics), std::move(tuples), std::move(ro_where),
      sp::SystemParamNames{std::move(alias), std::move(state_struct), std::move(builder_name)}};
  return sp::system_param_output(input, *fields, path, analysis);
}

}  // namespace

// `haystack` should hold the item's full tokens, since the generated names are checked against it
// and not against `input`.
Result<TokenStream> derive_system_param_impl(const TokenStream& haystack,
                                             const zorv_syntax::DeriveInput& input) {
  return derive_item(haystack, input, {zorv_ecs_path, PathAt::after_attributes}, struct_fields,
                     system_param_expansion);
}

TokenStream derive_system_param(const TokenStream& tokens) {
  return derive_parsed(tokens, derive_system_param_impl);
}

}  // namespace zorv_ecs_macros
