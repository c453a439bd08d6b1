#include "zorv_ecs_macros/src/resource.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_ecs_macros/src/lib.h"
#include "zorv_syntax/src/error.h"

namespace {

using derive_test::lex_ok;
using derive_test::same_as;

// The sole predicate in the where clauses below; the same text must follow `where` in the
// Component impl and in the Resource impl.
const std::string kSendSync = "Self: ::core::marker::Send + ::core::marker::Sync + 'static";

// The header runs up to the opening brace, including any generics and where clause, and
// registrations becomes the body of register_required_components. The storage type is fixed to
// SparseSet, so mutability is the one associated item that a caller can vary.
std::string component_impl(const std::string& header, const std::string& registrations,
                           const std::string& mutability = "Mutable") {
  return header +
         " { const STORAGE_TYPE: zorv_ecs::component::StorageType = "
         "zorv_ecs::component::StorageType::SparseSet; type Mutability = "
         "zorv_ecs::component::" +
         mutability +
         "; fn register_required_components(_requiree: zorv_ecs::component::ComponentId, "
         "required_components: &mut zorv_ecs::component::RequiredComponentsRegistrator,) { " +
         registrations +
         " } fn clone_behavior() -> zorv_ecs::component::ComponentCloneBehavior { use "
         "zorv_ecs::component::{DefaultCloneBehaviorBase, DefaultCloneBehaviorViaClone}; "
         "(&&&zorv_ecs::component::DefaultCloneBehaviorSpecialization::<Self>::default())"
         ".default_clone_behavior() } fn relationship_accessor() -> "
         "::core::option::Option<zorv_ecs::relationship::ComponentRelationshipAccessor<Self>> { "
         "::core::option::Option::None } }";
}

// The name must include its type arguments, as in R<T>, because it is used in type position twice:
// to look up the component id and to register the type if no id exists yet. The closure is `move`
// so that it owns the id it hands to IsResource::new.
std::string is_resource(const std::string& name) {
  return "let resource_component_id = if let ::core::option::Option::Some(id) = "
         "required_components.components_registrator().component_id::<" +
         name +
         ">() { id } else { required_components.components_registrator()"
         ".register_component::<" +
         name +
         ">() }; required_components.register_required::<zorv_ecs::resource::IsResource>(move "
         "|| zorv_ecs::resource::IsResource::new(resource_component_id));";
}

TEST(DeriveResource, UnitStruct) {
  derive_test::use_zorv_ecs_manifest();
  EXPECT_TRUE(same_as(
      zorv_ecs_macros::derive_resource(lex_ok("struct MyResource;")),
      component_impl("impl zorv_ecs::component::Component for MyResource where " + kSendSync,
                     is_resource("MyResource")) +
          " impl zorv_ecs::resource::Resource for MyResource where " + kSendSync + " {}"));
}

// The bound stays in `impl<T: Send>` and is dropped from `R<T>`. The immutable attribute changes
// the Mutability type and nothing else in the expected text.
TEST(DeriveResource, GenericResourceNamesItsTypeArguments) {
  derive_test::use_zorv_ecs_manifest();
  EXPECT_TRUE(same_as(
      zorv_ecs_macros::derive_resource(lex_ok("#[component(immutable)] struct R<T: Send>(T);")),
      component_impl("impl<T: Send> zorv_ecs::component::Component for R<T> where " + kSendSync,
                     is_resource("R<T>"), "Immutable") +
          " impl<T: Send> zorv_ecs::resource::Resource for R<T> where " + kSendSync + " {}"));
}

TEST(DeriveResource, RequiredComponentsComeBeforeIsResource) {
  derive_test::use_zorv_ecs_manifest();
  // Read without spaces, so that how the tokens are spaced does not matter.
  std::string out = zorv_ecs_macros::derive_resource(lex_ok("#[require(A)] struct S;")).to_string();
  std::erase(out, ' ');
  const size_t docs = out.find("**RequiredComponents**:[`A`].");
  const size_t a = out.find("register_required::<A>");
  const size_t resource = out.find("register_required::<zorv_ecs::resource::IsResource>");
  ASSERT_NE(docs, std::string::npos) << out;
  ASSERT_NE(a, std::string::npos) << out;
  ASSERT_NE(resource, std::string::npos) << out;
  EXPECT_LT(docs, a);
  EXPECT_LT(a, resource);
}

TEST(DeriveResource, Refusals) {
  derive_test::use_zorv_ecs_manifest();
  // Naming a storage type is refused whatever its value, even SparseSet, which the derive picks
  // itself. The summary_tick option has its own message because it needs table storage.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"#[component(storage = \"Table\")] struct S;",
       "::core::compile_error! { \"Unsupported attribute\" }"},
      {"#[component(storage = \"SparseSet\")] struct S;",
       "::core::compile_error! { \"Unsupported attribute\" }"},
      {"#[component(summary_tick)] struct S;",
       "::core::compile_error! { \"Summary ticks are only supported for components with table "
       "storage.\" }"},
      {"struct R<'a>(&'a str);", "::core::compile_error! { \"Lifetimes must be 'static\" }"},
  };
  for (const auto& [source, output] : cases) {
    EXPECT_TRUE(same_as(zorv_ecs_macros::derive_resource(lex_ok(source)), output)) << source;
  }
}

// The engine path comes first: a manifest failure wins over a bad attribute.
TEST(DeriveResource, ManifestBeforeAttributes) {
  derive_test::use_no_manifest();
  EXPECT_THROW(zorv_ecs_macros::derive_resource(lex_ok("#[component(oops)] struct S;")),
               zorv_syntax::Stop);
  // Input that does not parse fails before the manifest is looked up, so this returns a compile
  // error where the call above throws.
  const auto out = zorv_ecs_macros::derive_resource(lex_ok("struct"));
  EXPECT_NE(out.to_string().find("compile_error"), std::string::npos);
}

}  // namespace
