/*
 * Expands a struct into its Bundle impls. The container options are read first; bundle_expansion
 * then reads the field options, sorts the fields with classify and fills the templates from one
 * BundleContext. An active field takes part in id lookup, construction and hand-over, while an
 * ignored one has no id, is built from its default and is matched with `_` on hand-over. The
 * generated methods walk the active fields in declaration order, so ids, built values and
 * handed-over pointers line up.
 */
#include "zorv_ecs_macros/src/bundle.h"

#include "zorv_ecs_macros/src/engine_path.h"
#include "zorv_ecs_macros/src/entry.h"
#include "zorv_ecs_macros/src/impl_bindings.h"
#include "zorv_ecs_macros/src/iter_chain.h"
#include "zorv_ecs_macros/src/lib.h"
#include "zorv_macro_utils/src/fq_std.h"
#include "zorv_macro_utils/src/item.h"
#include "zorv_macro_utils/src/shape.h"
#include "zorv_syntax/src/meta.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_ecs_macros {

using zorv_syntax::TokenStream;

namespace bundle {

using zorv_syntax::DeriveInput;
using zorv_syntax::Ident;
using zorv_syntax::Member;
using zorv_syntax::Path;
using zorv_syntax::Result;
using zorv_syntax::Template;

namespace {

constexpr const char* kAttributeName = "bundle";

// The fields by kind; the lists of one kind advance together.
struct BundleFields {
  // Index n of the three active lists is one field. The templates repeat over them in step, so an
  // entry goes into all three or none.
  std::vector<TokenStream> active_types;
  std::vector<Member> active_members;
  std::vector<Ident> active_field_locals;
  std::vector<Member> inactive_members;
};

// `kinds` is indexed in step with the views, so it must hold one entry per field in the same
// order. For `{ a: A, #[bundle(ignore)] b: B, c: C }` the active members are a and c, and b is
// inactive.
BundleFields classify(const zorv_syntax::Fields& fields,
                      const std::vector<BundleFieldKind>& kinds) {
  BundleFields out;
  auto views = zorv_macro_utils::item::fields_at_type(fields);
  for (size_t i = 0; i < views.size(); ++i) {
    Member& member = views[i].member;
    if (kinds[i] == BundleFieldKind::Ignored) {
      out.inactive_members.push_back(std::move(member));
      continue;
    }
    out.active_types.push_back(views[i].type());
    // The prefix turns a tuple index into a legal binding name: member 0 becomes `field_0`. This
    // reads `member`, so it has to run before the move below.
    out.active_field_locals.push_back(zorv_syntax::format_ident("field_{}", {member}, member.span));
    out.active_members.push_back(std::move(member));
  }
  return out;
}

// Every type and const parameter by name: an `impl Trait` must capture all
// const parameters in scope.
std::vector<Ident> captured_params(const zorv_syntax::Generics& generics) {
  std::vector<Ident> params;
  // Lifetime parameters match neither branch and are left out: `<'a, T, const N: usize>` gives T
  // and N.
  for (const auto* param : generics.params.values()) {
    if (const auto* type = std::get_if<zorv_syntax::TypeParam>(&param->param)) {
      params.push_back(type->ident);
    } else if (const auto* constant = std::get_if<zorv_syntax::ConstParam>(&param->param)) {
      params.push_back(constant->ident);
    }
  }
  return params;
}

// What the implementations read, built once per derive call.
struct BundleContext {
  // References only: the context must not outlive the locals of bundle_expansion it points to.
  const DeriveInput& input;
  const Path& path;
  const zorv_syntax::SplitGenerics& split;
  const BundleFields& fields;
};

// `Bundle::function(components)` of every active field, chained in order.
TokenStream each_field(const BundleContext& c, const char* function) {
  // `components` is the parameter name that both methods in bundle_impl declare; renaming it there
  // means renaming it here.
  static const Template call("<#T as #P::bundle::Bundle>::#function(components)",
                             {"T", "P", "function"});
  const Ident name(function, zorv_syntax::Span::call_site());
  std::vector<TokenStream> iterators;
  for (const TokenStream& type : c.fields.active_types) {
    iterators.push_back(call({{"T", type}, {"P", c.path}, {"function", name}}));
  }
  return iter_chain::chain_iterators(iterators);
}

// Both id methods are filled from each_field, so they yield their items in the same field order.
// The `use<...>` list does not name the lifetime of the `components` borrow, so the iterator does
// not keep the registrator borrowed.
TokenStream bundle_impl(const BundleContext& c) {
  static const Template tmpl(R"q(
    unsafe impl #IG #P::bundle::Bundle for #Name #TG #WC {
      fn component_ids(components: &mut #P::component::ComponentsRegistrator,)
        -> impl #Iterator<Item = #P::component::ComponentId> + use<#(#params,)*> {
        #component_ids
      }
      fn get_component_ids(components: &#P::component::Components,)
        -> impl #Iterator<Item = #Option<#P::component::ComponentId>> {
        #get_component_ids
      }
    }
  )q",
                             {"IG", "P", "Name", "TG", "WC", "Iterator", "params", "component_ids",
                              "Option", "get_component_ids"});
  return tmpl(impl_bindings(c.split, c.path, c.input.ident,
                            {{"Iterator", zorv_macro_utils::fq_std::FQIterator{}},
                             {"params", captured_params(c.input.generics)},
                             {"component_ids", each_field(c, "component_ids")},
                             {"Option", zorv_macro_utils::fq_std::FQOption{}},
                             {"get_component_ids", each_field(c, "get_component_ids")}}));
}

// Rust evaluates the initializers as written, so the active fields take their values through
// `func` in declaration order and the defaults follow. An ignored field's type must implement
// Default here; `ignore_from_components` drops this impl and with it that demand.
TokenStream from_components_impl(const BundleContext& c) {
  static const Template tmpl(R"q(
    unsafe impl #IG #P::bundle::BundleFromComponents for #Name #TG #WC {
      #[allow(unused_variables, non_snake_case)]
      unsafe fn from_components<__T, __F>(ctx: &mut __T, func: &mut __F) -> Self
      where __F: ::core::ops::FnMut(&mut __T) -> #P::ptr::OwningPtr<'_> {
        Self {
          #(#active_members: <#active_types as #P::bundle::BundleFromComponents>::from_components(ctx, &mut *func),)*
          #(#inactive_members: #Default::default(),)*
        }
      }
    }
  )q",
                             {"IG", "P", "Name", "TG", "WC", "active_members", "active_types",
                              "inactive_members", "Default"});
  return tmpl(impl_bindings(c.split, c.path, c.input.ident,
                            {{"active_members", c.fields.active_members},
                             {"active_types", c.fields.active_types},
                             {"inactive_members", c.fields.inactive_members},
                             {"Default", zorv_macro_utils::fq_std::FQDefault{}}}));
}

// The brace pattern `Name { 0: field_0 }` is valid for tuple structs as well as named ones, so one
// template serves both. The locals carry the pieces from the pattern to the get_components calls.
// Effect is `()` and apply_effect has an empty body, as nothing is left to do once the components
// are handed over.
TokenStream dynamic_bundle_impl(const BundleContext& c) {
  static const Template tmpl(R"q(
    impl #IG #P::bundle::DynamicBundle for #Name #TG #WC {
      type Effect = ();
      #[allow(unused_variables)]
      #[allow(non_snake_case, reason = "deconstruct_moving_ptr uses #active_field_locals as a local binding name")]
      #[inline]
      unsafe fn get_components(
        ptr: #P::ptr::MovingPtr<'_, Self>,
        func: &mut impl ::core::ops::FnMut(#P::component::StorageType, #P::ptr::OwningPtr<'_>)
      ) {
        use #P::__macro_exports::DebugCheckedUnwrap;
        #P::ptr::deconstruct_moving_ptr!({
          let #Name { #(#active_members: #active_locals,)* #(#inactive_members: _,)* } = ptr;
        });
        #(<#active_types as #P::bundle::DynamicBundle>::get_components(#active_locals, func);)*
      }
      #[allow(unused_variables)]
      #[inline]
      unsafe fn apply_effect(
        ptr: #P::ptr::MovingPtr<'_, ::core::mem::MaybeUninit<Self>>,
        func: &mut #P::world::EntityWorldMut<'_>,
      ) {}
    }
  )q",
                             {"IG", "P", "Name", "TG", "WC", "active_members", "active_locals",
                              "inactive_members", "active_types"});
  return tmpl(impl_bindings(c.split, c.path, c.input.ident,
                            {{"active_members", c.fields.active_members},
                             {"active_locals", c.fields.active_field_locals},
                             {"inactive_members", c.fields.inactive_members},
                             {"active_types", c.fields.active_types}}));
}

// The container options are already read by now, so an error in them is reported ahead of a wrong
// item kind or a bad field option.
Result<TokenStream> bundle_expansion(const DeriveCall& call, const BundleAttributes& attributes) {
  const DeriveInput& input = call.input;
  const Path& path = call.path;
  ZORV_ASSIGN_OR_RETURN(const zorv_syntax::Fields* fields,
                        zorv_macro_utils::shape::get_struct_fields(input.data, "derive(Bundle)"));
  ZORV_ASSIGN_OR_RETURN(const auto kinds, parse_field_kinds(*fields));
  const BundleFields classified = classify(*fields, kinds);
  const auto split = input.generics.split_for_impl();
  const BundleContext context{input, path, split, classified};
  TokenStream out = bundle_impl(context);
  if (attributes.emit_from_components) out.extend(from_components_impl(context));
  out.extend(dynamic_bundle_impl(context));
  return out;
}

}  // namespace

// Starts from the default, where BundleFromComponents is emitted, and an option can only turn it
// off, so repeating it changes nothing. An unknown key ends the parse with an error.
Result<BundleAttributes> parse_bundle_attributes(const DeriveInput& input) {
  BundleAttributes attributes;
  for (const auto& attr : input.attrs) {
    if (!attr.path().is_ident(kAttributeName)) continue;
    ZORV_CHECK(zorv_syntax::parse_nested_meta(
        attr, [&](zorv_syntax::ParseNestedMeta& meta) -> Result<void> {
          if (!meta.path.is_ident("ignore_from_components")) {
            return meta.error(
                "Invalid bundle container attribute. Allowed attributes: "
                "`ignore_from_components`");
          }
          attributes.emit_from_components = false;
          return {};
        }));
  }
  return attributes;
}

Result<std::vector<BundleFieldKind>> parse_field_kinds(const zorv_syntax::Fields& fields) {
  std::vector<BundleFieldKind> kinds;
  for (const auto* field : fields.fields.values()) {
    BundleFieldKind kind = BundleFieldKind::Active;
    for (const auto& attr : field->attrs) {
      if (!attr.path().is_ident(kAttributeName)) continue;
      ZORV_CHECK(zorv_syntax::parse_nested_meta(
          attr, [&](zorv_syntax::ParseNestedMeta& meta) -> Result<void> {
            if (!meta.path.is_ident("ignore")) {
              return meta.error("Invalid bundle attribute. Use `ignore`");
            }
            kind = BundleFieldKind::Ignored;
            return {};
          }));
    }
    // Pushed once per field however many attributes it has, which is what lets classify index by
    // field.
    kinds.push_back(kind);
  }
  return kinds;
}

}  // namespace bundle

// With after_parse the crate path is looked up before the container options are read, so an
// unreadable manifest hides a bad option but not a syntax error in the item.
TokenStream derive_bundle(const TokenStream& tokens) {
  return derive(tokens, {zorv_ecs_path, PathAt::after_parse}, bundle::parse_bundle_attributes,
                bundle::bundle_expansion);
}

}  // namespace zorv_ecs_macros
