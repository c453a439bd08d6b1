#include "zorv_ecs_macros/src/bridge.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "zorv_ecs_macros/src/entry_table.h"
#include "zorv_syntax/src/lexer.h"
#include "zorv_syntax/src/parse.h"

namespace zorv_ecs_macros::bridge {

using zorv_syntax::Delimiter;
using zorv_syntax::Error;
using zorv_syntax::Group;
using zorv_syntax::Ident;
using zorv_syntax::Literal;
using zorv_syntax::Punct;
using zorv_syntax::Result;
using zorv_syntax::Spacing;
using zorv_syntax::Span;
using zorv_syntax::TokenStream;
using zorv_syntax::TokenTree;

namespace {

enum Tag : uint8_t { kGroup, kIdent, kRawIdent, kPunctAlone, kPunctJoint, kLiteral, kText };

constexpr std::string_view kPunctChars = "=<>!~+-*/%^&|@.,;:#$?'";

// Whether tokens that all have the call-site span can cross as source text:
// the compiler lexes that text back into the very same tokens, spacing
// included, in every edition. A joint punct goes into text only before a
// punct it joins in source, `'` only as the head of a lifetime; an invisible group or a `$`
// name has no source form. Each group's contents are judged once.
class Plain {
 public:
  // Appends to `plain` whether each token of the stream can be written as
  // text; returns how many entries the stream takes: each token that
  // cannot, and each run of tokens that can.
  size_t tokens(const TokenStream& tokens, std::vector<uint8_t>& plain) {
    const size_t base = plain.size(), n = tokens.size();
    plain.resize(base + n);
    size_t entries = 0;
    bool next_plain = false;
    for (size_t i = n; i-- > 0;) {
      const bool here = token(tokens, i, next_plain);
      plain[base + i] = here;
      entries += !here || !next_plain;
      next_plain = here;
    }
    return entries;
  }

 private:
  // Whether `tokens[i]` can be written as text, `next_plain` telling
  // whether the token after it can (false at the end of the stream).
  bool token(const TokenStream& tokens, size_t i, bool next_plain) {
    const TokenTree& tree = tokens[i];
    const TokenTree* next = next_plain ? &tokens[i + 1] : nullptr;
    if (tree.is_ident()) {
      return tree.ident().span().is_call_site() && tree.ident().text()[0] != '$';
    }
    if (tree.is_literal()) {
      return tree.literal().span().is_call_site() && tree.literal().repr()[0] != '-';
    }
    if (tree.is_punct()) {
      const Punct& punct = tree.punct();
      if (!punct.span().is_call_site()) return false;
      if (punct.as_char() == '\'') {
        return punct.spacing() == Spacing::Joint && next && next->is_ident() &&
               !next->ident().is_raw();
      }
      if (punct.spacing() == Spacing::Alone) return true;
      if (!next || !next->is_punct() || next->is_punct('\'')) return false;
      // Never `//` or `/*`, which open comments, nor `##`, reserved in later
      // editions.
      if (punct.as_char() == '#') return false;
      return punct.as_char() != '/' || !(next->is_punct('/') || next->is_punct('*'));
    }
    const Group& group = tree.group();
    return group.delimiter() != Delimiter::None && group.span().is_call_site() &&
           group.span_open().is_call_site() && group.span_close().is_call_site() &&
           all(group.stream());
  }

  bool all(const TokenStream& tokens) {
    const auto [known, fresh] = groups_.try_emplace(&tokens, false);
    if (!fresh) return known->second;
    bool next_plain = false;
    for (size_t i = tokens.size(); i-- > 0;) {
      next_plain = token(tokens, i, next_plain);
      if (!next_plain) return false;
    }
    // Looked up again: the recursion may have grown the table.
    groups_[&tokens] = true;
    return true;
  }

  std::unordered_map<const TokenStream*, bool> groups_;
};

class Encoder {
 public:
  explicit Encoder(bool text_runs) : text_runs_(text_runs) {}

  std::vector<uint8_t> bytes;

  void stream(const TokenStream& tokens) {
    if (!text_runs_) {
      number(tokens.size());
      for (const TokenTree& tree : tokens) this->tree(tree);
      return;
    }
    // The flags of the enclosing streams lie below `base`, those of the
    // groups encoded on their own above it while they are.
    const size_t base = plain_flags_.size(), n = tokens.size();
    number(plain_.tokens(tokens, plain_flags_));
    for (size_t i = 0; i < n;) {
      if (!plain_flags_[base + i]) {
        tree(tokens[i++]);
        continue;
      }
      // The run goes straight into the buffer after a one-byte length; a
      // run of 128 bytes or more moves once to make room for a longer one.
      bytes.push_back(kText);
      const size_t start = bytes.size() + 1;
      bytes.push_back(0);
      for (; i < n && plain_flags_[base + i]; ++i) write(tokens[i]);
      bytes.pop_back();
      length_before(start);
    }
    plain_flags_.resize(base);
  }

 private:
  void tree(const TokenTree& tree) {
    if (tree.is_group()) {
      const Group& group = tree.group();
      bytes.push_back(kGroup);
      bytes.push_back(static_cast<uint8_t>(group.delimiter()));
      number(group.span().id);
      number(group.span_open().id);
      number(group.span_close().id);
      stream(group.stream());
    } else if (tree.is_ident()) {
      const Ident& ident = tree.ident();
      text_token(ident.is_raw() ? kRawIdent : kIdent, ident.span(), ident.text());
    } else if (tree.is_punct()) {
      const Punct& punct = tree.punct();
      bytes.push_back(punct.spacing() == Spacing::Joint ? kPunctJoint : kPunctAlone);
      number(punct.span().id);
      bytes.push_back(static_cast<uint8_t>(punct.as_char()));
    } else {
      const Literal& literal = tree.literal();
      text_token(kLiteral, literal.span(), literal.repr());
    }
  }

  // Source text of a plain token, and the space that separates it from the
  // next unless it is a joint punct (the run drops the last one).
  void write(const TokenTree& tree) {
    if (tree.is_group()) {
      const Group& group = tree.group();
      static constexpr char kOpen[] = "({[", kClose[] = ")}]";
      const auto delimiter = static_cast<size_t>(group.delimiter());
      bytes.push_back(kOpen[delimiter]);
      for (const TokenTree& inner : group.stream()) write(inner);
      if (!group.stream().empty()) bytes.pop_back();
      bytes.push_back(kClose[delimiter]);
      bytes.push_back(' ');
    } else if (tree.is_punct()) {
      bytes.push_back(tree.punct().as_char());
      if (tree.punct().spacing() == Spacing::Alone) bytes.push_back(' ');
    } else {
      if (tree.is_literal()) {
        append(tree.literal().repr());
      } else {
        if (tree.ident().is_raw()) append("r#");
        append(tree.ident().text());
      }
      bytes.push_back(' ');
    }
  }

  // Writes the length of the text from `start` to the end into the byte
  // before it, moving the text where the length needs more bytes.
  void length_before(size_t start) {
    const size_t size = bytes.size() - start;
    if (size < 0x80) {
      bytes[start - 1] = static_cast<uint8_t>(size);
      return;
    }
    uint8_t length[10];
    size_t count = 0;
    for (size_t n = size; n > 0; n >>= 7) length[count++] = static_cast<uint8_t>(n | 0x80);
    length[count - 1] &= 0x7f;
    bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(start), count - 1, 0);
    std::memcpy(bytes.data() + start - 1, length, count);
  }

  void append(std::string_view text) {
    const size_t at = bytes.size();
    bytes.resize(at + text.size());
    std::memcpy(bytes.data() + at, text.data(), text.size());
  }

  void text_token(Tag tag, Span span, std::string_view text) {
    bytes.push_back(tag);
    number(span.id);
    number(text.size());
    append(text);
  }

  // Writes seven bits a byte, lowest first, with the high bit set while more follow: 300 gives
  // 0xAC (44 plus the flag), then 2.
  void number(uint64_t n) {
    while (n >= 0x80) {
      bytes.push_back(static_cast<uint8_t>(n | 0x80));
      n >>= 7;
    }
    bytes.push_back(static_cast<uint8_t>(n));
  }

  bool text_runs_;
  Plain plain_;
  std::vector<uint8_t> plain_flags_;
};

class Decoder {
 public:
  explicit Decoder(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  Result<TokenStream> all() {
    ZORV_ASSIGN_OR_RETURN(TokenStream tokens, stream(0));
    if (pos_ != bytes_.size()) malformed("trailing bytes after the token stream");
    return tokens;
  }

 private:
  // Each tree is built in place in its stream: the names move once, from
  // the buffer into the tree.
  Result<TokenStream> stream(size_t depth) {
    const uint64_t count = number();
    // Every entry takes at least two bytes; a larger count is a lie.
    if (count > bytes_.size() - pos_) malformed("token count exceeds the buffer");
    TokenStream tokens;
    std::vector<TokenTree>& trees = tokens.trees();
    trees.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
      switch (const uint8_t tag = byte()) {
        case kText:
          tokens.extend(source());
          break;
        case kGroup: {
          const uint8_t delimiter = byte();
          if (delimiter > static_cast<uint8_t>(Delimiter::None)) malformed("unknown delimiter");
          const Span whole = span(), open = span(), close = span();
          if (depth >= zorv_syntax::kMaxNesting) return Error(whole, zorv_syntax::kNestingMessage);
          ZORV_ASSIGN_OR_RETURN(TokenStream inner, stream(depth + 1));
          trees.emplace_back(
              Group(static_cast<Delimiter>(delimiter), std::move(inner), whole, open, close));
          break;
        }
        case kIdent:
        case kRawIdent: {
          // The compiler's identifiers are taken as they come: it knows the
          // Unicode version of its own grammar, and `$crate` is one of them.
          const Span at = span();
          const std::string_view name = text();
          if (name.empty()) malformed("empty identifier");
          trees.emplace_back(Ident::unchecked(std::string(name), tag == kRawIdent, at));
          break;
        }
        case kPunctAlone:
        case kPunctJoint: {
          const Span at = span();
          const char ch = static_cast<char>(byte());
          if (kPunctChars.find(ch) == std::string_view::npos) malformed("invalid punctuation");
          trees.emplace_back(Punct(ch, tag == kPunctJoint ? Spacing::Joint : Spacing::Alone, at));
          break;
        }
        case kLiteral: {
          const Span at = span();
          trees.emplace_back(Literal(std::string(text()), at));
          break;
        }
        default:
          malformed("unknown token kind");
      }
    }
    return tokens;
  }

  TokenStream source() {
    auto tokens = zorv_syntax::lex(text(), {.call_site_spans = true});
    if (!tokens) malformed("text that is no token run");
    return std::move(*tokens);
  }

  Span span() {
    const uint64_t id = number();
    // Without this the cast would wrap: id 4294967296 would become 0, the call site.
    if (id > UINT32_MAX) malformed("span id out of range");
    return Span{static_cast<uint32_t>(id), 0, 0};
  }

  // Valid until the buffer goes.
  std::string_view text() {
    const uint64_t size = number();
    if (size > bytes_.size() - pos_) malformed("text runs past the end");
    const std::string_view out(reinterpret_cast<const char*>(bytes_.data() + pos_), size);
    pos_ += size;
    return out;
  }

  uint64_t number() {
    uint64_t n = 0;
    // Ten bytes at most, with shifts 0 to 63; a tenth byte that still asks for more falls through
    // to the stop. The bytes 0xAC, 2 give 44 + (2 << 7) = 300.
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t b = byte();
      n |= static_cast<uint64_t>(b & 0x7f) << shift;
      if ((b & 0x80) == 0) return n;
    }
    malformed("number too long");
  }

  uint8_t byte() {
    if (pos_ >= bytes_.size()) malformed("buffer ends early");
    return bytes_[pos_++];
  }

  [[noreturn]] static void malformed(const char* why) {
    zorv_syntax::stop(std::string("malformed token buffer: ") + why);
  }

  std::span<const uint8_t> bytes_;
  // Never passes bytes_.size(), as byte and text check before they advance, so the subtractions
  // above cannot wrap.
  size_t pos_ = 0;
};

std::vector<uint8_t> run(const DeriveEntry& entry, std::span<const uint8_t> input) {
  auto tokens = decode(input);
  if (!tokens) return encode_output(tokens.error().to_compile_error());
  return encode_output(entry.function(*tokens));
}

// Copies the parts, end to end, into a buffer for the Rust side; allocates
// nothing else, so that it is safe in a handler of std::bad_alloc.
Status reply(Status status, std::initializer_list<std::string_view> parts, uint8_t** output,
             size_t* output_len) noexcept {
  size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  // malloc(0) may return null, which would read as a failed allocation.
  auto* data = static_cast<uint8_t*>(std::malloc(size == 0 ? 1 : size));
  if (!data) return kOutOfMemory;
  size_t at = 0;
  for (std::string_view part : parts) {
    std::memcpy(data + at, part.data(), part.size());
    at += part.size();
  }
  *output = data;
  *output_len = size;
  return status;
}

}  // namespace

std::vector<uint8_t> encode(const TokenStream& tokens) {
  Encoder encoder(false);
  encoder.stream(tokens);
  return std::move(encoder.bytes);
}

std::vector<uint8_t> encode_output(const TokenStream& tokens) {
  Encoder encoder(true);
  encoder.stream(tokens);
  return std::move(encoder.bytes);
}

Result<TokenStream> decode(std::span<const uint8_t> bytes) { return Decoder(bytes).all(); }

}  // namespace zorv_ecs_macros::bridge

int32_t zorv_ecs_macros_derive(uint32_t slot, const uint8_t* input, size_t input_len,
                               uint8_t** output, size_t* output_len) noexcept {
  using namespace zorv_ecs_macros::bridge;
  *output = nullptr;
  *output_len = 0;
  const auto entries = zorv_ecs_macros::derive_entries();
  // Slots count from 1; 0 is refused here because slot - 1 would wrap.
  if (slot == 0 || slot > entries.size()) {
    return reply(kStop, {"internal error: no derive in this slot"}, output, output_len);
  }
  const zorv_ecs_macros::DeriveEntry& entry = entries[slot - 1];
  try {
    const std::vector<uint8_t> bytes = run(entry, {input, input_len});
    return reply(kTokens, {{reinterpret_cast<const char*>(bytes.data()), bytes.size()}}, output,
                 output_len);
  } catch (const zorv_syntax::Stop& stop) {
    // Caught first, so a stop's own text goes out without the internal-error prefix.
    return reply(kStop, {stop.what()}, output, output_len);
  } catch (const std::exception& error) {
    // A std::bad_alloc from run lands here too, so the message is passed as parts and not built as
    // a string first.
    return reply(kStop, {"internal error in derive(", entry.name, "): ", error.what()}, output,
                 output_len);
  } catch (...) {
    return reply(kStop, {"internal error in derive(", entry.name, ")"}, output, output_len);
  }
}

// Pairs with the malloc in reply, so the two have to change together; null is accepted, as after
// kOutOfMemory.
void zorv_ecs_macros_free(uint8_t* output) noexcept { std::free(output); }

const uint8_t* zorv_ecs_macros_derive_name(uint32_t slot, size_t* len) noexcept {
  const auto entries = zorv_ecs_macros::derive_entries();
  *len = 0;
  if (slot == 0 || slot > entries.size()) return nullptr;
  const std::string_view name = entries[slot - 1].name;
  *len = name.size();
  return reinterpret_cast<const uint8_t*>(name.data());
}
