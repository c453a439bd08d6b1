#include "zorv_ecs_macros/src/system_param_output.h"

#include <string>

#include "zorv_macro_utils/src/fq_std.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_ecs_macros::system_param {

using zorv_syntax::DeriveInput;
using zorv_syntax::Ident;
using zorv_syntax::Literal;
using zorv_syntax::Member;
using zorv_syntax::Path;
using zorv_syntax::Template;
using zorv_syntax::TokenStream;

namespace {

TokenStream allow_builder_param() {
  static const Template tmpl(
      "#[allow(non_camel_case_types, reason = \"generated from snake-case field name\")]");
  return tmpl();
}

TokenStream fields_alias(const SystemParamAnalysis& a) {
  static const Template tmpl("type #alias<'w, 's, #nobounds> = (#(#tuple_types,)*);",
                             {"alias", "nobounds", "tuple_types"});
  return tmpl({{"alias", a.names.alias},
               {"nobounds", a.generics.nobounds},
               {"tuple_types", a.tuples.types}});
}

TokenStream state_struct(const DeriveInput& input, const Path& path, const SystemParamAnalysis& a) {
  static const Template tmpl(R"q(
    #[doc(hidden)]
    #vis struct #state_struct<#(#params,)*> #WC {
      state: <#alias::<'static, 'static, #idents> as #P::system::SystemParam>::State,
    }
  )q",
                             {"vis", "state_struct", "params", "WC", "alias", "idents", "P"});
  return tmpl({{"vis", input.vis},
               {"state_struct", a.names.state_struct},
               {"params", a.generics.params},
               {"WC", a.generics.where_clause},
               {"alias", a.names.alias},
               {"idents", a.generics.idents},
               {"P", path}});
}

TokenStream get_param_fn(const DeriveInput& input, const Path& path, const SystemParamAnalysis& a) {
  static const Template tmpl(
      R"q(
    #[inline]
    unsafe fn get_param<'w, 's>(
      state: &'s mut Self::State,
      system_meta: &#P::system::SystemMeta,
      world: #P::world::unsafe_world_cell::UnsafeWorldCell<'w>,
      change_tick: #P::change_detection::Tick,
    ) -> #Result<Self::Item<'w, 's>, #P::system::SystemParamValidationError> {
      let (#(#tuple_pats,)*) = &mut state.state;
      #(
        let #locals = unsafe {
          <#types as #P::system::SystemParam>::get_param(#locals, system_meta, world, change_tick)
        }
        .map_err(|err| #P::system::SystemParamValidationError::new::<Self>(
          err.skipped, #messages, #names
        ))?;
      )*
      #Result::Ok(#Name { #(#members: #locals,)* })
    }
  )q",
      {"P", "Result", "tuple_pats", "locals", "types", "messages", "names", "members", "Name"});
  return tmpl({{"P", path},
               {"Result", zorv_macro_utils::fq_std::FQResult{}},
               {"tuple_pats", a.tuples.pats},
               {"locals", a.fields.locals},
               {"types", a.fields.types},
               {"messages", a.fields.messages},
               {"names", a.fields.names},
               {"members", a.fields.members},
               {"Name", input.ident}});
}

// The tuple of the fields' parameters, to which every method but get_param
// hands its work.
TokenStream fields_param(const Path& path, const SystemParamAnalysis& a) {
  static const Template tmpl("<#alias::<'_, '_, #idents> as #P::system::SystemParam>",
                             {"alias", "idents", "P"});
  return tmpl({{"alias", a.names.alias}, {"idents", a.generics.idents}, {"P", path}});
}

TokenStream system_param_impl(const DeriveInput& input, const Path& path,
                              const SystemParamAnalysis& a) {
  TokenStream get_param = get_param_fn(input, path, a);
  static const Template tmpl(R"q(
    unsafe impl<#nodefault> #P::system::SystemParam for #Name<#(#wild,)* #idents> #WC {
      type State = #state_struct<#idents>;
      type Item<'w, 's> = #Name #TG;
      fn init_state(world: &mut #P::world::World) -> Self::State {
        #state_struct { state: #Fields::init_state(world), }
      }
      fn init_access(
        state: &Self::State,
        system_meta: &mut #P::system::SystemMeta,
        system_access: &mut #P::system::SystemAccess,
        world: &mut #P::world::World
      ) {
        #Fields::init_access(&state.state, system_meta, system_access, world);
      }
      fn apply(
        state: &mut Self::State,
        system_meta: &#P::system::SystemMeta,
        world: &mut #P::world::World
      ) {
        #Fields::apply(&mut state.state, system_meta, world);
      }
      fn queue(
        state: &mut Self::State,
        system_meta: &#P::system::SystemMeta,
        world: #P::world::DeferredWorld
      ) {
        #Fields::queue(&mut state.state, system_meta, world);
      }
      #get_param
    }
  )q",
                             {"nodefault", "P", "Name", "wild", "idents", "WC", "state_struct",
                              "TG", "Fields", "get_param"});
  return tmpl({{"nodefault", a.generics.nodefault},
               {"P", path},
               {"Name", input.ident},
               {"wild", a.generics.wild},
               {"idents", a.generics.idents},
               {"WC", a.generics.where_clause},
               {"state_struct", a.names.state_struct},
               {"TG", a.generics.type_generics},
               {"Fields", fields_param(path, a)},
               {"get_param", get_param}});
}

TokenStream read_only_impl(const DeriveInput& input, const Path& path,
                           const SystemParamAnalysis& a) {
  static const Template tmpl(R"q(
    unsafe impl<'w, 's, #nodefault> #P::system::ReadOnlySystemParam for #Name #TG #ro_where {}
  )q",
                             {"nodefault", "P", "Name", "TG", "ro_where"});
  return tmpl({{"nodefault", a.generics.nodefault},
               {"P", path},
               {"Name", input.ident},
               {"TG", a.generics.type_generics},
               {"ro_where", a.ro_where}});
}

// One "B" parameter per field, named after its member.
std::vector<Ident> builder_params(const SystemParamFields& fields) {
  // Position 0 gives `B0` and a field `x` gives `Bx`, in member order, since the builder templates
  // pair the two lists by index.
  std::vector<Ident> params;
  for (const Member& member : fields.members) {
    params.push_back(zorv_syntax::format_ident("B{}", {member.unraw_text()}, member.span));
  }
  return params;
}

// The struct named as a type: its lifetimes alone, without their bounds.
TokenStream self_type(const DeriveInput& input, const SystemParamAnalysis& a) {
  std::vector<zorv_syntax::Lifetime> lifetimes;
  for (const auto* param : input.generics.lifetimes()) lifetimes.push_back(param->lifetime);
  static const Template tmpl("#Name<#(#lifetimes,)* #idents>", {"Name", "lifetimes", "idents"});
  return tmpl({{"Name", input.ident}, {"lifetimes", lifetimes}, {"idents", a.generics.idents}});
}

TokenStream builder_impl(const DeriveInput& input, const Path& path, const SystemParamAnalysis& a,
                         const Ident& builder_name, const std::vector<Ident>& params) {
  const TokenStream allow = allow_builder_param();
  const auto lifetimes = input.generics.lifetimes();
  static const Template tmpl(
      R"q(
    unsafe impl<
      #(#lifetimes,)*
      #(#allow #builder_params: #P::system::SystemParamBuilder<#types>,)*
      #nodefault
    > #P::system::SystemParamBuilder<#self_type> for #builder_name<#(#builder_params,)*> #WC {
      fn build(self, world: &mut #P::world::World) -> <#self_type as #P::system::SystemParam>::State {
        let #builder_name { #(#members: #locals,)* } = self;
        #state_struct {
          state: #P::system::SystemParamBuilder::build((#(#tuple_pats,)*), world)
        }
      }
    }
  )q",
      {"lifetimes", "allow", "builder_params", "P", "types", "nodefault", "self_type",
       "builder_name", "WC", "members", "locals", "state_struct", "tuple_pats"});
  return tmpl({{"lifetimes", lifetimes},
               {"allow", allow},
               {"builder_params", params},
               {"P", path},
               {"types", a.fields.types},
               {"nodefault", a.generics.nodefault},
               {"self_type", self_type(input, a)},
               {"builder_name", builder_name},
               {"WC", a.generics.where_clause},
               {"members", a.fields.members},
               {"locals", a.fields.locals},
               {"state_struct", a.names.state_struct},
               {"tuple_pats", a.tuples.pats}});
}

// Positions cannot name fields in a declaration, so a tuple struct gets a
// tuple builder.
TokenStream builder_struct(const DeriveInput& input, const zorv_syntax::Fields& fields,
                           const SystemParamAnalysis& a, const Ident& builder_name,
                           const std::vector<Ident>& params) {
  const TokenStream allow = allow_builder_param();
  const auto doc =
      Literal::string("A [`SystemParamBuilder`] for a [`" + input.ident.to_string() + "`].");
  if (fields.kind == zorv_syntax::Fields::Kind::Unnamed) {
    static const Template tuple_builder(R"q(
      #[doc = #doc]
      struct #builder_name<#(#allow #builder_params,)*>(#(#builder_params,)*);
    )q",
                                        {"doc", "builder_name", "allow", "builder_params"});
    return tuple_builder({{"doc", doc},
                          {"builder_name", builder_name},
                          {"allow", allow},
                          {"builder_params", params}});
  }
  static const Template named_builder(
      R"q(
    #[doc = #doc]
    struct #builder_name<#(#allow #builder_params,)*> {
      #(#members: #builder_params,)*
    }
  )q",
      {"doc", "builder_name", "allow", "builder_params", "members"});
  return named_builder({{"doc", doc},
                        {"builder_name", builder_name},
                        {"allow", allow},
                        {"builder_params", params},
                        {"members", a.fields.members}});
}

}  // namespace

TokenStream system_param_output(const DeriveInput& input, const zorv_syntax::Fields& fields,
                                const Path& path, const SystemParamAnalysis& analysis) {
  TokenStream items = fields_alias(analysis);
  items.extend(state_struct(input, path, analysis));
  items.extend(system_param_impl(input, path, analysis));
  items.extend(read_only_impl(input, path, analysis));
  const auto& builder_name = analysis.names.builder_name;
  std::vector<Ident> params;
  if (builder_name) {
    params = builder_params(analysis.fields);
    items.extend(builder_impl(input, path, analysis, *builder_name, params));
  }
  static const Template tmpl("const _: () = { #items };", {"items"});
  TokenStream out = tmpl({{"items", items}});
  if (builder_name) out.extend(builder_struct(input, fields, analysis, *builder_name, params));
  return out;
}

}  // namespace zorv_ecs_macros::system_param
