// Rust source text into tokens.
#pragma once

#include <string_view>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/token.h"

namespace zorv_syntax {

struct LexOptions {
  // Give every token the call-site span instead of a span that knows its
  // line and column (templates are lexed this way).
  bool call_site_spans = false;
};

// Comments are dropped, except doc comments, which become `#[doc = "..."]`
// (`#![doc = "..."]` for inner ones) as the compiler makes them. A lifetime
// lexes as `'` (joint) followed by an identifier. Unbalanced delimiters, an
// unterminated literal or comment, a stray character, or nesting deeper than
// kMaxNesting are errors at the offending position.
Result<TokenStream> lex(std::string_view source, LexOptions options = {});

}  // namespace zorv_syntax
