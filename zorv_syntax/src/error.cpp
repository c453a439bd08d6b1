#include "zorv_syntax/src/error.h"

namespace zorv_syntax {

namespace {

// The first or last token of `tree`, looking into invisible groups, so
// that an error over a macro's fragment points at the fragment's tokens.
const TokenTree& edge(const TokenTree* tree, bool first) {
  while (tree->is_group() && tree->group().delimiter() == Delimiter::None &&
         !tree->group().stream().empty()) {
    const TokenStream& inner = tree->group().stream();
    tree = first ? &inner[0] : &inner[inner.size() - 1];
  }
  return *tree;
}

}  // namespace

Error Error::spanned(const TokenStream& tokens, std::string message) {
  if (tokens.empty()) return Error(Span::call_site(), std::move(message));
  return Error(edge(&tokens[0], true).span(), edge(&tokens[tokens.size() - 1], false).span(),
               std::move(message));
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
