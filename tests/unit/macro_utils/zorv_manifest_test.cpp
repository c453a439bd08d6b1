/*
 * Checks how a Cargo.toml decides the path under which a crate is reached, and how the parsed
 * manifest is cached. Most lookups run through path_for: ZorvManifest::shared finds the manifest
 * through CARGO_MANIFEST_DIR, parses it or takes it from the cache, and hands it to a callback. A
 * test therefore sets up a Package first and looks up afterwards. Paths are compared as token
 * text, and faults are compared by the message of the Stop they throw. The later tests call the
 * helpers for error text, nesting depth, UTF-8 and parsing directly.
 */
#include "zorv_macro_utils/src/zorv_manifest.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_macro_utils/src/internal/zorv_manifest_file.h"
#include "zorv_macro_utils/src/internal/zorv_manifest_io.h"
#include "zorv_macro_utils/src/internal/zorv_manifest_nesting.h"
#include "zorv_syntax/src/lexer.h"

namespace zorv_macro_utils::zorv_manifest {
namespace {

namespace fs = std::filesystem;
using derive_test::Package;
using zorv_syntax::Path;
using zorv_syntax::TokenStream;

std::string tokens_of(const Path& path) { return zorv_syntax::to_token_stream(path).to_string(); }
// The result of lex is dereferenced unchecked, so pass only text that lexes. Sending expected text
// through the lexer gives both sides of a comparison the same spacing.
std::string tokens_of(std::string_view source) { return zorv_syntax::lex(source)->to_string(); }

// Token text does not show spans, so they need a check of their own. A group is tested twice, for
// its own span and then for the spans of its contents. An empty stream gives true.
bool all_at_call_site(const TokenStream& tokens) {
  for (const auto& tree : tokens) {
    if (!tree.span().is_call_site()) return false;
    if (tree.is_group() && !all_at_call_site(tree.group().stream())) return false;
  }
  return true;
}

// The path is returned by value out of the callback, so a test can keep it after shared has
// returned and the manifest has been rewritten.
Path path_for(std::string_view name) {
  return ZorvManifest::shared(
      [&](const ZorvManifest& manifest) { return manifest.get_path(name); });
}

// Catches Stop alone, so another exception type still reaches the test framework. A call that
// returns normally yields "(no stop)", which matches none of the expected messages and shows up
// readably in the failure.
std::string stop_message_of(const std::function<void()>& call) {
  try {
    call();
  } catch (const zorv_syntax::Stop& stop) {
    return stop.what();
  }
  return "(no stop)";
}

// One manifest text with the source text of the two paths it must give. The settings path is
// spelled with an underscore even where the key has a hyphen, because a hyphen cannot be part of
// an identifier. The name becomes part of the test name, so it must be unique and hold only
// letters and digits.
struct DependencyCase {
  const char* name;
  const char* manifest;
  const char* ecs_path;
  const char* settings_path;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const DependencyCase& c, std::ostream* out) { *out << c.name; }

class DependencyTables : public testing::TestWithParam<DependencyCase> {};

// Both names are resolved against one manifest, since a single entry can settle one of them and
// leave the other to the umbrella or the fallback.
TEST_P(DependencyTables, GiveTheEnginePaths) {
  Package package;
  package.write(GetParam().manifest);
  Path ecs = path_for("zorv_ecs");
  Path settings = path_for("zorv-settings");
  EXPECT_EQ(tokens_of(ecs), tokens_of(GetParam().ecs_path));
  EXPECT_EQ(tokens_of(settings), tokens_of(GetParam().settings_path));
  EXPECT_TRUE(all_at_call_site(zorv_syntax::to_token_stream(ecs)));
  EXPECT_TRUE(all_at_call_site(zorv_syntax::to_token_stream(settings)));
}

// The cases fix the search order: the exact key in dependencies, then the zorv key there, then
// both again in dev-dependencies, and last the name itself with hyphens turned into underscores.
// With zorv and zorv_ecs both in dependencies, zorv_ecs is an exact hit and stays zorv_ecs, while
// zorv-settings has no key of its own and becomes ::zorv::settings. Keys are compared exactly as
// written after TOML unescaping, so zorv_settings does not answer for zorv-settings. The value of
// an entry does not matter, so a renamed package is not found.
INSTANTIATE_TEST_SUITE_P(
    Manifests, DependencyTables,
    testing::Values(
        DependencyCase{"EcsDirect", "[dependencies]\nzorv_ecs = \"0.1\"\n", "zorv_ecs",
                       "zorv_settings"},
        DependencyCase{"SettingsDirect", "[dependencies]\nzorv-settings = \"0.1\"\n", "zorv_ecs",
                       "zorv_settings"},
        DependencyCase{"Umbrella", "[dependencies]\nzorv = \"0.1\"\n", "::zorv::ecs",
                       "::zorv::settings"},
        DependencyCase{"ExactKeyBeatsUmbrella",
                       "[dependencies]\nzorv = \"0.1\"\nzorv_ecs = \"0.1\"\n", "zorv_ecs",
                       "::zorv::settings"},
        DependencyCase{"BothExactKeys",
                       "[dependencies]\nzorv = \"1\"\nzorv_ecs = \"1\"\nzorv-settings = \"1\"\n",
                       "zorv_ecs", "zorv_settings"},
        DependencyCase{"UmbrellaBeatsExactDevKey",
                       "[dependencies]\nzorv = \"1\"\n[dev-dependencies]\nzorv_ecs = \"1\"\n"
                       "zorv-settings = \"1\"\n",
                       "::zorv::ecs", "::zorv::settings"},
        DependencyCase{"DevOnly", "[dev-dependencies]\nzorv_ecs = \"1\"\n", "zorv_ecs",
                       "zorv_settings"},
        DependencyCase{"DevUmbrella",
                       "[dependencies]\nserde = \"1\"\n[dev-dependencies]\nzorv = \"1\"\n",
                       "::zorv::ecs", "::zorv::settings"},
        DependencyCase{"NoTables", "[package]\nname = \"game\"\n", "zorv_ecs", "zorv_settings"},
        DependencyCase{"EmptyFile", "", "zorv_ecs", "zorv_settings"},
        DependencyCase{"SettingsWithUnderscoreIsNoExactKey",
                       "[dependencies]\nzorv = \"1\"\nzorv_settings = \"1\"\n", "::zorv::ecs",
                       "::zorv::settings"},
        DependencyCase{"SettingsWithUnderscoreAlone", "[dependencies]\nzorv_settings = \"1\"\n",
                       "zorv_ecs", "zorv_settings"},
        DependencyCase{"UmbrellaAsInlineTable",
                       "[dependencies]\nzorv = { version = \"0.1\", features = [\"x\"] }\n",
                       "::zorv::ecs", "::zorv::settings"},
        DependencyCase{"EcsAsInlineTableWithPath",
                       "[dependencies]\nzorv_ecs = { path = \"../zorv_ecs\" }\n", "zorv_ecs",
                       "zorv_settings"},
        DependencyCase{"UmbrellaAsTable", "[dependencies.zorv]\nversion = \"1\"\n", "::zorv::ecs",
                       "::zorv::settings"},
        DependencyCase{"RenamedPackageIsNotFound",
                       "[dependencies]\necs = { package = \"zorv_ecs\", version = \"1\" }\n",
                       "zorv_ecs", "zorv_settings"},
        DependencyCase{"RenamedUmbrellaIsNotFound",
                       "[dependencies]\nengine = { package = \"zorv\" }\n", "zorv_ecs",
                       "zorv_settings"},
        DependencyCase{"DependenciesAsInlineTable", "dependencies = { zorv = \"1\" }\n",
                       "::zorv::ecs", "::zorv::settings"},
        DependencyCase{"QuotedKey", "[dependencies]\n\"zorv\" = \"1\"\n", "::zorv::ecs",
                       "::zorv::settings"},
        DependencyCase{"AnyValueIsAnEntry", "[dependencies]\nzorv = false\n", "::zorv::ecs",
                       "::zorv::settings"},
        DependencyCase{"BuildDependenciesAreNotRead", "[build-dependencies]\nzorv = \"1\"\n",
                       "zorv_ecs", "zorv_settings"},
        DependencyCase{"TargetTablesAreNotRead",
                       "[target.'cfg(unix)'.dependencies]\nzorv = \"1\"\n", "zorv_ecs",
                       "zorv_settings"},
        DependencyCase{"WorkspaceTableIsNotRead", "[workspace.dependencies]\nzorv = \"1\"\n",
                       "zorv_ecs", "zorv_settings"},
        DependencyCase{"NestedKeyIsNotAnEntry", "[dependencies.other]\nzorv = \"1\"\n", "zorv_ecs",
                       "zorv_settings"},
        DependencyCase{"DependenciesNotATable",
                       "dependencies = \"zorv\"\n[dev-dependencies]\nzorv_ecs = \"1\"\n",
                       "zorv_ecs", "zorv_settings"},
        DependencyCase{"RealisticManifest",
                       "# [dependencies] in a comment\n"
                       "[package]\nname = \"game\" # zorv = 1\nversion = \"0.1.0\"\n"
                       "description = \"\"\"\n[dependencies]\nzorv = \"1\"\n\"\"\"\n"
                       "[package.metadata.x]\nweights = [0.5, 1.5, [2.5, { a.b.c = 3.5 }]]\n"
                       "when = 1979-05-27T07:32:00.999Z\n"
                       "[dependencies]\n'zorv' = { version = \"0.1\" }\nserde = \"1.0.1\"\n",
                       "::zorv::ecs", "::zorv::settings"},
        DependencyCase{"DependenciesAsArray", "dependencies = [\"zorv\"]\n", "zorv_ecs",
                       "zorv_settings"},
        // The TOML 1.1 syntax that cargo reads.
        DependencyCase{"InlineTableOverSeveralLines",
                       "[dependencies]\nzorv = {\n  version = \"1\",\n  features = [\"x\"]\n}\n",
                       "::zorv::ecs", "::zorv::settings"},
        DependencyCase{"InlineTableWithTrailingComma",
                       "[dependencies]\nzorv_ecs = { path = \"../zorv_ecs\", }\n"
                       "zorv = {\n  version = \"1\", # the umbrella\n\n}\n",
                       "zorv_ecs", "::zorv::settings"},
        DependencyCase{
            "EscapeShorthand",
            "[package]\ndescription = \"\\e[1mbold\\e[0m\"\n[dependencies]\nzorv = \"1\"\n",
            "::zorv::ecs", "::zorv::settings"},
        DependencyCase{"HexEscapeInAKey", "[dependencies]\n\"zorv\\x2dsettings\" = \"1\"\n",
                       "zorv_ecs", "zorv_settings"},
        DependencyCase{"HexEscapeSpellsTheUmbrella", "[dependencies]\n\"\\x7aorv\" = \"1\"\n",
                       "::zorv::ecs", "::zorv::settings"},
        DependencyCase{"TimesWithoutSeconds",
                       "[package.metadata]\nat = 07:32\nwhen = 1979-05-27T07:32Z\n"
                       "local = 1979-05-27 07:32\n[dependencies]\nzorv = \"1\"\n",
                       "::zorv::ecs", "::zorv::settings"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GetPath, NameWithoutTheZorvPrefixStaysUnderTheUmbrella) {
  Package package;
  package.write("[dependencies]\nzorv = \"1\"\n");
  // No exact key matches and there is no zorv prefix to replace, so the result is the umbrella
  // alone, with nothing appended.
  EXPECT_EQ(tokens_of(path_for("bevy-like")), tokens_of("::zorv"));
  // Here the umbrella's own name is the exact key, so the exact rule applies first and gives the
  // plain name without leading colons.
  EXPECT_EQ(tokens_of(path_for("zorv")), tokens_of("zorv"));
}

// For such a manifest get_path falls back to the bare name, so a caller that must know whether an
// entry exists has to use maybe_get_path.
TEST(GetPath, MaybeGetPathIsNoneWithoutAnEntry) {
  Package package;
  package.write("[dependencies]\nserde = \"1\"\n");
  EXPECT_FALSE(ZorvManifest::shared([](const ZorvManifest& manifest) {
    return manifest.maybe_get_path("zorv_ecs").has_value();
  }));
}

TEST(ManifestCache, ServesTheParsedDocumentWhileTheModifiedTimeStays) {
  Package package;
  package.write("[dependencies]\nzorv = \"1\"\n");
  // Both later writes reuse this time, which leaves the text as the only thing that changes.
  fs::file_time_type time = package.time();
  // Fills the cache. Without this call the next lookup would be a miss and would read the new
  // text.
  EXPECT_EQ(tokens_of(path_for("zorv_ecs")), tokens_of("::zorv::ecs"));

  package.write_at("[dependencies]\nzorv_ecs = \"1\"\n", time);
  // A fresh parse would give zorv_ecs, so the old answer can come only from the cache.
  EXPECT_EQ(tokens_of(path_for("zorv_ecs")), tokens_of("::zorv::ecs"));
  // Not even parsed again: invalid text under the same time still serves.
  package.write_at("not = [valid", time);
  EXPECT_EQ(tokens_of(path_for("zorv_ecs")), tokens_of("::zorv::ecs"));
}

// The writes alternate between two manifests, so each expected path differs from the one before
// and a stale entry cannot pass. The times go one second forward, then back to 60 seconds before
// the start, then one microsecond on. An entry is thus valid only for an equal time, not for any
// time that is not newer.
TEST(ManifestCache, ReadsAgainWhenTheModifiedTimeChanges) {
  Package package;
  package.write("[dependencies]\nzorv = \"1\"\n");
  fs::file_time_type time = package.time();
  EXPECT_EQ(tokens_of(path_for("zorv_ecs")), tokens_of("::zorv::ecs"));

  package.write_at("[dependencies]\nzorv_ecs = \"1\"\n", time + std::chrono::seconds(1));
  EXPECT_EQ(tokens_of(path_for("zorv_ecs")), tokens_of("zorv_ecs"));
  // An older time is a miss as well.
  package.write_at("[dependencies]\nzorv = \"1\"\n", time - std::chrono::seconds(60));
  EXPECT_EQ(tokens_of(path_for("zorv_ecs")), tokens_of("::zorv::ecs"));
  // And so is a time within the same second.
  package.write_at("[dependencies]\nzorv_ecs = \"1\"\n",
                   time - std::chrono::seconds(60) + std::chrono::microseconds(1));
  // A comparison of whole seconds would still serve the umbrella path here. The case needs a file
  // system that stores times finer than a second.
  EXPECT_EQ(tokens_of(path_for("zorv_ecs")), tokens_of("zorv_ecs"));
}

TEST(ManifestCache, RecordKeepsTheTimeOfTheFileRead) {
  Package package;
  package.write("[dependencies]\nzorv = \"1\"\n");
  struct stat status;
  // An assertion rather than an expectation, because status holds nothing usable when stat fails.
  ASSERT_EQ(::stat(package.manifest().c_str(), &status), 0);
  // Seconds and nanoseconds are both taken over, so a record that rounded its time would compare
  // unequal.
  ModifiedTime time{status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
  EXPECT_EQ(
      ZorvManifest::shared([](const ZorvManifest& manifest) { return manifest.modified_time; }),
      time);
}

// The order matters: fill the cache, fail on a newer file, then put the old time back under
// different text. The last lookup can give ::zorv::ecs only if the failed parse neither removed
// nor replaced the first entry.
TEST(ManifestCache, FailedReadLeavesTheOldEntry) {
  Package package;
  package.write("[dependencies]\nzorv = \"1\"\n");
  fs::file_time_type time = package.time();
  EXPECT_EQ(tokens_of(path_for("zorv_ecs")), tokens_of("::zorv::ecs"));

  package.write_at("not = [valid", time + std::chrono::seconds(1));
  EXPECT_EQ(stop_message_of([] { path_for("zorv_ecs"); }),
            "Failed to parse cargo manifest: " + package.manifest().string());
  package.write_at("[dependencies]\nzorv_ecs = \"1\"\n", time);
  EXPECT_EQ(tokens_of(path_for("zorv_ecs")), tokens_of("::zorv::ecs"));
}

TEST(ManifestCache, KeepsOneEntryPerPackage) {
  Package umbrella;
  umbrella.write("[dependencies]\nzorv = \"1\"\n");
  Package direct;
  direct.write("[dependencies]\nzorv_ecs = \"1\"\n");
  // The first round fills both entries and the second asks for them again in turn. The two
  // manifests give different paths for the same name, so an answer taken from the other package's
  // entry would show.
  for (int round = 0; round < 2; ++round) {
    // shared_at takes the manifest path as an argument, so two packages can be used side by side
    // although the variable can name only one directory at a time.
    EXPECT_EQ(tokens_of(shared_at(umbrella.manifest(),
                                  [](const ZorvManifest& m) { return m.get_path("zorv_ecs"); })),
              tokens_of("::zorv::ecs"));
    EXPECT_EQ(tokens_of(shared_at(direct.manifest(),
                                  [](const ZorvManifest& m) { return m.get_path("zorv_ecs"); })),
              tokens_of("zorv_ecs"));
  }
}

// The manifest path follows the variable from call to call.
TEST(ManifestCache, FollowsTheManifestDirectoryBetweenCalls) {
  Package umbrella;
  umbrella.write("[dependencies]\nzorv = \"1\"\n");
  Package direct;
  direct.write("[dependencies]\nzorv_ecs = \"1\"\n");
  for (int round = 0; round < 2; ++round) {
    // The last argument makes setenv replace the value that is already there; with 0 the old
    // directory would stay.
    setenv("CARGO_MANIFEST_DIR", umbrella.dir().c_str(), 1);
    EXPECT_EQ(get_manifest_path(), umbrella.manifest());
    EXPECT_EQ(tokens_of(path_for("zorv_ecs")), tokens_of("::zorv::ecs"));
    setenv("CARGO_MANIFEST_DIR", direct.dir().c_str(), 1);
    EXPECT_EQ(get_manifest_path(), direct.manifest());
    EXPECT_EQ(tokens_of(path_for("zorv_ecs")), tokens_of("zorv_ecs"));
  }
  // The variable still names this directory after the last round, and its manifest is already
  // cached. The stop below shows that get_manifest_path looks at the file system on each call and
  // does not rely on the cache.
  std::filesystem::remove(direct.manifest());
  EXPECT_EQ(stop_message_of([] { get_manifest_path(); }),
            "Cargo manifest does not exist at path " + display(direct.manifest()));
}

TEST(ManifestCache, StopInsideTheFunctionLeavesTheCacheUsable) {
  Package package;
  package.write("[dependencies]\nzorv = \"1\"\n");
  fs::file_time_type time = package.time();
  // The Stop travels out through shared, so whatever lock is held while the function runs has to
  // be released by stack unwinding.
  auto stopping = [](const ZorvManifest&) { zorv_syntax::stop("inside"); };
  // Once on a miss (after the write lock) and once on a hit.
  EXPECT_EQ(stop_message_of([&] { ZorvManifest::shared(stopping); }), "inside");
  EXPECT_EQ(stop_message_of([&] { ZorvManifest::shared(stopping); }), "inside");
  // A lock left held would block this writer forever.
  package.write_at("[dependencies]\nzorv_ecs = \"1\"\n", time + std::chrono::seconds(1));
  // The new time makes this lookup a miss, which has to take the write lock. A plain hit would not
  // show whether a read lock had been left behind.
  EXPECT_EQ(tokens_of(path_for("zorv_ecs")), tokens_of("zorv_ecs"));
}

TEST(ManifestCache, ReturnsWhatTheFunctionReturns) {
  Package package;
  package.write("");
  int calls = 0;
  // A function that returns nothing must work too. This is also a first lookup, so it shows that a
  // miss runs the function once and not once per locking stage.
  ZorvManifest::shared([&](const ZorvManifest&) { ++calls; });
  // unique_ptr can only be moved, so this compiles only if shared passes the result on without
  // copying it.
  auto owned = ZorvManifest::shared([](const ZorvManifest&) { return std::make_unique<int>(7); });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(*owned, 7);
}

// The expected message is computed by arrange, not stored, because most messages contain the
// directory created for that test.
struct StopCase {
  const char* name;
  // Prepares the package directory; returns the expected message.
  std::function<std::string(Package&)> arrange;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class StopMessages : public testing::TestWithParam<StopCase> {};

// arrange has to run between the creation of the Package and the lookup. The name looked up has no
// influence, since these faults end the call before a table is searched.
TEST_P(StopMessages, NameTheFault) {
  Package package;
  std::string expected = GetParam().arrange(package);
  EXPECT_EQ(stop_message_of([] { path_for("zorv_ecs"); }), expected);
}

// The wording tells which stage stopped: the variable, the existence check, reading the file, or
// parsing it. A case that moves to another stage fails here even though it still stops.
INSTANTIATE_TEST_SUITE_P(
    Manifests, StopMessages,
    testing::Values(StopCase{"VariableUnset",
                             [](Package&) {
                               unsetenv("CARGO_MANIFEST_DIR");
                               return std::string("CARGO_MANIFEST_DIR is not defined.");
                             }},
                    StopCase{"NoManifest",
                             [](Package& p) {
                               // A Package that was not written to has a directory but no
                               // Cargo.toml.
                               return "Cargo manifest does not exist at path " + p.dir().string() +
                                      "/Cargo.toml";
                             }},
                    StopCase{"NoManifestWithTrailingSlash",
                             [](Package& p) {
                               // The expected text has a single slash before Cargo.toml, so the
                               // directory and the file name must be joined as paths and not as
                               // strings.
                               setenv("CARGO_MANIFEST_DIR", (p.dir().string() + "/").c_str(), 1);
                               return "Cargo manifest does not exist at path " + p.dir().string() +
                                      "/Cargo.toml";
                             }},
                    StopCase{"DanglingSymlink",
                             [](Package& p) {
                               // The link itself exists but its target does not. The existence
                               // check follows links, so this counts as a missing manifest and not
                               // as a failed read.
                               fs::create_symlink(p.dir() / "elsewhere.toml", p.manifest());
                               return "Cargo manifest does not exist at path " +
                                      p.manifest().string();
                             }},
                    StopCase{"NoManifestInDirectoryNamedWithInvalidUtf8",
                             [](Package& p) {
                               // The byte 0xFF cannot occur in UTF-8. The lookup still has to use
                               // the raw name, while the message shows U+FFFD, the bytes EF BF BD,
                               // in its place.
                               fs::path dir = p.dir() / "pkg\xff";
                               fs::create_directory(dir);
                               setenv("CARGO_MANIFEST_DIR", dir.c_str(), 1);
                               return "Cargo manifest does not exist at path " + p.dir().string() +
                                      "/pkg\xEF\xBF\xBD/Cargo.toml";
                             }},
                    StopCase{"InvalidToml",
                             [](Package& p) {
                               p.write("[dependencies\nzorv = \"1\"\n");
                               return "Failed to parse cargo manifest: " + p.manifest().string();
                             }},
                    StopCase{"DuplicateKey",
                             [](Package& p) {
                               // TOML forbids defining a key twice, so the parse fails instead of
                               // letting the last value win.
                               p.write("[dependencies]\nzorv = \"1\"\nzorv = \"2\"\n");
                               return "Failed to parse cargo manifest: " + p.manifest().string();
                             }},
                    StopCase{"DeeplyNestedToml",
                             [](Package& p) {
                               // A parser that recursed once per bracket could run out of stack on
                               // this text. It has to end as an ordinary parse failure.
                               p.write("a = " + std::string(100000, '['));
                               return "Failed to parse cargo manifest: " + p.manifest().string();
                             }},
                    StopCase{"DeeplyDottedKey",
                             [](Package& p) {
                               std::string key = "a";
                               // The result is one valid key of 100001 parts, so nothing but its
                               // depth can make the parse fail.
                               for (int i = 0; i < 100000; ++i) key += ".a";
                               p.write(key + " = 1\n");
                               return "Failed to parse cargo manifest: " + p.manifest().string();
                             }},
                    StopCase{"DeeplyDottedHeaderAndKey",
                             [](Package& p) {
                               std::string header = "[a", key = "b";
                               // Header and key get 201 parts each. They add up to 402 levels,
                               // because the key lies inside the table that the header opens, so
                               // checking each line by itself would see only half the depth.
                               for (int i = 0; i < 200; ++i) header += ".a", key += ".b";
                               p.write(header + "]\n" + key + " = 1\n");
                               return "Failed to parse cargo manifest: " + p.manifest().string();
                             }},
                    StopCase{"DeeplyNestedInlineTables",
                             [](Package& p) {
                               std::string value;
                               // Each step opens a table and adds a two-part key, so depth grows
                               // through braces and dots together. The braces are closed again
                               // below, which leaves the depth as the only reason to refuse the
                               // text.
                               for (int i = 0; i < 100000; ++i) value += "{a.b = ";
                               p.write("x = " + value + "1" + std::string(100000, '}') + "\n");
                               return "Failed to parse cargo manifest: " + p.manifest().string();
                             }},
                    StopCase{"NotUtf8",
                             [](Package& p) {
                               // The byte E9 would have to be followed by continuation bytes, but
                               // an m follows. The message speaks of reading, so the encoding is
                               // checked before the parser sees the text.
                               p.write("[package]\nname = \"g\xe9me\"\n");
                               return "Unable to read cargo manifest: " + p.manifest().string();
                             }},
                    StopCase{"NotUtf8InAComment",
                             [](Package& p) {
                               // The bad bytes carry no data here, yet the file is refused: the
                               // check covers the whole text, comments included.
                               p.write("# \xc0\xaf\n[dependencies]\n");
                               return "Unable to read cargo manifest: " + p.manifest().string();
                             }},
                    StopCase{"ReadFails",
                             [](Package& p) {
                               // Opens, but reading at its start fails, even for root.
                               fs::create_symlink("/proc/self/mem", p.manifest());
                               return "Unable to read cargo manifest: " + p.manifest().string();
                             }},
                    StopCase{"DirectoryInPlaceOfTheFile",
                             [](Package& p) {
                               // A directory passes the existence check, so the fault has to be
                               // noticed when the file is read.
                               fs::create_directory(p.manifest());
                               return "Unable to read cargo manifest: " + p.manifest().string();
                             }},
                    // Opening it for reading would wait for a writer forever.
                    StopCase{"FifoInPlaceOfTheFile",
                             [](Package& p) {
                               EXPECT_EQ(mkfifo(p.manifest().c_str(), 0644), 0);
                               return "Unable to read cargo manifest: " + p.manifest().string();
                             }},
                    StopCase{"SymlinkToADevice",
                             [](Package& p) {
                               // The device never reports an end of file, so reading until the end
                               // would not finish. It must be refused through the link by its
                               // kind, not by what it contains.
                               fs::create_symlink("/dev/zero", p.manifest());
                               return "Unable to read cargo manifest: " + p.manifest().string();
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StopMessage, UnreadableFile) {
  // For root the file would open despite its mode, and the expected stop would not come.
  if (geteuid() == 0) GTEST_SKIP() << "root reads files of any mode";
  Package package;
  package.write("[dependencies]\n");
  // Removing the permissions of the file does not prevent stat, so the modified time is still
  // found and the failure comes from opening it.
  fs::permissions(package.manifest(), fs::perms::none);
  EXPECT_EQ(stop_message_of([] { path_for("zorv_ecs"); }),
            "Unable to read cargo manifest: " + package.manifest().string());
}

TEST(StopMessage, NoModifiedTime) {
  Package package;
  fs::path missing = package.manifest();
  // Calling shared_at directly passes by the existence check in get_manifest_path, so the missing
  // file is first noticed when its time is read. Through path_for the same file gives the message
  // that the manifest does not exist.
  EXPECT_EQ(stop_message_of([&] { shared_at(missing, [](const ZorvManifest&) {}); }),
            "The Cargo.toml should have a modified time: Os { code: 2, kind: NotFound, message: "
            "\"No such file or directory\" }");
}

TEST(OsError, DescribesTheErrorAsTheCompilerDoes) {
  struct Case {
    int code;
    const char* expected;
  };
  // The numbers in the expected text are those of Linux; ELOOP, for one, has another value on
  // other systems. EPROTO stands for codes without a kind of their own, which are shown as
  // Uncategorized.
  for (const Case& c : std::vector<Case>{
           {ENOENT, "Os { code: 2, kind: NotFound, message: \"No such file or directory\" }"},
           {EACCES, "Os { code: 13, kind: PermissionDenied, message: \"Permission denied\" }"},
           {EISDIR, "Os { code: 21, kind: IsADirectory, message: \"Is a directory\" }"},
           {ENOTDIR, "Os { code: 20, kind: NotADirectory, message: \"Not a directory\" }"},
           {ELOOP,
            "Os { code: 40, kind: FilesystemLoop, message: \"Too many levels of symbolic "
            "links\" }"},
           {EPROTO, "Os { code: 71, kind: Uncategorized, message: \"Protocol error\" }"},
       }) {
    EXPECT_EQ(debug_os_error(std::error_code(c.code, std::generic_category())), c.expected);
  }
}

TEST(NestingDepth, CountsLevelsOutsideStringsAndComments) {
  struct Case {
    std::string text;
    size_t depth;
  };
  // Parts of a dotted key count one by one, and the parts of a header add to those of the keys
  // below it: [a.b] followed by c.d = 1 gives 2 + 2 = 4. Siblings do not add up. In a = [[1], {b.c
  // = 2}] the inner array reaches 3 and the table 4, so the result is 4. Dots and brackets inside
  // strings, quoted keys and comments do not count, and an escaped quote does not end a string.
  for (const Case& c : std::vector<Case>{
           {"", 0},
           {"a = 1", 1},
           {"a.b.c = 1", 3},
           {"[a.b]\nc.d = 1", 4},
           {"[[a]]\nb = 1", 3},
           {"a = [[1], {b.c = 2}]", 4},
           {"a = \"x.y.z[{\"", 1},
           {"a = 'x.y.z[{'", 1},
           {"a = \"\"\"\n[x.y.z]\n{{{\"\"\"", 1},
           {"a = \"\\\".[[\"", 1},
           {"# [a.b.c.d]\na = 1", 1},
           {"[\"a.b.c\".d]", 3},
       }) {
    EXPECT_EQ(nesting_depth(c.text), c.depth) << c.text;
  }
}

TEST(Utf8, ChecksAndShowsText) {
  struct Case {
    std::string bytes;
    bool valid;
    std::string shown;
  };
  // U+FFFD in UTF-8, the replacement character that display puts in for bad bytes.
  const std::string r = "\xEF\xBF\xBD";
  // One replacement covers the longest start of a sequence that could still have become valid;
  // other bad bytes get one each. E2 82 before an x is such a start and gives one, while in ED A0
  // 80 the second byte already rules out a valid character, so three appear. The literal with FF
  // is split because a hex escape would otherwise take in the b that follows as another digit.
  for (const Case& c : std::vector<Case>{
           {"plain", true, "plain"},
           {"", true, ""},
           {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true,
            "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
           {"a\xFF"
            "b",
            false, "a" + r + "b"},
           {"\xC3", false, r},                          // cut short
           {"\xC0\xAF", false, r + r},                  // overlong
           {"\xE0\x80\x80", false, r + r + r},          // overlong
           {"\xED\xA0\x80", false, r + r + r},          // surrogate
           {"\xF4\x90\x80\x80", false, r + r + r + r},  // past U+10FFFF
           {"\xE2\x82"
            "x",
            false, r + "x"},  // one replacement for the prefix
           {"\xF0\x9F\x98", false, r},
       }) {
    EXPECT_EQ(is_utf8(c.bytes), c.valid) << c.bytes;
    // On POSIX a path keeps its bytes unchanged, so invalid ones reach display as they are.
    EXPECT_EQ(display(fs::path(c.bytes)), c.shown) << c.bytes;
  }
}

TEST(TryParseStr, Paths) {
  struct Case {
    const char* text;
    bool parses;
  };
  // Only plain segments joined by double colons parse. Generic arguments, trailing tokens, a path
  // that ends in colons and text that does not even lex all give an empty result, not a Stop.
  for (const Case& c : std::vector<Case>{{"zorv_ecs", true},
                                         {"::zorv", true},
                                         {"::zorv::ecs", true},
                                         {"zorv-settings", false},
                                         {"", false},
                                         {"a b", false},
                                         {"a::", false},
                                         {"\"zorv\"", false},
                                         {"\"unterminated", false},
                                         {"a<T>", false}}) {
    std::optional<Path> path = try_parse_str<Path>(c.text);
    ASSERT_EQ(path.has_value(), c.parses) << c.text;
    // Refused texts must not go on to tokens_of, which needs text that lexes; the unterminated
    // string does not.
    if (!path) continue;
    EXPECT_EQ(tokens_of(*path), tokens_of(c.text));
    EXPECT_TRUE(all_at_call_site(zorv_syntax::to_token_stream(*path))) << c.text;
  }
}

TEST(TryParseStr, PathSegments) {
  using zorv_syntax::PathSegment;
  std::optional<PathSegment> ecs = try_parse_str<PathSegment>("ecs");
  ASSERT_TRUE(ecs);
  EXPECT_EQ(ecs->ident.text(), "ecs");
  EXPECT_TRUE(ecs->ident.span().is_call_site());
  // A keyword is accepted as a segment in its raw form, while the plain keyword fn is refused
  // below.
  EXPECT_TRUE(try_parse_str<PathSegment>("r#type")->ident.is_raw());
  // A segment is exactly one identifier, so anything with a separator, a second token or a number
  // fails, even where the text would be a valid path.
  for (const char* text : {"", "a::b", "::a", "fn", "a b", "1"})
    EXPECT_FALSE(try_parse_str<PathSegment>(text)) << text;
}

TEST(ParseStr, StopsWhenTheTextDoesNotParse) {
  EXPECT_EQ(tokens_of(parse_str<Path>("::zorv::ecs")), tokens_of("::zorv::ecs"));
  // The message names the kind of thing that was wanted, which follows from the template argument:
  // "path" here and "path segment" below.
  EXPECT_EQ(stop_message_of([] { parse_str<Path>("zorv-settings"); }),
            "Failed to parse path: zorv-settings");
  EXPECT_EQ(stop_message_of([] { parse_str<zorv_syntax::PathSegment>("a::b"); }),
            "Failed to parse path segment: a::b");
}

}  // namespace
}  // namespace zorv_macro_utils::zorv_manifest
