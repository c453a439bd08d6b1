#include "zorv_ecs_macros/src/engine_path.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_syntax/src/lexer.h"

namespace zorv_ecs_macros {
namespace {

std::string tokens_of(const zorv_syntax::Path& path) {
  return zorv_syntax::to_token_stream(path).to_string();
}
// Expected text is lexed and printed again so that its spacing matches that of a printed path.
std::string tokens_of(const char* source) { return zorv_syntax::lex(source)->to_string(); }

TEST(EnginePath, FollowsTheDependenciesOfThePackage) {
  struct Case {
    const char* manifest;
    const char* ecs;
    const char* settings;
  };
  for (const Case& c : {
           Case{"[dependencies]\nzorv = \"1\"\n", "::zorv::ecs", "::zorv::settings"},
           Case{"[dependencies]\nzorv_ecs = \"1\"\nzorv-settings = \"1\"\n", "zorv_ecs",
                "zorv_settings"},
           Case{"", "zorv_ecs", "zorv_settings"},
       }) {
    // A new package for each manifest, in place before the paths are asked for, keeps the cases
    // independent.
    const derive_test::Package package;
    package.write(c.manifest);
    EXPECT_EQ(tokens_of(zorv_ecs_path()), tokens_of(c.ecs)) << c.manifest;
    EXPECT_EQ(tokens_of(zorv_settings_path()), tokens_of(c.settings)) << c.manifest;
  }
}

// Asked again and again, as a crate's derives ask, the path follows each
// change of the manifest.
TEST(EnginePath, FollowsTheManifestFromCallToCall) {
  const derive_test::Package package;
  package.write("[dependencies]\nzorv = \"1\"\n");
  const auto time = package.time();
  for (int round = 0; round < 2; ++round) {
    package.write_at("[dependencies]\nzorv = \"1\"\n", time + std::chrono::seconds(2 * round));
    EXPECT_EQ(tokens_of(zorv_ecs_path()), tokens_of("::zorv::ecs"));
    EXPECT_EQ(tokens_of(zorv_ecs_path()), tokens_of("::zorv::ecs"));
    package.write_at("[dependencies]\nzorv_ecs = \"1\"\n",
                     time + std::chrono::seconds(2 * round + 1));
    EXPECT_EQ(tokens_of(zorv_ecs_path()), tokens_of("zorv_ecs"));
    EXPECT_EQ(tokens_of(zorv_settings_path()), tokens_of("zorv_settings"));
  }
}

}  // namespace
}  // namespace zorv_ecs_macros
