// Mapping the entities a value holds through an entity mapper.
#pragma once

#include <optional>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/parse.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macro_logic::map_entities {

// The value of `#[component(map_entities ...)]`.
struct MapEntitiesAttributeKind {
  enum class Kind {
    FunctionPath,  // a user function called with the value and the mapper
    DefaultImpl,   // the type's own MapEntities implementation
  };
  Kind kind;
  std::optional<zorv_syntax::Expr> function;  // FunctionPath only

  // The rest of the item after the key: `= path`, or nothing.
  static zorv_syntax::Result<MapEntitiesAttributeKind> parse(zorv_syntax::ParseStream& input);
  static zorv_syntax::Result<MapEntitiesAttributeKind> from_expr(zorv_syntax::Expr expression);
  zorv_syntax::TokenStream to_token_stream(const zorv_syntax::Path& path) const;
};

// The body of a mapping function over `value`, or none when nothing is
// mapped. The relationship flags add the relationship field of a struct.
std::optional<zorv_syntax::TokenStream> map_entities(const zorv_syntax::Data& data,
                                                     const zorv_syntax::Path& path,
                                                     zorv_syntax::Ident value, bool is_relationship,
                                                     bool is_relationship_target,
                                                     std::optional<MapEntitiesAttributeKind> kind);

}  // namespace zorv_ecs_macro_logic::map_entities
