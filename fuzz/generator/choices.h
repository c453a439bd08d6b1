// The fuzzer's bytes read as a sequence of choices; once they run out every
// choice is the first option, so short inputs give small, mostly valid items.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace zorv_fuzz {

class Choices {
 public:
  explicit Choices(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  // A number below `n` (n > 0).
  size_t below(size_t n) {
    if (pos_ >= bytes_.size()) return 0;
    return bytes_[pos_++] % n;
  }
  bool chance(size_t one_in) { return below(one_in) == 0; }
  // A count up to `most`, small ones the likeliest.
  size_t count(size_t most) { return below(most + 1) * below(most + 1) / (most ? most : 1); }

  template <size_t N>
  std::string_view pick(const std::string_view (&options)[N]) {
    return options[below(N)];
  }
  std::string_view pick(std::span<const std::string_view> options) {
    return options.empty() ? std::string_view() : options[below(options.size())];
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

}  // namespace zorv_fuzz
