#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/unit/robustness/package.h"
#include "zorv_ecs_macros/src/entry_table.h"
#include "zorv_syntax/src/lexer.h"

namespace zorv_robustness {
namespace {

using derive_test::Package;
using namespace std::chrono_literals;

// What a derive call can meet in the package that CARGO_MANIFEST_DIR names;
// `seen` is what its output holds (engine or settings path), or the start
// of its stop message.
struct Version {
  std::string text;
  std::vector<std::string> seen;
};

const std::vector<Version> kVersions = {
    {"[dependencies]\nzorv_ecs = \"1\"\n", {"zorv_ecs ::", "zorv_settings ::"}},
    {"[dependencies]\nzorv = \"1\"\n", {":: zorv ::"}},
    {"[dependencies\n", {"Failed to parse cargo manifest: "}},
    {"[dependencies]\nzorv = \"\xff\"\n", {"Unable to read cargo manifest: "}},
};

// The kind of version a call met: its index in kVersions, or -1.
int version_seen(const zorv_syntax::TokenStream& input, const zorv_ecs_macros::DeriveEntry& entry) {
  std::string got;
  try {
    got = entry.function(input).to_string();
  } catch (const zorv_syntax::Stop& stop) {
    got = stop.what();
  }
  // The umbrella path contains the direct one's text, so it is tested first.
  for (int v : {1, 0, 2, 3}) {
    for (const std::string& seen : kVersions[v].seen) {
      if (got.find(seen) != std::string::npos) return v;
    }
  }
  return -1;
}

// The manifest directory is a symlink that is turned to another package
// while manifests behind it are rewritten, made invalid and touched; each
// change is published at once (rename) with a modification time of its own.
// Every call must meet a version that was live at some point during it.
TEST(ManifestStress, SixtyFourThreadsDeriveWhileManifestsChange) {
  constexpr int kPackages = 3, kThreads = 64, kCallsPerThread = 40, kMinChanges = 10;
  // Derives can outrun the changer on a loaded machine: calls go on until
  // the manifests have changed enough, within a bound.
  constexpr int kMaxCallsPerThread = 50 * kCallsPerThread;
  Package root;
  std::vector<fs::path> packages;
  for (int p = 0; p < kPackages; ++p) {
    packages.push_back(root.dir() / ("p" + std::to_string(p)));
    fs::create_directory(packages.back());
  }
  const fs::path current = root.dir() / "current";
  const auto start = fs::file_time_type::clock::now() - 1h;
  int changes = 0;
  std::vector<int> package_version(kPackages, 0);
  int current_package = 0;
  auto write = [&](int p, int v) {
    const fs::path staged = packages[p] / "Cargo.toml.staged";
    std::ofstream(staged, std::ios::binary | std::ios::trunc) << kVersions[v].text;
    fs::last_write_time(staged, start + ++changes * 1ms);
    fs::rename(staged, packages[p] / "Cargo.toml");
    package_version[p] = v;
  };
  for (int p = 0; p < kPackages; ++p) write(p, p % 2);
  fs::create_directory_symlink(packages[0], current);
  setenv("CARGO_MANIFEST_DIR", current.c_str(), 1);
  constexpr int kMaxChanges = 100000;
  // The version behind `current` after change n, set before the change is
  // made: a call may meet change `published + 1` while it is being made.
  std::vector<std::atomic<int>> live(kMaxChanges + 1);
  live[0] = package_version[0];
  std::atomic<int> published = 0;
  std::atomic<int> threads_left = kThreads;

  const auto input = zorv_syntax::lex("struct A;").value();
  // The derives whose output on this item names the engine path.
  std::vector<zorv_ecs_macros::DeriveEntry> entries;
  for (const auto& entry : zorv_ecs_macros::derive_entries()) {
    if (version_seen(input, entry) == 0) entries.push_back(entry);
  }
  ASSERT_GE(entries.size(), 10u);
  std::thread changer([&] {
    for (int n = 1; n < kMaxChanges && threads_left > 0; ++n) {
      const int p = n % kPackages;
      const int v = static_cast<int>((n / kPackages) % kVersions.size());
      const bool swap = n % 5 == 0;
      live[n] = swap ? package_version[p] : (p == current_package ? v : live[n - 1].load());
      if (swap) {
        const fs::path link = root.dir() / "current.staged";
        fs::create_directory_symlink(packages[p], link);
        fs::rename(link, current);
        current_package = p;
      } else {
        write(p, v);
      }
      published.store(n, std::memory_order_release);
      std::this_thread::sleep_for(200us);
    }
  });

  std::atomic<int> wrong = 0, calls = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kCallsPerThread || (published <= kMinChanges && i < kMaxCallsPerThread);
           ++i) {
        const auto& entry = entries[(t + i) % entries.size()];
        const int before = published.load(std::memory_order_acquire);
        const int seen = version_seen(input, entry);
        const int after = published.load(std::memory_order_acquire);
        bool live_then = false;
        for (int n = before; n <= after + 1 && !live_then; ++n) live_then = live[n] == seen;
        if (!live_then) ++wrong;
        ++calls;
      }
      --threads_left;
    });
  }
  for (auto& thread : threads) thread.join();
  changer.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_GE(calls, kThreads * kCallsPerThread);
  EXPECT_GT(published, kMinChanges) << "the manifests hardly changed while the derives ran";
}

}  // namespace
}  // namespace zorv_robustness
