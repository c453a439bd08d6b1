// The properties that every fuzz target checks on every input. A broken
// property prints what broke and aborts, which libFuzzer reports as a
// finding and saves the input for.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "zorv_syntax/src/token.h"

namespace zorv_fuzz {

// What one derive call gave: tokens, or the message it stopped with.
using Outcome = std::variant<zorv_syntax::TokenStream, std::string>;

[[noreturn]] void fail(std::string_view what, std::string_view detail = {});

// Runs `derive` on `input`; a Stop becomes its message, any other exception
// is a finding.
Outcome run_derive(zorv_syntax::TokenStream (*derive)(const zorv_syntax::TokenStream&),
                   const zorv_syntax::TokenStream& input);

// Same tokens with the same spans (the output of the same input twice).
bool identical(const zorv_syntax::TokenStream& a, const zorv_syntax::TokenStream& b);
void check_identical(const Outcome& first, const Outcome& second);

// The printed stream lexes back to the same tokens. Streams nested deeper
// than the lexer accepts are only printed.
void check_round_trip(const zorv_syntax::TokenStream& tokens);

// The encoding of the bridge decodes to the same tokens.
void check_encoding(const zorv_syntax::TokenStream& tokens);

}  // namespace zorv_fuzz
