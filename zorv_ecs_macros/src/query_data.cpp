/*
 * Turns a struct of query data into the Rust items that make it one composite query. The
 * attributes are read first; names, generics and field lists are then gathered into one
 * QueryDataContext that every emitting function reads. Types for the user are emitted beside the
 * item, while the state struct and the trait implementations go into a const block. A mutable
 * query gets a second, read-only set of types and implementations.
 */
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
using zorv_syntax::TokenStream;

namespace {

// Types meant for the user: the item structs and the read-only variant.
TokenStream user_types(const QueryDataContext& c) {
  const world_query::QueryContext query = c.query();
  TokenStream out =
      world_query::item_struct(query, c.derive_attr, c.struct_target(), c.names.item_name);
  if (c.attributes.mutable_) {
    out.extend(read_only_struct(c));
    out.extend(world_query::item_struct(query, c.derive_attr, c.read_only_target(),
                                        c.names.read_only_item_name));
  }
  if (c.attributes.contiguous_mutable) {
    out.extend(contiguous_item_struct(query, c.derive_attr, c.struct_target(),
                                      c.names.contiguous_item_name));
  }
  // The read-only contiguous item belongs to the read-only struct, which exists only for a mutable
  // query. So `mutable, contiguous(all)` emits four item structs, and `contiguous(all)` by itself
  // emits two.
  if (c.attributes.mutable_ && c.attributes.contiguous_immutable) {
    out.extend(contiguous_item_struct(query, c.derive_attr, c.read_only_target(),
                                      c.names.read_only_contiguous_item_name));
  }
  return out;
}

TokenStream implementation_block(const QueryDataContext& c) {
  const world_query::QueryContext query = c.query();
  const bool is_mutable = c.attributes.mutable_;
  // The state struct is emitted once, even when two WorldQuery implementations follow; both are
  // given the same names and differ in target and fetch name.
  TokenStream body = world_query::state_struct(query, c.names);
  body.extend(world_query::world_query_impl(query, c.names, c.struct_target(), c.names.fetch_name));
  if (is_mutable) {
    body.extend(world_query::world_query_impl(query, c.names, c.read_only_target(),
                                              c.names.read_only_fetch_name));
  }
  body.extend(main_family(c));
  if (is_mutable) body.extend(read_only_family(c));
  body.extend(read_only_query_data_impl(c));
  // This condition and the one after it must stay the same as in user_types: each implementation
  // names an item struct emitted there, and would not compile without it.
  if (c.attributes.contiguous_mutable) {
    body.extend(contiguous_query_data_impl(query, c.struct_target(), c.names.contiguous_item_name));
  }
  if (is_mutable && c.attributes.contiguous_immutable) {
    body.extend(contiguous_query_data_impl(query, c.read_only_target(),
                                           c.names.read_only_contiguous_item_name));
  }
  // An anonymous const keeps helper types out of the user's namespace, while the trait
  // implementations inside it still apply to the types outside.
  static const zorv_syntax::Template tmpl("const _: () = { #body };", {"body"});
  return tmpl({{"body", body}});
}

// Every item, in emission order.
TokenStream query_data_output(const QueryDataContext& c) {
  TokenStream out = user_types(c);
  out.extend(implementation_block(c));
  out.extend(assertion_block(c));
  out.extend(world_query::dead_code_block(c.query(), c.names.read_only_name));
  return out;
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
  // A failure returns here, before `fields` is dereferenced below and before anything is emitted.
  ZORV_ASSIGN_OR_RETURN(const Fields* fields, zorv_macro_utils::shape::get_struct_fields(
                                                  input.data, "derive(QueryData)"));
  const QueryDataFields lists =
      query_data_fields(path, *fields, input.generics, generics.lifetimes);
  static const zorv_syntax::Template tmpl("#[derive(#derives)]", {"derives"});
  // With no `derive(...)` option the list is empty and the attribute reads `#[derive()]`, so the
  // item structs need no separate case.
  const TokenStream derive_attr = tmpl({{"derives", attributes.derives}});
  const QueryDataContext context{path,     input, *fields, attributes,
                                 generics, names, lists,   derive_attr};
  return query_data_output(context);
}

}  // namespace

// The result of type_attributes reaches query_data_expansion as its second argument. It has to be
// ready by then, because the `mutable` flag takes part in forming the generated names.
TokenStream derive_query_data_impl(const TokenStream& tokens) {
  return derive(tokens, {zorv_ecs_path, PathAt::after_attributes}, type_attributes,
                query_data_expansion);
}

}  // namespace zorv_ecs_macros::query_data
