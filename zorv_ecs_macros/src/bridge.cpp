#include "zorv_ecs_macros/src/bridge.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <optional>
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
  // Which tokens of the stream can be written as text.
  std::vector<uint8_t> tokens(const TokenStream& tokens) {
    std::vector<uint8_t> plain(tokens.size());
    for (size_t i = tokens.size(); i-- > 0;) {
      plain[i] = token(tokens, i, i + 1 < tokens.size() && plain[i + 1]);
    }
    return plain;
  }

 private:
  // Whether `tokens[i]` can be written as text, `next_plain` telling
  // whether the token after it can (false at the end of the stream).
  bool token(const TokenStream& tokens, size_t i, bool next_plain) {
    const TokenTree& tree = tokens[i];
    if (!tree.span().is_call_site()) return false;
    const TokenTree* next = next_plain ? &tokens[i + 1] : nullptr;
    if (tree.is_ident()) return tree.ident().text()[0] != '$';
    if (tree.is_literal()) return tree.literal().repr()[0] != '-';
    if (tree.is_punct()) {
      const Punct& punct = tree.punct();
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
    return group.delimiter() != Delimiter::None && group.span_open().is_call_site() &&
           group.span_close().is_call_site() && all(group.stream());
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
    const std::vector<uint8_t> plain = plain_.tokens(tokens);
    size_t entries = 0;
    for (size_t i = 0; i < tokens.size(); ++i) entries += !plain[i] || i == 0 || !plain[i - 1];
    number(entries);
    for (size_t i = 0; i < tokens.size();) {
      if (!plain[i]) {
        tree(tokens[i++]);
        continue;
      }
      std::string source;
      for (; i < tokens.size() && plain[i]; ++i) write(tokens[i], source);
      source.pop_back();
      text_token(kText, std::nullopt, source);
    }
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
  static void write(const TokenTree& tree, std::string& out) {
    if (tree.is_group()) {
      const Group& group = tree.group();
      static constexpr char kOpen[] = "({[", kClose[] = ")}]";
      const auto delimiter = static_cast<size_t>(group.delimiter());
      out += kOpen[delimiter];
      for (const TokenTree& inner : group.stream()) write(inner, out);
      if (!group.stream().empty()) out.pop_back();
      out += kClose[delimiter];
      out += ' ';
    } else if (tree.is_punct()) {
      out += tree.punct().as_char();
      if (tree.punct().spacing() == Spacing::Alone) out += ' ';
    } else {
      if (tree.is_literal()) {
        out += tree.literal().repr();
      } else {
        if (tree.ident().is_raw()) out += "r#";
        out += tree.ident().text();
      }
      out += ' ';
    }
  }

  void text_token(Tag tag, std::optional<Span> span, std::string_view text) {
    bytes.push_back(tag);
    if (span) number(span->id);
    number(text.size());
    bytes.insert(bytes.end(), text.begin(), text.end());
  }

  void number(uint64_t n) {
    while (n >= 0x80) {
      bytes.push_back(static_cast<uint8_t>(n | 0x80));
      n >>= 7;
    }
    bytes.push_back(static_cast<uint8_t>(n));
  }

  bool text_runs_;
  Plain plain_;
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
  if (slot == 0 || slot > entries.size()) {
    return reply(kStop, {"internal error: no derive in this slot"}, output, output_len);
  }
  const zorv_ecs_macros::DeriveEntry& entry = entries[slot - 1];
  try {
    const std::vector<uint8_t> bytes = run(entry, {input, input_len});
    return reply(kTokens, {{reinterpret_cast<const char*>(bytes.data()), bytes.size()}}, output,
                 output_len);
  } catch (const zorv_syntax::Stop& stop) {
    return reply(kStop, {stop.what()}, output, output_len);
  } catch (const std::exception& error) {
    return reply(kStop, {"internal error in derive(", entry.name, "): ", error.what()}, output,
                 output_len);
  } catch (...) {
    return reply(kStop, {"internal error in derive(", entry.name, ")"}, output, output_len);
  }
}

void zorv_ecs_macros_free(uint8_t* output) noexcept { std::free(output); }

const uint8_t* zorv_ecs_macros_derive_name(uint32_t slot, size_t* len) noexcept {
  const auto entries = zorv_ecs_macros::derive_entries();
  *len = 0;
  if (slot == 0 || slot > entries.size()) return nullptr;
  const std::string_view name = entries[slot - 1].name;
  *len = name.size();
  return reinterpret_cast<const uint8_t*>(name.data());
}
