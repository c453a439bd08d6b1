// Lifecycle hooks: the value of a hook key and the hook methods it becomes.
#pragma once

#include <vector>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/parse.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macro_logic::component {

struct HookFunction;

struct HookAttributeKind {
  enum class Kind {
    FunctionPath,  // names the hook function
    FunctionCall,  // yields the hook function
  };
  Kind kind;
  zorv_syntax::Expr expr;

  // The rest of a hook item: `= expr`, or nothing for `default_path`.
  static zorv_syntax::Result<HookAttributeKind> parse(zorv_syntax::ParseStream& input,
                                                      zorv_syntax::Expr default_path);
  static zorv_syntax::Result<HookAttributeKind> from_expr(zorv_syntax::Expr expression);
  zorv_syntax::TokenStream to_token_stream(const zorv_syntax::Path& path) const;
  HookFunction function(const zorv_syntax::Path& path) const;
};

// One entry of an event's hook list: a function, and whether its tokens
// name it or make it.
struct HookFunction {
  HookAttributeKind::Kind kind;
  zorv_syntax::TokenStream tokens;
};

// `Self::<name>` at the call site: the hook a key names when it stands alone.
zorv_syntax::Expr default_hook_path(std::string_view name);

// The method that hands the engine the event's hooks, or nothing for none.
zorv_syntax::TokenStream hook_register_function_call(const zorv_syntax::Path& path,
                                                     const zorv_syntax::TokenStream& name,
                                                     const std::vector<HookFunction>& functions);

}  // namespace zorv_ecs_macro_logic::component
