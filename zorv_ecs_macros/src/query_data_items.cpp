/*
 * Generates the read-only variant of a query struct and a block of compile-time checks on its
 * field types. The variant keeps the visibility, generics and field visibilities of the original
 * and swaps in the read-only field types. The checks are functions that exist only to be
 * type-checked, so an unsuitable field type shows up as an unmet trait bound.
 */
#include "zorv_ecs_macros/src/query_data_items.h"

#include "zorv_ecs_macros/src/world_query.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_ecs_macros::query_data {

using zorv_syntax::Template;
using zorv_syntax::TokenStream;

namespace {

// Returns one doc block per field, in field order, because the struct templates repeat it in step
// with the other field lists. The type shown is the one the user wrote, not its read-only form.
std::vector<TokenStream> read_only_field_docs(const QueryDataFields& lists) {
  std::vector<TokenStream> docs;
  for (const TokenStream& type : lists.field_types) {
    static const Template tmpl(R"q(
      #[doc = "Automatically generated read-only field for accessing `"]
      #[doc = ::core::stringify!(#F)]
      #[doc = "`."]
    )q",
                               {"F"});
    docs.push_back(tmpl({{"F", type}}));
  }
  return docs;
}

}  // namespace

TokenStream read_only_struct(const QueryDataContext& c) {
  static const world_query::GeneratedDoc kDoc{
      "Automatically generated [`WorldQuery`](",
      "::query::WorldQuery) type for a read-only variant of [`", "`]."};
  const TokenStream doc = world_query::generated_doc(c.path, c.input.ident, kDoc);
  const std::vector<TokenStream> field_docs = read_only_field_docs(c.lists);
  // A tuple struct without fields, like a unit struct, goes on to the braced form below and comes
  // out with an empty body.
  if (c.fields.kind == zorv_syntax::Fields::Kind::Unnamed && !c.fields.empty()) {
    static const Template tuple_struct(R"q(
      #[doc = #doc]
      #vis struct #read_only_name #IG (
        #(#field_docs #field_visibilities #read_only_field_types,)*
      ) #WC;
    )q",
                                       {"doc", "vis", "read_only_name", "IG", "field_docs",
                                        "field_visibilities", "read_only_field_types", "WC"});
    return tuple_struct({{"doc", doc},
                         {"vis", c.input.vis},
                         {"read_only_name", c.names.read_only_name},
                         {"IG", c.generics.plain.impl_generics},
                         {"field_docs", field_docs},
                         {"field_visibilities", c.lists.field_visibilities},
                         {"read_only_field_types", c.lists.read_only_field_types},
                         {"WC", c.generics.plain.where_clause}});
  }
  // Two templates are needed because Rust wants the where clause before the body of a braced
  // struct but after the parentheses of a tuple struct. Only this one uses the member names, as
  // tuple fields go by position.
  static const Template named_struct(R"q(
    #[doc = #doc]
    #vis struct #read_only_name #IG #WC {
      #(#field_docs #field_visibilities #members: #read_only_field_types,)*
    }
  )q",
                                     {"doc", "vis", "read_only_name", "IG", "WC", "field_docs",
                                      "field_visibilities", "members", "read_only_field_types"});
  return named_struct({{"doc", doc},
                       {"vis", c.input.vis},
                       {"read_only_name", c.names.read_only_name},
                       {"IG", c.generics.plain.impl_generics},
                       {"WC", c.generics.plain.where_clause},
                       {"field_docs", field_docs},
                       {"field_visibilities", c.lists.field_visibilities},
                       {"members", c.lists.members},
                       {"read_only_field_types", c.lists.read_only_field_types}});
}

TokenStream assertion_block(const QueryDataContext& c) {
  // Nothing calls assert_all, hence the `allow(dead_code)`; Rust checks the bounds in its body all
  // the same. It carries generics and a where clause of its own because a nested function cannot
  // use those of an enclosing item, and the field types may mention them.
  static const Template tmpl(R"q(
    #[allow(dead_code)]
    const _: () = {
      fn assert_readonly<T>() where T: #P::query::ReadOnlyQueryData, {}
      fn assert_data<T>() where T: #P::query::QueryData, {}
      fn assert_all #IG_w () #WC_w {
        #(assert_readonly::<#read_only_checked>();)*
        #(assert_data::<#field_types>();)*
      }
    };
  )q",
                             {"P", "IG_w", "WC_w", "read_only_checked", "field_types"});
  // A mutable query has its read-only field types checked. Any other query has its fields checked
  // as written, so a field that is not read-only is rejected at compile time unless `mutable` is
  // given. The plain QueryData check covers the written types in both cases.
  return tmpl({{"P", c.path},
               {"IG_w", c.generics.w.impl_generics},
               {"WC_w", c.generics.w.where_clause},
               {"read_only_checked",
                c.attributes.mutable_ ? c.lists.read_only_field_types : c.lists.field_types},
               {"field_types", c.lists.field_types}});
}

}  // namespace zorv_ecs_macros::query_data
