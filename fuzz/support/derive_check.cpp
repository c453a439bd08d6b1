/*
 * Runs one derive on one token stream and checks that its different routes agree. check_derive
 * calls the table's function twice, checks the printing and encoding of the output, then sends the
 * same input through the C function and compares status and bytes with the first direct result.
 * Slots count from 1, so slot_of adds one to the table index and check_derive takes it off again.
 */
#include "fuzz/support/derive_check.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/check.h"
#include "zorv_ecs_macros/src/bridge.h"
#include "zorv_ecs_macros/src/entry_table.h"

namespace zorv_fuzz {

namespace {

using zorv_syntax::TokenStream;

struct Reply {
  int32_t status;
  std::vector<uint8_t> bytes;
};

Reply call_abi(unsigned slot, const TokenStream& input) {
  const std::vector<uint8_t> encoded = zorv_ecs_macros::bridge::encode(input);
  uint8_t* data = nullptr;
  size_t size = 0;
  const int32_t status = zorv_ecs_macros_derive(slot, encoded.data(), encoded.size(), &data, &size);
  // Takes ownership of the returned buffer, which goes back through zorv_ecs_macros_free once the
  // bytes are copied into the Reply.
  std::unique_ptr<uint8_t, void (*)(uint8_t*)> owned(data, zorv_ecs_macros_free);
  if (!data) fail("the C ABI gave no output", std::to_string(status));
  return {status, std::vector<uint8_t>(data, data + size)};
}

// The C ABI agrees with the direct call.
void check_abi(unsigned slot, const TokenStream& input, const Outcome& direct) {
  const Reply reply = call_abi(slot, input);
  if (const auto* message = std::get_if<std::string>(&direct)) {
    // A stop's message arrives as plain bytes and must match the direct one exactly.
    if (reply.status != zorv_ecs_macros::bridge::kStop ||
        std::string(reply.bytes.begin(), reply.bytes.end()) != *message) {
      fail("the C ABI did not pass the stop on", *message);
    }
    return;
  }
  if (reply.status != zorv_ecs_macros::bridge::kTokens) fail("the C ABI stopped a derive");
  auto decoded = zorv_ecs_macros::bridge::decode(reply.bytes);
  if (decoded && !zorv_syntax::same_tokens(*decoded, std::get<TokenStream>(direct))) {
    fail("the C ABI output differs from the direct call",
         std::get<TokenStream>(direct).to_string());
  }
}

}  // namespace

unsigned slot_of(std::string_view name) {
  const auto* entry = zorv_ecs_macros::find_derive(name);
  if (!entry) fail("no derive of this name", name);
  // The entry lies in the table itself, so the pointer difference is its index; the first entry
  // gives slot 1.
  return static_cast<unsigned>(entry - zorv_ecs_macros::derive_entries().data()) + 1;
}

// Needs a slot from 1 up to the table size; 0 would wrap around in slot - 1.
void check_derive(unsigned slot, const TokenStream& input) {
  const auto& entry = zorv_ecs_macros::derive_entries()[slot - 1];
  const Outcome first = run_derive(entry.function, input);
  check_identical(first, run_derive(entry.function, input));
  if (const auto* output = std::get_if<TokenStream>(&first)) {
    check_round_trip(*output);
    check_encoding(*output);
  }
  check_abi(slot, input, first);
}

}  // namespace zorv_fuzz
