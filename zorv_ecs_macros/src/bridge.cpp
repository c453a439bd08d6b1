#include "zorv_ecs_macros/src/bridge.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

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

// The tree tags, and the two fix-ups that only output carries.
enum Tag : uint8_t { kGroup, kIdent, kRawIdent, kPunctAlone, kPunctJoint, kLiteral, kSpan, kInto };

constexpr std::string_view kPunctChars = "=<>!~+-*/%^&|@.,;:#$?'";

void number(std::vector<uint8_t>& out, uint64_t n) {
  while (n >= 0x80) {
    out.push_back(static_cast<uint8_t>(n | 0x80));
    n >>= 7;
  }
  out.push_back(static_cast<uint8_t>(n));
}

void text(std::vector<uint8_t>& out, std::string_view text) {
  number(out, text.size());
  out.insert(out.end(), text.begin(), text.end());
}

// A token other than a group, with its span.
void leaf(std::vector<uint8_t>& out, const TokenTree& tree) {
  if (tree.is_ident()) {
    const Ident& ident = tree.ident();
    out.push_back(ident.is_raw() ? kRawIdent : kIdent);
    number(out, ident.span().id);
    text(out, ident.text());
  } else if (tree.is_punct()) {
    const Punct& punct = tree.punct();
    out.push_back(punct.spacing() == Spacing::Joint ? kPunctJoint : kPunctAlone);
    number(out, punct.span().id);
    out.push_back(static_cast<uint8_t>(punct.as_char()));
  } else {
    const Literal& literal = tree.literal();
    out.push_back(kLiteral);
    number(out, literal.span().id);
    text(out, literal.repr());
  }
}

// Every token on its own, spans and all.
class Encoder {
 public:
  std::vector<uint8_t> bytes;

  void stream(const TokenStream& tokens) {
    number(bytes, tokens.size());
    for (const TokenTree& tree : tokens) {
      if (!tree.is_group()) {
        leaf(bytes, tree);
        continue;
      }
      const Group& group = tree.group();
      bytes.push_back(kGroup);
      bytes.push_back(static_cast<uint8_t>(group.delimiter()));
      number(bytes, group.span().id);
      number(bytes, group.span_open().id);
      number(bytes, group.span_close().id);
      stream(group.stream());
    }
  }
};

// Which tokens of a stream can stand in source text as themselves: the
// compiler lexes that text back into the very same tokens, spacing
// included, in every edition. A joint punct goes into text only before a
// punct it joins in source, `'` only as the head of a lifetime; an
// invisible group, a `$` name or a negative literal has no source form.
// Whether `tree` can, `next` being the token after it if that one stands
// as itself, else null.
bool written(const TokenTree& tree, const TokenTree* next) {
  if (tree.is_group()) return tree.group().delimiter() != Delimiter::None;
  if (tree.is_ident()) return tree.ident().text()[0] != '$';
  if (tree.is_literal()) return tree.literal().repr()[0] != '-';
  const Punct& punct = tree.punct();
  if (punct.as_char() == '\'') {
    return punct.spacing() == Spacing::Joint && next && next->is_ident() && !next->ident().is_raw();
  }
  if (punct.spacing() == Spacing::Alone) return true;
  if (!next || !next->is_punct() || next->is_punct('\'')) return false;
  // Never `//` or `/*`, which open comments, nor `##`, reserved in later
  // editions.
  if (punct.as_char() == '#') return false;
  return punct.as_char() != '/' || !(next->is_punct('/') || next->is_punct('*'));
}

// Which tokens of the stream can.
std::vector<uint8_t> written(const TokenStream& tokens) {
  std::vector<uint8_t> out(tokens.size());
  for (size_t i = tokens.size(); i-- > 0;) {
    const TokenTree* next = i + 1 < tokens.size() && out[i + 1] ? &tokens[i + 1] : nullptr;
    out[i] = written(tokens[i], next);
  }
  return out;
}

// A stream as the source text of all its trees, which the compiler lexes in
// one go, and the fix-ups of what text cannot say: the input spans, and
// the trees that stand in the text as a placeholder.
class OutputEncoder {
 public:
  std::vector<uint8_t> bytes;

  void stream(const TokenStream& tokens) {
    std::string source;
    std::vector<uint8_t> fixes;
    const size_t count = level(tokens, source, fixes);
    if (!source.empty()) source.pop_back();
    text(bytes, source);
    number(bytes, count);
    bytes.insert(bytes.end(), fixes.begin(), fixes.end());
  }

 private:
  // Writes the source of the trees, each followed by a space unless it is a
  // joint punct, and their fix-ups by index; returns how many fix-ups.
  size_t level(const TokenStream& tokens, std::string& source, std::vector<uint8_t>& fixes) {
    const std::vector<uint8_t> as_itself = written(tokens);
    size_t count = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
      const TokenTree& tree = tokens[i];
      if (!as_itself[i]) {
        source += "_ ";
        number(fixes, i);
        placeholder(tree, fixes);
        ++count;
        continue;
      }
      if (!tree.is_group()) {
        write(tree, source);
        if (!tree.span().is_call_site()) count += span_fix(fixes, i, tree.span());
        continue;
      }
      const Group& group = tree.group();
      static constexpr char kOpen[] = "({[", kClose[] = ")}]";
      const auto delimiter = static_cast<size_t>(group.delimiter());
      source += kOpen[delimiter];
      const size_t mark = fixes.size();
      const size_t inner = level(group.stream(), source, fixes);
      if (!group.stream().empty()) source.pop_back();
      source += kClose[delimiter];
      source += ' ';
      if (inner > 0) {
        std::vector<uint8_t> head;
        number(head, i);
        head.push_back(kInto);
        number(head, group.span().id);
        number(head, inner);
        fixes.insert(fixes.begin() + static_cast<ptrdiff_t>(mark), head.begin(), head.end());
        ++count;
      } else if (!group.span().is_call_site()) {
        count += span_fix(fixes, i, group.span());
      }
    }
    return count;
  }

  static size_t span_fix(std::vector<uint8_t>& fixes, size_t i, Span span) {
    number(fixes, i);
    fixes.push_back(kSpan);
    number(fixes, span.id);
    return 1;
  }

  // The tree a placeholder stands for; a group's contents are again text
  // and fix-ups.
  static void placeholder(const TokenTree& tree, std::vector<uint8_t>& fixes) {
    if (!tree.is_group()) {
      leaf(fixes, tree);
      return;
    }
    const Group& group = tree.group();
    fixes.push_back(kGroup);
    fixes.push_back(static_cast<uint8_t>(group.delimiter()));
    number(fixes, group.span().id);
    OutputEncoder inner;
    inner.stream(group.stream());
    fixes.insert(fixes.end(), inner.bytes.begin(), inner.bytes.end());
  }

  static void write(const TokenTree& tree, std::string& source) {
    if (tree.is_punct()) {
      source += tree.punct().as_char();
      if (tree.punct().spacing() == Spacing::Alone) source += ' ';
      return;
    }
    if (tree.is_literal()) {
      source += tree.literal().repr();
    } else {
      if (tree.ident().is_raw()) source += "r#";
      source += tree.ident().text();
    }
    source += ' ';
  }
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
  Result<TokenStream> stream(size_t depth) {
    const uint64_t count = number();
    // Every entry takes at least two bytes; a larger count is a lie.
    if (count > bytes_.size() - pos_) malformed("token count exceeds the buffer");
    TokenStream tokens;
    tokens.trees().reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
      ZORV_ASSIGN_OR_RETURN(TokenTree token, tree(byte(), depth));
      tokens.push(std::move(token));
    }
    return tokens;
  }

  Result<TokenTree> tree(uint8_t tag, size_t depth) {
    switch (tag) {
      case kGroup: {
        const uint8_t delimiter = byte();
        if (delimiter > static_cast<uint8_t>(Delimiter::None)) malformed("unknown delimiter");
        const Span whole = span(), open = span(), close = span();
        if (depth >= zorv_syntax::kMaxNesting) return Error(whole, zorv_syntax::kNestingMessage);
        ZORV_ASSIGN_OR_RETURN(TokenStream inner, stream(depth + 1));
        return TokenTree(
            Group(static_cast<Delimiter>(delimiter), std::move(inner), whole, open, close));
      }
      case kIdent:
      case kRawIdent: {
        // The compiler's identifiers are taken as they come: it knows the
        // Unicode version of its own grammar, and `$crate` is one of them.
        const Span at = span();
        std::string name = text();
        if (name.empty()) malformed("empty identifier");
        return TokenTree(Ident::unchecked(std::move(name), tag == kRawIdent, at));
      }
      case kPunctAlone:
      case kPunctJoint: {
        const Span at = span();
        const char ch = static_cast<char>(byte());
        if (kPunctChars.find(ch) == std::string_view::npos) malformed("invalid punctuation");
        return TokenTree(Punct(ch, tag == kPunctJoint ? Spacing::Joint : Spacing::Alone, at));
      }
      case kLiteral: {
        const Span at = span();
        return TokenTree(Literal(text(), at));
      }
      default:
        malformed("unknown token kind");
    }
  }

  Span span() {
    const uint64_t id = number();
    if (id > UINT32_MAX) malformed("span id out of range");
    return Span{static_cast<uint32_t>(id), 0, 0};
  }

  std::string text() {
    const uint64_t size = number();
    if (size > bytes_.size() - pos_) malformed("text runs past the end");
    std::string out(reinterpret_cast<const char*>(bytes_.data() + pos_), size);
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

// Reads an output as the Rust side does: lexes each text, then applies its
// fix-ups. What the Rust side does not see, a group's open and close spans,
// is its whole span here.
class OutputDecoder {
 public:
  explicit OutputDecoder(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  Result<TokenStream> all() {
    ZORV_ASSIGN_OR_RETURN(TokenStream tokens, stream());
    if (pos_ != bytes_.size()) malformed("trailing bytes after the token stream");
    return tokens;
  }

 private:
  // A text nested deeper than the lexer takes is its error; the compiler
  // lexes it all the same.
  Result<TokenStream> stream() {
    const std::string source = text();
    ZORV_ASSIGN_OR_RETURN(TokenStream tokens, zorv_syntax::lex(source, {.call_site_spans = true}));
    ZORV_CHECK(fix(tokens, number()));
    return tokens;
  }

  Result<void> fix(TokenStream& tokens, uint64_t count) {
    for (; count > 0; --count) {
      const uint64_t at = number();
      if (at >= tokens.size()) malformed("fix-up past the stream");
      TokenTree& tree = tokens[at];
      const uint8_t tag = byte();
      if (tag == kSpan) {
        tree.set_span(span());
      } else if (tag == kInto) {
        if (!tree.is_group()) malformed("fix-up into a token");
        const Span whole = span();
        ZORV_CHECK(fix(tree.group().stream(), number()));
        tree.group().set_span(whole);
      } else if (tag == kGroup) {
        const uint8_t delimiter = byte();
        if (delimiter > static_cast<uint8_t>(Delimiter::None)) malformed("unknown delimiter");
        const Span whole = span();
        ZORV_ASSIGN_OR_RETURN(TokenStream inner, stream());
        tree = Group(static_cast<Delimiter>(delimiter), std::move(inner), whole, whole, whole);
      } else {
        tree = leaf(tag);
      }
    }
    return {};
  }

  TokenTree leaf(uint8_t tag) {
    const Span at = span();
    switch (tag) {
      case kIdent:
        return Ident::unchecked(text(), false, at);
      case kPunctAlone:
      case kPunctJoint:
        return Punct(static_cast<char>(byte()),
                     tag == kPunctJoint ? Spacing::Joint : Spacing::Alone, at);
      case kLiteral:
        return Literal(text(), at);
      default:
        malformed("unknown fix-up");
    }
  }

  Span span() { return Span{static_cast<uint32_t>(number()), 0, 0}; }

  std::string text() {
    const uint64_t size = number();
    if (size > bytes_.size() - pos_) malformed("text runs past the end");
    std::string out(reinterpret_cast<const char*>(bytes_.data() + pos_), size);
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
    zorv_syntax::stop(std::string("malformed output buffer: ") + why);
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
  Encoder encoder;
  encoder.stream(tokens);
  return std::move(encoder.bytes);
}

std::vector<uint8_t> encode_output(const TokenStream& tokens) {
  OutputEncoder encoder;
  encoder.stream(tokens);
  return std::move(encoder.bytes);
}

Result<TokenStream> decode_output(std::span<const uint8_t> bytes) {
  return OutputDecoder(bytes).all();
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
