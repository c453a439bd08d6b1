/*
 * Runs the reader-writer lock and the manifest cache under real threads. The lock is first tested
 * alone, for the step from writing to reading and for exclusion. Then many readers resolve two
 * paths per call while one thread keeps replacing the manifests, and each pair must belong to a
 * single version. Some faults would show only in some runs or as a hang, so one pass proves
 * little.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "zorv_macro_utils/src/internal/zorv_manifest_file.h"
#include "zorv_macro_utils/src/internal/zorv_manifest_lock.h"
#include "zorv_macro_utils/src/zorv_manifest.h"

namespace zorv_macro_utils::zorv_manifest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(ReaderWriterLock, DowngradedWriterKeepsWritersOutAndLetsReadersIn) {
  ReaderWriterLock lock;
  std::unique_lock write(lock);
  std::atomic<bool> writer_in = false, reader_in = false;
  std::thread writer([&] {
    std::unique_lock other(lock);
    writer_in = true;
  });
  // Gives the writer time to reach the lock. If it is late, the check below still passes, so a
  // slow machine causes no false failure.
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(writer_in);
  {
    std::shared_lock read = downgrade(std::move(write));
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(writer_in) << "a writer got in between the write and the read lock";
  }
  // Must follow the inner scope: while the read lock is held the writer cannot finish, and join
  // would wait forever.
  writer.join();
  EXPECT_TRUE(writer_in);

  // With no writer waiting, readers join a downgraded writer.
  std::unique_lock again(lock);
  std::shared_lock read = downgrade(std::move(again));
  std::thread reader([&] {
    std::shared_lock other(lock);
    reader_in = true;
  });
  // The downgraded lock is still held here, so a lock that kept readers out would show as a hang.
  reader.join();
  EXPECT_TRUE(reader_in);
}

TEST(ReaderWriterLock, WritersExcludeEveryone) {
  ReaderWriterLock lock;
  int value = 0;  // plain: a writer that was not alone would race on it
  std::atomic<int> changed_under_reader = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        // One turn in four writes, which makes 500 of 2000 per thread; t shifts the turns between
        // threads.
        if ((i + t) % 4 == 0) {
          std::unique_lock write(lock);
          ++value;
        } else {
          std::shared_lock read(lock);
          int seen = value;
          // Invites a switch to another thread between the two reads of value.
          std::this_thread::yield();
          if (value != seen) ++changed_under_reader;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(value, 8 * 500);
  EXPECT_EQ(changed_under_reader, 0);
}

// Each version names the crates so that the two paths of one call must
// agree: a call that mixed two versions would give another pair.
const std::vector<std::pair<std::string, std::string>> kVersions = {
    {"[dependencies]\nzorv = \"1\"\n", "::zorv::ecs ::zorv::settings"},
    {"[dependencies]\nzorv_ecs = \"1\"\nzorv-settings = \"1\"\n", "zorv_ecs zorv_settings"},
    {"[dev-dependencies]\nzorv_ecs = \"1\"\nzorv = \"1\"\n", "zorv_ecs ::zorv::settings"},
};

// Expects only identifiers and punctuation, which is what a plain path consists of.
std::string compact(const zorv_syntax::Path& path) {
  std::string out;
  for (const auto& tree : zorv_syntax::to_token_stream(path)) {
    out += tree.is_ident() ? tree.ident().text() : std::string(1, tree.punct().as_char());
  }
  return out;
}

// Replaces the manifest at once (a reader sees the old file or the new one)
// with a modification time of its own.
void publish(const fs::path& manifest, const std::string& text, fs::file_time_type time) {
  // Staged beside the manifest, because a rename replaces a file in one step only within a file
  // system.
  fs::path staged = manifest;
  staged += ".staged";
  std::ofstream(staged, std::ios::trunc) << text;
  // Set before the rename, so the new text never appears under another time.
  fs::last_write_time(staged, time);
  fs::rename(staged, manifest);
}

TEST(ManifestCacheThreads, ManyDerivesWhileManifestsChange) {
  constexpr int kPackages = 4, kReaders = 32, kCallsPerReader = 100;
  std::string pattern = (fs::temp_directory_path() / "zorv_manifest_threads_XXXXXX").string();
  fs::path root = mkdtemp(pattern.data());
  std::vector<fs::path> manifests;
  fs::file_time_type start = fs::file_time_type::clock::now();
  for (int p = 0; p < kPackages; ++p) {
    fs::create_directory(root / std::to_string(p));
    manifests.push_back(root / std::to_string(p) / "Cargo.toml");
    publish(manifests.back(), kVersions[0].first, start);
  }
  // Set before threads start, since changing the environment while others read it is a race.
  setenv("CARGO_MANIFEST_DIR", manifests[0].parent_path().c_str(), 1);

  std::set<std::string> expected;
  for (const auto& version : kVersions) expected.insert(version.second);
  std::atomic<int> readers_left = kReaders;
  std::atomic<int> inconsistent = 0, calls = 0;
  std::vector<std::thread> threads;
  threads.emplace_back([&] {
    for (int change = 1; readers_left > 0; ++change) {
      const auto& version = kVersions[change % kVersions.size()];
      // Each change gets a later time, so the cache cannot take a new version for the old one.
      publish(manifests[change % kPackages], version.first, start + change * 1ms);
      std::this_thread::sleep_for(1ms);
    }
  });
  for (int r = 0; r < kReaders; ++r) {
    threads.emplace_back([&, r] {
      for (int i = 0; i < kCallsPerReader; ++i) {
        // Both lookups share one callback and so one manifest; two calls could see different
        // versions.
        auto paths = [](const ZorvManifest& manifest) {
          return compact(manifest.get_path("zorv_ecs")) + " " +
                 compact(manifest.get_path("zorv-settings"));
        };
        // Some calls go through the variable, as a derive does.
        std::string got = (r % 4 == 0) ? ZorvManifest::shared(paths)
                                       : shared_at(manifests[(r + i) % kPackages], paths);
        if (!expected.count(got)) ++inconsistent;
        ++calls;
      }
      // The publishing thread runs until this count reaches zero.
      --readers_left;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(inconsistent, 0);
  EXPECT_EQ(calls, kReaders * kCallsPerReader);
  fs::remove_all(root);
}

}  // namespace
}  // namespace zorv_macro_utils::zorv_manifest
