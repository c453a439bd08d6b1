// The transport of the derives without a derive: the input is decoded into
// tokens and encoded again, exactly as zorv_ecs_macros_derive does around a
// derive. The reply is released with zorv_ecs_macros_free.
#include <cstdlib>
#include <cstring>
#include <exception>
#include <span>
#include <vector>

#include "zorv_ecs_macros/src/bridge.h"

extern "C" int32_t zorv_bench_echo(const uint8_t* input, size_t input_len, uint8_t** output,
                                   size_t* output_len) noexcept {
  using namespace zorv_ecs_macros::bridge;
  *output = nullptr;
  *output_len = 0;
  try {
    auto tokens = decode(std::span<const uint8_t>(input, input_len));
    if (!tokens) return kStop;
    const std::vector<uint8_t> bytes = encode_output(*tokens);
    auto* data = static_cast<uint8_t*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
    if (!data) return kOutOfMemory;
    std::memcpy(data, bytes.data(), bytes.size());
    *output = data;
    *output_len = bytes.size();
    return kTokens;
  } catch (const std::exception&) {
    return kStop;
  }
}
