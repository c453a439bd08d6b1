// The items the microbenchmarks feed to the derives: a typical one for each
// derive, and large ones (a struct of 100 fields, an enum of 1,000 variants)
// in the shapes the derive accepts.
#pragma once

#include <string>
#include <vector>

#include "zorv_syntax/src/token.h"

namespace zorv_bench {

inline constexpr int kLargeFields = 100;
inline constexpr int kLargeVariants = 1000;

struct BenchInput {
  std::string derive;
  std::string shape;
  std::string source;
};

std::vector<BenchInput> derive_inputs();

// Every token tree, groups and the trees inside them.
size_t count_tokens(const zorv_syntax::TokenStream& tokens);

}  // namespace zorv_bench
