// The Rust face declares each derive with a slot literal, and the C++ table
// gives each slot its derive; nothing but this test holds the two together.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "zorv_ecs_macros/src/bridge.h"
#include "zorv_ecs_macros/src/entry_table.h"

namespace {

struct Declaration {
  std::string name;
  unsigned slot;
};

// Every `#[proc_macro_derive(Name ...)]` of lib.rs with the slot that the
// function under it passes to the bridge, in the order written.
std::vector<Declaration> rust_declarations() {
  std::ifstream file(ZORV_SOURCE_DIR "/zorv_ecs_macros/src/lib.rs");
  std::stringstream text;
  text << file.rdbuf();
  const std::string source = text.str();
  static const std::regex declaration(
      R"(#\[proc_macro_derive\(\s*(\w+)[^\]]*\]\s*pub fn \w+\(input: TokenStream\) -> TokenStream \{\s*bridge::derive\((\d+), input\))");
  std::vector<Declaration> out;
  for (auto it = std::sregex_iterator(source.begin(), source.end(), declaration);
       it != std::sregex_iterator(); ++it) {
    out.push_back({(*it)[1].str(), static_cast<unsigned>(std::stoul((*it)[2].str()))});
  }
  return out;
}

TEST(DeriveTable, RustSlotsNameTheDerivesOfTheCppTable) {
  const auto entries = zorv_ecs_macros::derive_entries();
  const std::vector<Declaration> declarations = rust_declarations();
  ASSERT_EQ(declarations.size(), entries.size());
  for (size_t i = 0; i < declarations.size(); ++i) {
    EXPECT_EQ(declarations[i].slot, i + 1) << declarations[i].name;
    EXPECT_EQ(declarations[i].name, entries[i].name) << "slot " << i + 1;
  }
}

TEST(DeriveTable, TheBridgeNamesEverySlotAndNoOther) {
  const auto entries = zorv_ecs_macros::derive_entries();
  for (uint32_t slot = 0; slot <= entries.size() + 1; ++slot) {
    size_t len = 99;
    const uint8_t* name = zorv_ecs_macros_derive_name(slot, &len);
    if (slot == 0 || slot > entries.size()) {
      EXPECT_EQ(name, nullptr) << slot;
      EXPECT_EQ(len, 0u) << slot;
      continue;
    }
    ASSERT_NE(name, nullptr) << slot;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name), len), entries[slot - 1].name);
  }
}

}  // namespace
