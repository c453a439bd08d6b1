// What the query derives share: the state struct, item type, fetch struct
// and `WorldQuery` implementation of a query, and the blocks around them.
#pragma once

#include <optional>
#include <string_view>

#include "zorv_ecs_macros/src/world_query_model.h"
#include "zorv_syntax/src/syntax.h"
#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros::world_query {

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

zorv_syntax::TokenStream generated_doc(const zorv_syntax::Path& path,
                                       const zorv_syntax::Ident& name, const GeneratedDoc& text);

// The state struct that the `WorldQuery` implementations name: one slot per
// field holding that field's state.
zorv_syntax::TokenStream state_struct(const QueryContext& query, const WorldQueryNames& names);

// What sets an item type apart: its name, doc and field types.
struct ItemType {
  const zorv_syntax::Ident& name;
  const zorv_syntax::TokenStream& doc;
  const std::vector<zorv_syntax::TokenStream>& field_types;
};

// An item type of `target` in the shape of the fields: a braced or tuple
// struct with `item`'s field types, or for no fields an alias of `target`
// itself. `item_struct` and the contiguous item struct differ only in their
// doc and field types.
zorv_syntax::TokenStream item_type(const QueryContext& query,
                                   const zorv_syntax::TokenStream& derive_attr,
                                   const QueryTarget& target, const ItemType& item);

// The type that a query over `target` yields for one entity.
zorv_syntax::TokenStream item_struct(const QueryContext& query,
                                     const zorv_syntax::TokenStream& derive_attr,
                                     const QueryTarget& target,
                                     const zorv_syntax::Ident& item_name);

// The fetch struct, its `Clone` implementation and the `WorldQuery`
// implementation of `target`.
zorv_syntax::TokenStream world_query_impl(const QueryContext& query, const WorldQueryNames& names,
                                          const QueryTarget& target,
                                          const zorv_syntax::Ident& fetch_name);

// Reads every field of the struct and of `read_only_name`, so that none
// counts as never read.
zorv_syntax::TokenStream dead_code_block(const QueryContext& query,
                                         const zorv_syntax::Ident& read_only_name);

}  // namespace zorv_ecs_macros::world_query
