// The generics forms, per-field lists and names that both query derives
// build once and hand to the world-query generators.
#pragma once

#include <initializer_list>
#include <vector>

#include "zorv_syntax/src/syntax.h"
#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros::world_query {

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
std::vector<zorv_syntax::TokenStream> higher_ranked_types(
    const std::vector<zorv_syntax::TokenStream>& types, const zorv_syntax::Generics& generics,
    const zorv_syntax::Lifetime& a);

// One entry per field in each list, in declaration order.
struct QueryFields {
  std::vector<zorv_syntax::TokenStream> field_types;
  std::vector<std::vector<zorv_syntax::Attribute>> field_attrs;
  std::vector<zorv_syntax::Visibility> field_visibilities;
  // A position carries the span of the field's type.
  std::vector<zorv_syntax::Member> members;
  // "field" followed by each member, with the member's span: the fields of
  // the state and fetch structs.
  std::vector<zorv_syntax::Ident> slots;
};

QueryFields query_fields(const zorv_syntax::Fields& fields);

// What the generators read of one derive call, built once.
struct QueryContext {
  const zorv_syntax::Path& path;
  const zorv_syntax::DeriveInput& input;  // its name, and its visibility for every type made
  const zorv_syntax::Fields& fields;      // only the shape is read
  const QueryGenerics& generics;
  const QueryFields& lists;
};

// The made-up names that the struct's world-query part shares with its
// read-only variant's.
struct WorldQueryNames {
  zorv_syntax::Ident marker_name;
  zorv_syntax::Ident state_name;
};

// A type that receives generated items: the derive input, or its read-only
// variant, with the query types of its fields.
struct QueryTarget {
  const zorv_syntax::Ident& name;
  const std::vector<zorv_syntax::TokenStream>& field_types;
};

}  // namespace zorv_ecs_macros::world_query
