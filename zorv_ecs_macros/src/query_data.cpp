#include "zorv_ecs_macros/src/query_data.h"

#include "zorv_ecs_macros/src/engine_path.h"
#include "zorv_ecs_macros/src/entry.h"
#include "zorv_ecs_macros/src/lib.h"
#include "zorv_ecs_macros/src/query_data_attributes.h"
#include "zorv_ecs_macros/src/query_data_contiguous.h"
#include "zorv_ecs_macros/src/query_data_items.h"
#include "zorv_ecs_macros/src/query_data_model.h"
#include "zorv_ecs_macros/src/query_data_traits.h"
#include "zorv_ecs_macros/src/world_query.h"
#include "zorv_macro_utils/src/shape.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_ecs_macros::query_data {

using zorv_syntax::DeriveInput;
using zorv_syntax::Fields;
using zorv_syntax::Path;
using zorv_syntax::Result;

namespace {

// Everything the generators read, computed once per derive call.
struct QueryDataContext {
  const Path& path;
  const DeriveInput& input;
  const Fields& fields;
  const QueryDataAttributes& attributes;
  const QueryDataGenerics& generics;
  const QueryDataNames& names;
  const QueryDataFields& lists;
  const TokenStream& derive_attr;
};

TokenStream item_struct_of(const QueryDataContext& c, const Ident& struct_name,
                           const Ident& item_name, const std::vector<TokenStream>& field_types) {
  return world_query::item_struct(c.path, c.fields, c.derive_attr, struct_name, c.input.vis,
                                  item_name, field_types, c.generics.ws.impl_generics,
                                  c.lists.attrs, c.lists.visibilities, c.lists.members,
                                  c.generics.plain.type_generics, c.generics.ws.type_generics,
                                  c.generics.ws.where_clause, c.generics.lifetimes);
}

TokenStream world_query_of(const QueryDataContext& c, const Ident& struct_name,
                           const Ident& fetch_name, const std::vector<TokenStream>& field_types) {
  return world_query::world_query_impl(
      c.path, struct_name, c.input.vis, fetch_name, field_types, c.generics.plain.impl_generics,
      c.generics.w.impl_generics, c.generics.plain.type_generics, c.generics.w.type_generics,
      c.lists.slots, c.names.marker_name, c.names.state_name, c.generics.plain.where_clause,
      c.generics.w.where_clause, c.generics.lifetimes);
}

TokenStream contiguous_item_of(const QueryDataContext& c, const Ident& struct_name,
                               const Ident& item_name,
                               const std::vector<TokenStream>& field_types) {
  return contiguous_item_struct(c.path, c.fields, c.derive_attr, struct_name, c.input.vis,
                                item_name, field_types, c.generics.ws.impl_generics, c.lists.attrs,
                                c.lists.visibilities, c.lists.members,
                                c.generics.plain.type_generics, c.generics.ws.type_generics,
                                c.generics.ws.where_clause, c.generics.lifetimes);
}

TokenStream contiguous_impl_of(const QueryDataContext& c, const Ident& struct_name,
                               const Ident& item_name,
                               const std::vector<TokenStream>& field_types) {
  return contiguous_query_data_impl(c.path, struct_name, item_name, field_types,
                                    c.generics.plain.impl_generics, c.generics.plain.type_generics,
                                    c.generics.ws.type_generics, c.lists.members, c.lists.slots,
                                    c.generics.plain.where_clause, c.generics.lifetimes);
}

// Types meant for the user: the item structs and the read-only variant.
TokenStream user_types(const QueryDataContext& c) {
  const Ident& name = c.input.ident;
  TokenStream out = item_struct_of(c, name, c.names.item_name, c.lists.types);
  if (c.attributes.mutable_) {
    out.extend(read_only_struct(c.path, c.input, c.fields, c.names, c.generics, c.lists));
    out.extend(item_struct_of(c, c.names.read_only_name, c.names.read_only_item_name,
                              c.lists.read_only_types));
  }
  if (c.attributes.contiguous_mutable) {
    out.extend(contiguous_item_of(c, name, c.names.contiguous_item_name, c.lists.types));
  }
  if (c.attributes.mutable_ && c.attributes.contiguous_immutable) {
    out.extend(contiguous_item_of(c, c.names.read_only_name, c.names.read_only_contiguous_item_name,
                                  c.lists.read_only_types));
  }
  return out;
}

TokenStream implementation_block(const QueryDataContext& c) {
  const Ident& name = c.input.ident;
  const bool is_mutable = c.attributes.mutable_;
  TokenStream body = world_query::state_struct(
      c.path, name, c.input.vis, c.names.state_name, c.generics.plain.impl_generics,
      c.generics.plain.where_clause, c.lists.slots, c.lists.types);
  body.extend(world_query_of(c, name, c.names.fetch_name, c.lists.types));
  if (is_mutable) {
    body.extend(world_query_of(c, c.names.read_only_name, c.names.read_only_fetch_name,
                               c.lists.read_only_types));
  }
  body.extend(main_family(c.path, name, is_mutable, c.names, c.generics, c.lists));
  if (is_mutable) body.extend(read_only_family(c.path, c.names, c.generics, c.lists));
  body.extend(read_only_query_data_impl(c.path, c.names, c.generics));
  if (c.attributes.contiguous_mutable) {
    body.extend(contiguous_impl_of(c, name, c.names.contiguous_item_name, c.lists.types));
  }
  if (is_mutable && c.attributes.contiguous_immutable) {
    body.extend(contiguous_impl_of(c, c.names.read_only_name,
                                   c.names.read_only_contiguous_item_name,
                                   c.lists.read_only_types));
  }
  static const zorv_syntax::Template tmpl("const _: () = { #body };", {"body"});
  return tmpl({{"body", body}});
}

Result<QueryDataAttributes> type_attributes(const DeriveInput& input) {
  return parse_query_data_attributes(input.attrs);
}

Result<TokenStream> query_data_expansion(const DeriveCall& call,
                                         const QueryDataAttributes& attributes) {
  const DeriveInput& input = call.input;
  const Path& path = call.path;
  const QueryDataGenerics generics = query_data_generics(input.generics);
  const QueryDataNames names = query_data_names(input.ident, attributes.mutable_, call.tokens);
  const Fields* fields =
      ZORV_TRY(zorv_macro_utils::shape::get_struct_fields(input.data, "derive(QueryData)"));
  const QueryDataFields lists =
      query_data_fields(path, *fields, input.generics, generics.lifetimes);
  static const zorv_syntax::Template tmpl("#[derive(#derives)]", {"derives"});
  const TokenStream derive_attr = tmpl({{"derives", attributes.derives}});
  const QueryDataContext context{path,     input, *fields, attributes,
                                 generics, names, lists,   derive_attr};
  TokenStream out = user_types(context);
  out.extend(implementation_block(context));
  out.extend(assertion_block(path, attributes.mutable_, generics, lists));
  out.extend(dead_code_block(input.ident, names, generics, lists));
  return out;
}

}  // namespace

TokenStream derive_query_data_impl(const TokenStream& tokens) {
  return derive(tokens, {zorv_ecs_path, PathAt::after_attributes}, type_attributes,
                query_data_expansion);
}

}  // namespace zorv_ecs_macros::query_data
