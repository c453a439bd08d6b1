/*
 * Rewrites a token stream in one pass, replacing each marked run by a group of delimiter none and
 * dropping the markers. A stack holds the runs still open, so runs can nest. Ordinary groups
 * recurse with a stack of their own, so a run that crosses a group's edge ends in fail().
 */
#include "fuzz/generator/invisible.h"

#include <utility>
#include <vector>

#include "fuzz/support/check.h"

namespace zorv_fuzz {

using zorv_syntax::Delimiter;
using zorv_syntax::Group;
using zorv_syntax::Span;
using zorv_syntax::TokenStream;
using zorv_syntax::TokenTree;

TokenStream invisible_groups(const TokenStream& tokens) {
  struct Open {
    TokenStream stream;
    Span start;
  };
  std::vector<Open> open;
  TokenStream out;
  // Looked up at each push, because the target changes whenever a run opens or closes.
  auto current = [&]() -> TokenStream& { return open.empty() ? out : open.back().stream; };
  for (const TokenTree& tree : tokens) {
    if (tree.is_ident(kFragmentStart)) {
      open.push_back({TokenStream(), tree.span()});
    } else if (tree.is_ident(kFragmentEnd)) {
      if (open.empty()) fail("the generator ended a fragment it did not start", tokens.to_string());
      Open done = std::move(open.back());
      open.pop_back();
      // The run is already off the stack, so its group lands in the run around it or in the
      // output.
      current().push(
          Group(Delimiter::None, std::move(done.stream), done.start, done.start, tree.span()));
    } else if (tree.is_group()) {
      const Group& group = tree.group();
      current().push(Group(group.delimiter(), invisible_groups(group.stream()), group.span(),
                           group.span_open(), group.span_close()));
    } else {
      current().push(tree);
    }
  }
  if (!open.empty()) fail("the generator left a fragment open", tokens.to_string());
  return out;
}

}  // namespace zorv_fuzz
