/*
 * Runs the component derive on small sources and checks the tokens it returns. The manifest helper
 * called at the start of a test decides how the generated code names the engine, or leaves the
 * derive without a manifest. Errors in the source itself come back as compile-error tokens, while
 * a missing manifest ends the derive with an exception.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_ecs_macros/src/lib.h"
#include "zorv_syntax/src/error.h"

namespace {

using derive_test::lex_ok;
using derive_test::same_as;

// Pins the defaults of a component without attributes: table storage, mutable, no required
// components and no relationship accessor.
TEST(DeriveComponent, UnitStructGivesThePlainImplementation) {
  derive_test::use_zorv_ecs_manifest();
  EXPECT_TRUE(same_as(
      zorv_ecs_macros::derive_component(lex_ok("struct A;")),
      "impl zorv_ecs::component::Component for A where Self: ::core::marker::Send + "
      "::core::marker::Sync + 'static { const STORAGE_TYPE: zorv_ecs::component::StorageType = "
      "zorv_ecs::component::StorageType::Table; type Mutability = zorv_ecs::component::Mutable; "
      "fn register_required_components(_requiree: zorv_ecs::component::ComponentId, "
      "required_components: &mut zorv_ecs::component::RequiredComponentsRegistrator,) {} fn "
      "clone_behavior() -> zorv_ecs::component::ComponentCloneBehavior { use "
      "zorv_ecs::component::{DefaultCloneBehaviorBase, DefaultCloneBehaviorViaClone}; "
      "(&&&zorv_ecs::component::DefaultCloneBehaviorSpecialization::<Self>::default())"
      ".default_clone_behavior() } fn relationship_accessor() -> "
      "::core::option::Option<zorv_ecs::relationship::ComponentRelationshipAccessor<Self>> { "
      "::core::option::Option::None } }"));
}

TEST(DeriveComponent, UmbrellaPackageNamesTheEngineThroughIt) {
  derive_test::use_manifest("[dependencies]\nzorv = \"*\"\n");
  const auto out = zorv_ecs_macros::derive_component(lex_ok("struct A;"));
  // The search text has spaces around `::` because to_string separates the tokens.
  EXPECT_NE(out.to_string().find("impl :: zorv :: ecs :: component :: Component for A"),
            std::string::npos)
      << out.to_string();
}

// Errors that come before the engine path: no manifest is needed.
TEST(DeriveComponent, ErrorsComeBeforeTheManifest) {
  derive_test::use_no_manifest();
  // The first source fails while being parsed, the second while its attributes are read.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"struct", "expected identifier"},
      {"#[component(oops)] struct A;", "Unsupported attribute"},
  };
  for (const auto& [source, message] : cases) {
    const auto out = zorv_ecs_macros::derive_component(lex_ok(source));
    EXPECT_NE(out.to_string().find(message), std::string::npos) << out.to_string();
  }
  // Under the same setup a valid source gets past both checks and fails at the manifest, which
  // confirms that the errors above really came before it.
  EXPECT_THROW(zorv_ecs_macros::derive_component(lex_ok("struct A;")), zorv_syntax::Stop);
}

// Both lifetimes are reported, not just the first, and no implementation is generated next to the
// errors.
TEST(DeriveComponent, LifetimeErrorsReplaceTheWholeOutput) {
  derive_test::use_zorv_ecs_manifest();
  const auto out = zorv_ecs_macros::derive_component(lex_ok("struct R<'a, 'b>(&'a str, &'b str);"));
  EXPECT_TRUE(same_as(out,
                      "::core::compile_error! { \"Lifetimes must be 'static\" } "
                      "::core::compile_error! { \"Lifetimes must be 'static\" }"));
}

}  // namespace
