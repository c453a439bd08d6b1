// What the query derives share: the item type of a query, its fetch struct
// and `WorldQuery` implementation, and the pieces both derives build them from.
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "zorv_syntax/src/syntax.h"
#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros::world_query {

using zorv_syntax::Attribute;
using zorv_syntax::Fields;
using zorv_syntax::Ident;
using zorv_syntax::Member;
using zorv_syntax::Path;
using zorv_syntax::TokenStream;
using zorv_syntax::Visibility;

// The lifetimes that the generated code introduces (`'__w`, `'__s`,
// `'__wlong`, `'__wshort`, `'__a`), each with "X" appended while the item
// declares a lifetime of that name.
struct QueryLifetimes {
  zorv_syntax::Lifetime w;
  zorv_syntax::Lifetime s;
  zorv_syntax::Lifetime wlong;
  zorv_syntax::Lifetime wshort;
  zorv_syntax::Lifetime a;
};

// The item's generics split with `lifetimes` inserted first, in order,
// without bounds.
zorv_syntax::SplitGenerics split_with_lifetimes(
    zorv_syntax::Generics generics, std::initializer_list<zorv_syntax::Lifetime> lifetimes);

// The item's generics in the three forms the query templates interpolate;
// no predicate is added to any of them.
struct QueryGenerics {
  zorv_syntax::SplitGenerics plain;  // IG, TG, WC
  zorv_syntax::SplitGenerics w;      // IG_w, TG_w, WC_w: '__w first
  zorv_syntax::SplitGenerics ws;     // IG_ws, TG_ws, WC_ws: '__w and '__s first
  QueryLifetimes lifetimes;
};

QueryGenerics query_generics(const zorv_syntax::Generics& generics);

// `for<'__a, ..> F` for each field type F, with each of the item's lifetimes
// that F names replaced by a lifetime of the binder. A per-field predicate
// written on F itself would leave two fields that differ only in lifetimes
// (`&'w T`, `&'s T`) with two where clauses that the trait solver cannot
// choose between.
std::vector<TokenStream> higher_ranked_types(const std::vector<TokenStream>& types,
                                             const zorv_syntax::Generics& generics,
                                             const zorv_syntax::Lifetime& a);

// One entry per field in each list, in declaration order.
struct QueryFields {
  std::vector<TokenStream> field_types;
  std::vector<std::vector<Attribute>> field_attrs;
  std::vector<Visibility> field_visibilities;
  // A position carries the span of the field's type.
  std::vector<Member> members;
  // "field" followed by each member, with the member's span: the fields of
  // the state and fetch structs.
  std::vector<Ident> slots;
};

QueryFields query_fields(const Fields& fields);

// What the generators read of one derive call, built once.
struct QueryContext {
  const Path& path;
  const zorv_syntax::DeriveInput& input;  // its name, and its visibility for every type made
  const Fields& fields;                   // only the shape is read
  const QueryGenerics& generics;
  const QueryFields& lists;
};

// The made-up names that the struct's world-query part shares with its
// read-only variant's.
struct WorldQueryNames {
  Ident marker_name;
  Ident state_name;
};

// A type that receives generated items: the derive input, or its read-only
// variant, with the query types of its fields.
struct QueryTarget {
  const Ident& name;
  const std::vector<TokenStream>& field_types;
};

// The text of a generated type's doc, around the engine path and the name
// of the type it serves: `::core::concat!(before, stringify!(P), between,
// stringify!(Name), after)`, with a comma after `after` when asked. Made
// once per kind of type, as the templates are.
struct GeneratedDoc {
  GeneratedDoc(std::string_view before, std::string_view between, std::string_view after,
               bool trailing_comma = false);
  zorv_syntax::Literal before;
  zorv_syntax::Literal between;
  zorv_syntax::Literal after;
  std::optional<zorv_syntax::Punct> comma;
};

TokenStream generated_doc(const Path& path, const Ident& name, const GeneratedDoc& text);

// The state struct that the `WorldQuery` implementations name: one slot per
// field holding that field's state.
TokenStream state_struct(const QueryContext& query, const WorldQueryNames& names);

// What sets an item type apart: its name, doc and field types.
struct ItemType {
  const Ident& name;
  const TokenStream& doc;
  const std::vector<TokenStream>& field_types;
};

// An item type of `target` in the shape of the fields: a braced or tuple
// struct with `item`'s field types, or for no fields an alias of `target`
// itself. `item_struct` and the contiguous item struct differ only in their
// doc and field types.
TokenStream item_type(const QueryContext& query, const TokenStream& derive_attr,
                      const QueryTarget& target, const ItemType& item);

// The type that a query over `target` yields for one entity.
TokenStream item_struct(const QueryContext& query, const TokenStream& derive_attr,
                        const QueryTarget& target, const Ident& item_name);

// The fetch struct, its `Clone` implementation and the `WorldQuery`
// implementation of `target`.
TokenStream world_query_impl(const QueryContext& query, const WorldQueryNames& names,
                             const QueryTarget& target, const Ident& fetch_name);

// Reads every field of the struct and of `read_only_name`, so that none
// counts as never read.
TokenStream dead_code_block(const QueryContext& query, const Ident& read_only_name);

}  // namespace zorv_ecs_macros::world_query
