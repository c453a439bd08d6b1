// The C ABI that the Rust face calls, and the byte encoding of token streams
// that crosses it (the same as zorv_ecs_macros/src/codec.rs):
//
//   stream := count tree*
//   tree   := GROUP delimiter span span span stream   (whole, open, close)
//           | IDENT span text | RAW_IDENT span text     (text without r#)
//           | PUNCT_ALONE span char | PUNCT_JOINT span char
//           | LITERAL span text                         (as written in source)
//           | TEXT text                                 (source of call-site tokens)
//
// Numbers are LEB128, a text is its length and UTF-8 bytes, a delimiter or
// char one byte. Span id 0 is the call site, n the n-th span of the input.
// A TEXT entry stands for the tokens its source lexes to, all at the call
// site; only output is written with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros::bridge {

enum Status : int32_t { kTokens = 0, kStop = 1, kOutOfMemory = 2 };

// Every token on its own, as the input crosses.
std::vector<uint8_t> encode(const zorv_syntax::TokenStream& tokens);
// Runs of call-site tokens as TEXT, which the compiler builds far more
// cheaply than token by token; the rest on its own, to keep its span.
std::vector<uint8_t> encode_output(const zorv_syntax::TokenStream& tokens);

// The tokens of a buffer. A group nested deeper than kMaxNesting is an
// error at that group; a buffer that is no encoding stops the derive.
zorv_syntax::Result<zorv_syntax::TokenStream> decode(std::span<const uint8_t> bytes);

}  // namespace zorv_ecs_macros::bridge

extern "C" {

// Runs the derive of `slot` (1 to 15, in the order of the declaration table)
// on the encoded input. Returns kTokens with the encoded output, or kStop
// with the stop message as UTF-8; either way `*output` is to be released with
// zorv_ecs_macros_free. kOutOfMemory leaves `*output` null. Never throws.
int32_t zorv_ecs_macros_derive(uint32_t slot, const uint8_t* input, size_t input_len,
                               uint8_t** output, size_t* output_len) noexcept;

void zorv_ecs_macros_free(uint8_t* output) noexcept;

// The name of the derive in `slot` as `*len` bytes of UTF-8 that live as long
// as the library; null for a slot with no derive.
const uint8_t* zorv_ecs_macros_derive_name(uint32_t slot, size_t* len) noexcept;
}
