/*
 * Builds errors that span a run of tokens, joins their messages, and renders them as macro calls
 * that make the compiler report each one.
 */
#include "zorv_syntax/src/error.h"

namespace zorv_syntax {

Error Error::spanned(const TokenStream& tokens, std::string message) {
  // An empty stream has no first or last token to take a span from, and size() - 1 would wrap
  // around.
  if (tokens.empty()) return Error(Span::call_site(), std::move(message));
  return Error(tokens[0].span(), tokens[tokens.size() - 1].span(), std::move(message));
}

void Error::combine(Error other) {
  for (auto& message : other.messages_) messages_.push_back(std::move(message));
}

TokenStream Error::to_compile_error() const {
  TokenStream out;
  for (const auto& message : messages_) {
    out.push(Punct(':', Spacing::Joint, message.start));
    out.push(Punct(':', Spacing::Alone, message.start));
    // The leading `::` makes the path absolute, so an item named `core` in the user's module
    // cannot take its place.
    out.push(Ident::unchecked("core", false, message.start));
    out.push(Punct(':', Spacing::Joint, message.start));
    out.push(Punct(':', Spacing::Alone, message.start));
    out.push(Ident::unchecked("compile_error", false, message.start));
    out.push(Punct('!', Spacing::Alone, message.start));
    TokenStream inner;
    inner.push(Literal::string(message.text, message.end));
    // With braces the macro call needs no semicolon, so several calls can follow one another as
    // items.
    out.push(Group(Delimiter::Brace, std::move(inner), message.end, message.end, message.end));
  }
  return out;
}

}  // namespace zorv_syntax
