/*
 * Runs the derives of the entry table on manifests that cannot be found, read or parsed. Each case
 * spoils a fresh package and returns the exact stop message, path included, and the test crosses
 * the cases with the derives. The package has to be made before the derive runs, because its
 * constructor points CARGO_MANIFEST_DIR at its directory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/unit/robustness/package.h"
#include "zorv_ecs_macros/src/entry_table.h"
#include "zorv_syntax/src/lexer.h"

namespace zorv_robustness {
namespace {

using derive_test::Package;

struct BadManifest {
  const char* name;
  // Spoils the package; returns the message that the derive must stop with.
  std::function<std::string(Package&)> arrange;
};

const std::vector<BadManifest> kBadManifests = {
    {"not UTF-8",
     [](Package& p) {
       p.write("[dependencies]\nzorv = \"\xff\xfe\"\n");
       return "Unable to read cargo manifest: " + p.manifest().string();
     }},
    {"not TOML",
     [](Package& p) {
       p.write("[dependencies\n");
       return "Failed to parse cargo manifest: " + p.manifest().string();
     }},
    {"a directory",
     [](Package& p) {
       fs::create_directory(p.manifest());
       return "Unable to read cargo manifest: " + p.manifest().string();
     }},
    {"no read permission",
     [](Package& p) {
       p.write("[dependencies]\n");
       fs::permissions(p.manifest(), fs::perms::none);
       // Root reads any file; the read failure comes from /proc/self/mem then.
       if (geteuid() == 0) {
         // create_symlink fails on a name that is taken, so the file goes first.
         fs::remove(p.manifest());
         fs::create_symlink("/proc/self/mem", p.manifest());
       }
       return "Unable to read cargo manifest: " + p.manifest().string();
     }},
    {"a dangling symlink",
     [](Package& p) {
       fs::create_symlink(p.dir() / "gone.toml", p.manifest());
       return "Cargo manifest does not exist at path " + p.manifest().string();
     }},
    {"2 MB of comments and one bad line",
     [](Package& p) {
       // 2 << 20 is 2,097,152, so one comment line of that many `#` stands between the table
       // header and a key without a value.
       p.write(std::string(2 << 20, '#').insert(0, "[dependencies]\n") + "\nzorv = \n");
       return "Failed to parse cargo manifest: " + p.manifest().string();
     }},
};

// Each derive stops with the manifest's message, and the next call, with a
// good manifest in the same place, works.
TEST(BadManifests, StopEveryDeriveThenAGoodManifestWorks) {
  const auto input = zorv_syntax::lex("struct A;").value();
  for (const BadManifest& bad : kBadManifests) {
    for (const auto& entry : zorv_ecs_macros::derive_entries()) {
      Package package;
      const std::string expected = bad.arrange(package);
      EXPECT_EQ(stop_message_of([&] { entry.function(input); }), expected)
          << entry.name << " with " << bad.name;
      // Permissions are set through a symlink, so this fails on the dangling one; the error code
      // keeps that from throwing.
      std::error_code ignored;
      fs::permissions(package.manifest(), fs::perms::owner_all, ignored);
      // Writing would fail on a directory and go through a symlink to its target. remove_all takes
      // the symlink itself away, not what it names.
      fs::remove_all(package.manifest());
      package.write("[dependencies]\nzorv = \"1\"\n");
      EXPECT_EQ(stop_message_of([&] { entry.function(input); }), "(no stop)")
          << entry.name << " after " << bad.name;
    }
  }
}

}  // namespace
}  // namespace zorv_robustness
