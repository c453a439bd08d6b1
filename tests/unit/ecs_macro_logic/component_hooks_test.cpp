/*
 * Checks how the value of a hook key turns into function tokens, and how the functions gathered
 * for one hook name become a single method. The `hook` helper lexes and parses attribute text
 * while `named` skips parsing, so the method tests can mix parsed and ready-made functions.
 */
#include "zorv_ecs_macro_logic/src/component_hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"

namespace {

using derive_test::column_of;
using derive_test::engine;
using derive_test::error_at;
using derive_test::lex_ok;
using derive_test::same_as;
using zorv_ecs_macro_logic::component::default_hook_path;
using zorv_ecs_macro_logic::component::hook_register_function_call;
using zorv_ecs_macro_logic::component::HookAttributeKind;
using zorv_ecs_macro_logic::component::HookFunction;
using zorv_syntax::TokenStream;

// The hook function that `= value` (or nothing) after a key gives.
zorv_syntax::Result<HookAttributeKind> hook(const std::string& rest) {
  return zorv_syntax::parse_all(lex_ok(rest), [](zorv_syntax::ParseStream& input) {
    return HookAttributeKind::parse(input, default_hook_path("on_add"));
  });
}

HookFunction named(const std::string& path) {
  return HookFunction{HookAttributeKind::Kind::FunctionPath, lex_ok(path)};
}

TEST(HookAttributeKind, ValuesBecomeHookFunctions) {
  // A path is kept as written, and a missing value falls back to the default path given to the
  // parser. A call is taken to produce the hook, so its result is called in turn:
  // `get_closure("Hi!")` ends up inside a closure as `(get_closure("Hi!"))(world, ctx)`.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "Self::on_add"},
      {"= some_function::<Self>", "some_function::<Self>"},
      {"= <T as Trait>::f", "<T as Trait>::f"},
      {"= get_closure(\"Hi!\")",
       "| world : zorv_ecs::world::DeferredWorld , ctx : zorv_ecs::lifecycle::HookContext | "
       "( get_closure ( \"Hi!\" ) ) ( world , ctx )"},
      {"= make_hook::<Self>()",
       "| world : zorv_ecs::world::DeferredWorld , ctx : zorv_ecs::lifecycle::HookContext | "
       "( make_hook::<Self>() ) ( world , ctx )"},
  };
  for (const auto& [rest, function] : cases) {
    auto kind = hook(rest);
    ASSERT_TRUE(kind) << rest;
    EXPECT_TRUE(same_as(kind->to_token_stream(engine()), function)) << rest;
  }
}

TEST(HookAttributeKind, OtherExpressionsAreRefused) {
  const std::string message =
      "Not supported in this position, please use one of the following:\n- path to function\n"
      "- call to function yielding closure";
  // Closures, parenthesised paths, method calls, blocks, macros and literals are refused. The
  // error is at column 3 because `=` is column 1 and the space column 2, so it points at the first
  // token of the value.
  for (const std::string rest :
       {"= |world, ctx| {}", "= (some_function)", "= a.hook()", "= { f }", "= hook!()", "= 5"}) {
    auto kind = hook(rest);
    ASSERT_FALSE(kind) << rest;
    EXPECT_TRUE(error_at(kind.error(), message, 3)) << rest;
  }
}

TEST(HookRegisterFunctionCall, EmptyListGivesNoMethod) {
  EXPECT_TRUE(hook_register_function_call(engine(), lex_ok("on_add"), {}).empty());
}

// A lone function needs no closure around it; its path is the value inside `Some`.
TEST(HookRegisterFunctionCall, OneHookIsReturnedDirectly) {
  EXPECT_TRUE(
      same_as(hook_register_function_call(engine(), lex_ok("on_add"), {named("Self::on_add")}),
              "fn on_add ( ) -> ::core::option::Option < zorv_ecs::lifecycle::ComponentHook > "
              "{ ::core::option::Option :: Some ( Self :: on_add ) }"));
}

TEST(HookRegisterFunctionCall, SeveralHooksRunInOrderInOneClosure) {
  // A call form is a closure itself, so the method must put it in parentheses before calling it;
  // otherwise the argument list would join the closure's body.
  const HookFunction call_form = hook("= get_closure(\"Hi!\")")->function(engine());
  const TokenStream method = hook_register_function_call(
      engine(), lex_ok("on_insert"),
      {named("some_function::<Self>"), call_form,
       named("< Self as zorv_ecs::relationship::Relationship > :: on_insert")});
  // `reborrow()` and `clone()` give each function its own arguments and leave `world` and
  // `context` usable for the next call.
  EXPECT_TRUE(same_as(
      method,
      "fn on_insert ( ) -> ::core::option::Option < zorv_ecs::lifecycle::ComponentHook > { "
      "::core::option::Option :: Some ( | mut world : zorv_ecs::world::DeferredWorld , "
      "context : zorv_ecs::lifecycle::HookContext | { "
      "some_function::<Self> ( world . reborrow ( ) , context . clone ( ) ) ; "
      "( | world : zorv_ecs::world::DeferredWorld , ctx : zorv_ecs::lifecycle::HookContext | "
      "( get_closure ( \"Hi!\" ) ) ( world , ctx ) ) ( world . reborrow ( ) , context . clone ( ) "
      ") ; "
      "< Self as zorv_ecs::relationship::Relationship > :: on_insert ( world . reborrow ( ) , "
      "context . clone ( ) ) ; } ) }"));
}

}  // namespace
