#include "zorv_syntax/src/token_buffer.h"

#include <algorithm>

namespace zorv_syntax {

namespace {

TokenEntry entry_for(const TokenTree& tree) {
  using Kind = TokenEntry::Kind;
  TokenEntry entry{&tree, 1, Kind::Ident, Delimiter::None, '\0', false, false};
  if (tree.is_ident()) {
    entry.keyword = tree.ident().is_keyword();
  } else if (tree.is_punct()) {
    entry.kind = Kind::Punct;
    entry.ch = tree.punct().as_char();
    entry.joint = tree.punct().spacing() == Spacing::Joint;
  } else if (tree.is_literal()) {
    entry.kind = Kind::Literal;
  } else if (tree.is_group()) {
    entry.kind = Kind::Group;
    entry.delimiter = tree.group().delimiter();
  }
  return entry;
}

}  // namespace

// An explicit stack of open groups: however deep a stream nests, the
// flattening cannot exhaust the call stack.
std::vector<TokenEntry> flatten(const TokenStream& tokens) {
  struct Frame {
    const TokenStream* stream;
    size_t next;
    size_t group;  // the index of the group's entry; unused for the whole stream
  };
  std::vector<TokenEntry> out;
  out.reserve(tokens.size() * 2 + 1);
  std::vector<Frame> open;
  open.reserve(8);
  open.push_back({&tokens, 0, 0});
  while (!open.empty()) {
    Frame& top = open.back();
    if (top.next == top.stream->size()) {
      out.push_back({nullptr, 1, TokenEntry::Kind::End, Delimiter::None, '\0', false, false});
      if (open.size() > 1) out[top.group].width = static_cast<uint32_t>(out.size() - top.group);
      open.pop_back();
      continue;
    }
    const TokenTree& tree = (*top.stream)[top.next++];
    out.push_back(entry_for(tree));
    if (tree.is_group()) {
      const TokenStream& contents = tree.group().stream();
      // Room for the contents at least, in one step: an item's tokens are
      // nearly all in its body, which the first reserve cannot see.
      size_t needed =
          out.size() + contents.size() + (top.stream->size() - top.next) + open.size() + 1;
      if (needed > out.capacity()) out.reserve(std::max(needed, out.capacity() * 2));
      open.push_back({&contents, 0, out.size() - 1});
    }
  }
  return out;
}

}  // namespace zorv_syntax
