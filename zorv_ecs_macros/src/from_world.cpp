/*
 * Expands a struct, or the marked variant of an enum, into a FromWorld implementation that builds
 * the fields one by one from the same world. The field list is chosen first, since that step can
 * fail; the body made from it is then set into the impl template.
 */
#include "zorv_ecs_macros/src/from_world.h"

#include <optional>
#include <vector>

#include "zorv_ecs_macros/src/engine_path.h"
#include "zorv_ecs_macros/src/entry.h"
#include "zorv_ecs_macros/src/impl_bindings.h"
#include "zorv_ecs_macros/src/lib.h"
#include "zorv_macro_utils/src/item.h"
#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/quote.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macros {

using zorv_syntax::TokenStream;

namespace from_world {

using zorv_syntax::Error;
using zorv_syntax::Ident;
using zorv_syntax::Path;
using zorv_syntax::Result;
using zorv_syntax::Span;
using zorv_syntax::Template;

namespace {

// The fields to build, and the variant that holds them for an enum.
struct ChosenFields {
  // Points into the parsed input, so a ChosenFields must not outlive the DeriveCall it was chosen
  // from.
  const zorv_syntax::Fields* fields;
  // Empty for a struct; whether it is set decides between `Self { .. }` and `Self::Variant { .. }`
  // in body.
  std::optional<Ident> variant;
};

bool is_marked(const zorv_syntax::Variant& variant) {
  return zorv_macro_utils::item::has_attribute(variant.attrs, "from_world");
}

Result<ChosenFields> choose_fields(const zorv_syntax::Data& data) {
  if (const auto* data_struct = data.as_struct()) return ChosenFields{&data_struct->fields, {}};
  if (const auto* data_enum = data.as_enum()) {
    // The first marked variant wins and later marks are not looked at: with variants A, B and C
    // where B and C are marked, B is built.
    for (const auto* variant : data_enum->variants.values()) {
      if (is_marked(*variant)) return ChosenFields{&variant->fields, variant->ident};
    }
    return Error(Span::call_site(), "No variant found with the `#[from_world]` attribute");
  }
  return Error(Span::call_site(), "#[derive(FromWorld)]` does not support unions");
}

TokenStream body(const ChosenFields& chosen, const Path& path) {
  // The call names no type, so Rust infers it from the field being initialised. That is why one
  // `init` can be repeated unchanged for every member.
  static const Template from_world("#P::world::FromWorld::from_world(world)", {"P"});
  const TokenStream init = from_world({{"P", path}});
  const auto members = zorv_macro_utils::item::members_at_type(*chosen.fields);
  if (chosen.variant) {
    static const Template variant_value("Self::#variant { #(#member: #init),* }",
                                        {"variant", "member", "init"});
    return variant_value({{"variant", *chosen.variant}, {"member", members}, {"init", init}});
  }
  // Braces serve tuple structs too, because Rust accepts `Self { 0: a, 1: b }`; no separate form
  // is needed for them.
  static const Template struct_value("Self { #(#member: #init),* }", {"member", "init"});
  return struct_value({{"member", members}, {"init", init}});
}

Result<TokenStream> from_world_expansion(const DeriveCall& call) {
  const zorv_syntax::DeriveInput& input = call.input;
  const Path& path = call.path;
  const auto split = input.generics.split_for_impl();
  ZORV_ASSIGN_OR_RETURN(const ChosenFields chosen, choose_fields(input.data));
  static const Template tmpl(R"q(
    impl #IG #P::world::FromWorld for #Name #TG #WC {
      fn from_world(world: &mut #P::world::World) -> Self {
        #body
      }
    }
  )q",
                             {"IG", "P", "Name", "TG", "WC", "body"});
  return tmpl(impl_bindings(split, path, input.ident, {{"body", body(chosen, path)}}));
}

}  // namespace

}  // namespace from_world

TokenStream derive_from_world(const TokenStream& tokens) {
  return derive(tokens, {zorv_ecs_path, PathAt::before_parse}, from_world::from_world_expansion);
}

}  // namespace zorv_ecs_macros
