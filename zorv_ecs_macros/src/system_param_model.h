// What the SystemParam analysis hands to the code generation.
#pragma once

#include <optional>
#include <vector>

#include "zorv_syntax/src/syntax.h"
#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros::system_param {

using zorv_syntax::GenericParam;
using zorv_syntax::Ident;
using zorv_syntax::LifetimeParam;
using zorv_syntax::Literal;
using zorv_syntax::Member;
using zorv_syntax::TokenStream;

// One entry per field, in declaration order.
struct SystemParamFields {
  std::vector<Member> members;
  std::vector<Ident> locals;
  std::vector<TokenStream> types;
  std::vector<Literal> names;
  std::vector<TokenStream> messages;
};

// The struct's generics in the forms the templates need. `params` and `wild`
// print each entry followed by a comma; the other three are already
// comma-separated.
struct SystemParamGenerics {
  std::vector<GenericParam> params;
  std::vector<TokenStream> wild;
  TokenStream nodefault;
  TokenStream idents;
  TokenStream nobounds;
  TokenStream type_generics;
  TokenStream where_clause;
};

// The field types and locals grouped into tuples of at most sixteen.
struct TupleLists {
  std::vector<TokenStream> types;
  std::vector<TokenStream> pats;
};

struct SystemParamNames {
  Ident alias;
  Ident state_struct;
  std::optional<Ident> builder_name;
};

struct SystemParamAnalysis {
  SystemParamFields fields;
  SystemParamGenerics generics;
  TupleLists tuples;
  TokenStream ro_where;
  SystemParamNames names;
};

}  // namespace zorv_ecs_macros::system_param
