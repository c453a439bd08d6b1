#include "zorv_ecs_macros/src/query_data_items.h"

#include "zorv_syntax/src/quote.h"

namespace zorv_ecs_macros::query_data {

using zorv_syntax::Template;

namespace {

std::vector<TokenStream> read_only_field_docs(const QueryDataFields& lists) {
  std::vector<TokenStream> docs;
  for (const TokenStream& type : lists.types) {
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

TokenStream read_only_struct(const zorv_syntax::Path& path, const zorv_syntax::DeriveInput& input,
                             const zorv_syntax::Fields& fields, const QueryDataNames& names,
                             const QueryDataGenerics& generics, const QueryDataFields& lists) {
  static const Template doc_attr(R"q(
    #[doc = ::core::concat!(
      "Automatically generated [`WorldQuery`](",
      ::core::stringify!(#P),
      "::query::WorldQuery) type for a read-only variant of [`",
      ::core::stringify!(#Name),
      "`]."
    )]
  )q",
                                 {"P", "Name"});
  const TokenStream doc = doc_attr({{"P", path}, {"Name", input.ident}});
  const std::vector<TokenStream> field_docs = read_only_field_docs(lists);
  if (fields.kind == zorv_syntax::Fields::Kind::Unnamed && !fields.empty()) {
    static const Template tuple_struct(R"q(
      #doc
      #vis struct #read_only_name #IG (
        #(#field_docs #field_visibilities #read_only_field_types,)*
      ) #WC;
    )q",
                                       {"doc", "vis", "read_only_name", "IG", "field_docs",
                                        "field_visibilities", "read_only_field_types", "WC"});
    return tuple_struct({{"doc", doc},
                         {"vis", input.vis},
                         {"read_only_name", names.read_only_name},
                         {"IG", generics.plain.impl_generics},
                         {"field_docs", field_docs},
                         {"field_visibilities", lists.visibilities},
                         {"read_only_field_types", lists.read_only_types},
                         {"WC", generics.plain.where_clause}});
  }
  static const Template named_struct(R"q(
    #doc
    #vis struct #read_only_name #IG #WC {
      #(#field_docs #field_visibilities #members: #read_only_field_types,)*
    }
  )q",
                                     {"doc", "vis", "read_only_name", "IG", "WC", "field_docs",
                                      "field_visibilities", "members", "read_only_field_types"});
  return named_struct({{"doc", doc},
                       {"vis", input.vis},
                       {"read_only_name", names.read_only_name},
                       {"IG", generics.plain.impl_generics},
                       {"WC", generics.plain.where_clause},
                       {"field_docs", field_docs},
                       {"field_visibilities", lists.visibilities},
                       {"members", lists.members},
                       {"read_only_field_types", lists.read_only_types}});
}

TokenStream assertion_block(const zorv_syntax::Path& path, bool is_mutable,
                            const QueryDataGenerics& generics, const QueryDataFields& lists) {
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
  return tmpl({{"P", path},
               {"IG_w", generics.w.impl_generics},
               {"WC_w", generics.w.where_clause},
               {"read_only_checked", is_mutable ? lists.read_only_types : lists.types},
               {"field_types", lists.types}});
}

TokenStream dead_code_block(const Ident& name, const QueryDataNames& names,
                            const QueryDataGenerics& generics, const QueryDataFields& lists) {
  static const Template tmpl(R"q(
    #[allow(dead_code)]
    const _: () = {
      fn dead_code_workaround #IG (q: #Name #TG, q2: #read_only_name #TG) #WC {
        #(q.#members;)*
        #(q2.#members;)*
      }
    };
  )q",
                             {"IG", "Name", "TG", "read_only_name", "WC", "members"});
  return tmpl({{"IG", generics.plain.impl_generics},
               {"Name", name},
               {"TG", generics.plain.type_generics},
               {"read_only_name", names.read_only_name},
               {"WC", generics.plain.where_clause},
               {"members", lists.members}});
}

}  // namespace zorv_ecs_macros::query_data
