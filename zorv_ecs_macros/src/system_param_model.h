// What the SystemParam analysis hands to the code generation.
#pragma once

#include <optional>
#include <vector>

#include "zorv_syntax/src/syntax.h"
#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros::system_param {

// One entry per field, in declaration order.
struct SystemParamFields {
  std::vector<zorv_syntax::Member> members;
  std::vector<zorv_syntax::Ident> locals;
  std::vector<zorv_syntax::TokenStream> types;
  std::vector<zorv_syntax::Literal> names;
  std::vector<zorv_syntax::TokenStream> messages;
};

// The struct's generics in the forms the templates need. `params` and `wild`
// print each entry followed by a comma; the other three are already
// comma-separated.
struct SystemParamGenerics {
  std::vector<zorv_syntax::GenericParam> params;
  std::vector<zorv_syntax::TokenStream> wild;
  zorv_syntax::TokenStream nodefault;
  zorv_syntax::TokenStream idents;
  zorv_syntax::TokenStream nobounds;
  zorv_syntax::TokenStream type_generics;
  zorv_syntax::TokenStream where_clause;
};

// The field types and locals grouped into tuples of at most sixteen.
struct TupleLists {
  std::vector<zorv_syntax::TokenStream> types;
  std::vector<zorv_syntax::TokenStream> pats;
};

struct SystemParamNames {
  zorv_syntax::Ident alias;
  zorv_syntax::Ident state_struct;
  std::optional<zorv_syntax::Ident> builder_name;
};

struct SystemParamAnalysis {
  SystemParamFields fields;
  SystemParamGenerics generics;
  TupleLists tuples;
  zorv_syntax::TokenStream ro_where;
  SystemParamNames names;
};

}  // namespace zorv_ecs_macros::system_param
