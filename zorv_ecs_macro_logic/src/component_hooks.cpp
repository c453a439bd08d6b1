/*
 * Parses the value of a hook key and generates the methods that register lifecycle hooks.
 * HookAttributeKind::parse classifies the value as a path or a call, function() turns it into
 * tokens paired with that kind, and hook_register_function_call wraps the list for one event into
 * a single method. The kind has to travel with the tokens because a path and a closure are called
 * with different syntax once several hooks are combined.
 */
#include "zorv_ecs_macro_logic/src/component_hooks.h"

#include "zorv_macro_utils/src/fq_std.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_ecs_macro_logic::component {

using zorv_macro_utils::fq_std::FQOption;
using zorv_syntax::Error;
using zorv_syntax::Expr;
using zorv_syntax::ParseStream;
using zorv_syntax::Path;
using zorv_syntax::Result;
using zorv_syntax::TokenStream;

// Unwrapping the parse result relies on `name` being a plain identifier: `Self::on_add` is then a
// valid path expression.
Expr default_hook_path(std::string_view name) {
  static const zorv_syntax::Template tmpl("Self::#name", {"name"});
  TokenStream tokens = tmpl({{"name", zorv_syntax::Ident(name, {})}});
  return zorv_syntax::parse_all(tokens, zorv_syntax::parse_expr).value();
}

Result<HookAttributeKind> HookAttributeKind::parse(ParseStream& input, Expr default_path) {
  // Without a `=` nothing is consumed, so the caller's parser continues at whatever follows the
  // bare key.
  if (!input.peek_punct('=')) return HookAttributeKind{Kind::FunctionPath, std::move(default_path)};
  input.advance();
  return from_expr(ZORV_TRY(zorv_syntax::parse_expr(input)));
}

// Only the outermost expression counts: `make(1)` is a call and `hooks::run` a path, while a
// closure written in place is refused.
Result<HookAttributeKind> HookAttributeKind::from_expr(Expr expression) {
  switch (expression.kind) {
    case Expr::Kind::Call:
      return HookAttributeKind{Kind::FunctionCall, std::move(expression)};
    case Expr::Kind::Path:
      return HookAttributeKind{Kind::FunctionPath, std::move(expression)};
    default:
      return Error::spanned(expression,
                            "Not supported in this position, please use one of the following:\n"
                            "- path to function\n"
                            "- call to function yielding closure");
  }
}

// For a call, the closure evaluates the expression each time the hook runs: `make(1)` becomes a
// closure whose body is `(make(1))(world, ctx)`.
TokenStream HookAttributeKind::to_token_stream(const Path& path) const {
  if (kind == Kind::FunctionPath) return zorv_syntax::to_token_stream(expr);
  // A closure, unlike a nested fn, may name `Self` and the type's generics.
  static const zorv_syntax::Template tmpl(R"q(
    |world: #P::world::DeferredWorld, ctx: #P::lifecycle::HookContext| (#call)(world, ctx)
  )q",
                                          {"P", "call"});
  return tmpl({{"P", path}, {"call", expr}});
}

HookFunction HookAttributeKind::function(const Path& path) const {
  return HookFunction{kind, to_token_stream(path)};
}

namespace {

// A call-form hook is a closure and must be parenthesised to be called in
// place; paths are called as they are.
TokenStream callable(const HookFunction& function) {
  if (function.kind == HookAttributeKind::Kind::FunctionCall) {
    static const zorv_syntax::Template tmpl("(#f)", {"f"});
    return tmpl({{"f", function.tokens}});
  }
  return function.tokens;
}

// The generated closure calls the functions in list order. Each gets a reborrow of the world and a
// clone of the context, because passing either by value would leave nothing for the next call.
TokenStream combined_hooks(const Path& path, const std::vector<HookFunction>& functions) {
  std::vector<TokenStream> callables;
  for (const auto& function : functions) callables.push_back(callable(function));
  static const zorv_syntax::Template tmpl(R"q(
    |mut world: #P::world::DeferredWorld, context: #P::lifecycle::HookContext| {
      #(#hook_function(world.reborrow(), context.clone());)*
    }
  )q",
                                          {"P", "hook_function"});
  return tmpl({{"P", path}, {"hook_function", callables}});
}

}  // namespace

TokenStream hook_register_function_call(const Path& path, const TokenStream& name,
                                        const std::vector<HookFunction>& functions) {
  // With no functions the method is left out of the implementation. A single function is returned
  // as it stands, and only two or more need the combining closure.
  if (functions.empty()) return {};
  const TokenStream hook =
      functions.size() == 1 ? functions[0].tokens : combined_hooks(path, functions);
  static const zorv_syntax::Template tmpl(R"q(
    fn #method_name() -> #Option<#P::lifecycle::ComponentHook> {
      #Option::Some(#hook)
    }
  )q",
                                          {"method_name", "Option", "P", "hook"});
  return tmpl({{"method_name", name}, {"Option", FQOption{}}, {"P", path}, {"hook", hook}});
}

}  // namespace zorv_ecs_macro_logic::component
