// Any bytes as a buffer of the bridge: decoding gives tokens, an error or a
// stop, never a crash; decoded tokens encode back to a buffer that decodes
// to them again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/support/check.h"
#include "zorv_ecs_macros/src/bridge.h"
#include "zorv_syntax/src/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto tokens = zorv_ecs_macros::bridge::decode(std::span<const uint8_t>(data, size));
    if (tokens) zorv_fuzz::check_encoding(*tokens);
  } catch (const zorv_syntax::Stop&) {
  }
  return 0;
}
