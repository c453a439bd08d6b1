/*
 * Checks the two label derives, which share one output shape and differ in the trait they name.
 * Each expected output comes from label_output, given a trait path and a type name. The manifest
 * decides how that path begins, so the tests install one before deriving, or remove it to show
 * which failures come before the lookup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_ecs_macros/src/lib.h"
#include "zorv_syntax/src/error.h"

namespace {

using derive_test::lex_ok;
using derive_test::same_as;

// The impl sits in an anonymous constant so that `extern crate alloc` stays out of the user's
// scope. The trait path appears twice, in the impl header and in the boxed return type, and both
// must agree.
std::string label_output(const std::string& trait, const std::string& name) {
  return "const _ : () = { extern crate alloc; impl " + trait + " for " + name +
         " where Self: 'static + ::core::marker::Send + ::core::marker::Sync + "
         "::core::clone::Clone + ::core::cmp::Eq + ::core::fmt::Debug + ::core::hash::Hash { "
         "fn dyn_clone(&self) -> alloc::boxed::Box<dyn " +
         trait + "> { alloc::boxed::Box::new(::core::clone::Clone::clone(self)) } } };";
}

// A dependency on `zorv_ecs` gives paths starting with `zorv_ecs::`, while one on `zorv` gives
// `::zorv::ecs::`. The shape of the struct or enum leaves the output unchanged.
TEST(DeriveLabels, NameTheTraitUnderTheEnginePath) {
  struct Case {
    std::string manifest;
    zorv_syntax::TokenStream (*derive)(const zorv_syntax::TokenStream&);
    std::string source;
    std::string trait;
    std::string name;
  };
  const std::vector<Case> cases = {
      {"[dependencies]\nzorv_ecs = \"*\"\n", zorv_ecs_macros::derive_schedule_label,
       "#[derive(Clone, PartialEq, Eq, Hash, Debug)] struct MyLabel;",
       "zorv_ecs::schedule::ScheduleLabel", "MyLabel"},
      {"[dependencies]\nzorv_ecs = \"*\"\n", zorv_ecs_macros::derive_system_set,
       "enum MySet { A, B(u8), C { c: u8 } }", "zorv_ecs::schedule::SystemSet", "MySet"},
      {"[dependencies]\nzorv = \"*\"\n", zorv_ecs_macros::derive_system_set, "struct MySet;",
       "::zorv::ecs::schedule::SystemSet", "MySet"},
      {"[dependencies]\nzorv = \"*\"\n", zorv_ecs_macros::derive_schedule_label,
       "struct MyLabel(u8);", "::zorv::ecs::schedule::ScheduleLabel", "MyLabel"},
  };
  for (const Case& c : cases) {
    // Installed per row, because the expected path depends on it.
    derive_test::use_manifest(c.manifest);
    EXPECT_TRUE(same_as(c.derive(lex_ok(c.source)), label_output(c.trait, c.name))) << c.source;
  }
}

// A union parses, so it gets as far as the manifest lookup: without a manifest the result is Stop
// and not the union message.
TEST(DeriveLabels, UnionIsRefusedAfterTheManifest) {
  derive_test::use_zorv_ecs_manifest();
  EXPECT_TRUE(same_as(zorv_ecs_macros::derive_schedule_label(lex_ok("union U { a: u8 }")),
                      "::core::compile_error!(\"Cannot derive ScheduleLabel for unions.\");"));
  EXPECT_TRUE(same_as(zorv_ecs_macros::derive_system_set(lex_ok("union U { a: u8 }")),
                      "::core::compile_error!(\"Cannot derive SystemSet for unions.\");"));
  derive_test::use_no_manifest();
  EXPECT_THROW(zorv_ecs_macros::derive_system_set(lex_ok("union U { a: u8 }")), zorv_syntax::Stop);
}

// Parsing comes first in both derives, so a truncated item is reported even when no manifest can
// be found.
TEST(DeriveLabels, ParseErrorBeforeTheManifest) {
  derive_test::use_no_manifest();
  for (auto derive : {zorv_ecs_macros::derive_schedule_label, zorv_ecs_macros::derive_system_set}) {
    EXPECT_TRUE(same_as(derive(lex_ok("struct")),
                        "::core::compile_error! { \"unexpected end of input, expected "
                        "identifier\" }"));
  }
}

}  // namespace
