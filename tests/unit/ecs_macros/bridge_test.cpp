/*
 * Checks the byte encoding that carries token streams across the derive library's C interface, and
 * then that interface itself. Round-trip tests encode a stream, decode it and compare tokens,
 * text, span ids and bytes, while hand-written buffers check how decoding refuses bad input. The
 * interface tests pick a derive by slot number, send it encoded tokens and read back a status with
 * either encoded tokens or a plain message.
 */
#include "zorv_ecs_macros/src/bridge.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "zorv_syntax/src/lexer.h"
#include "zorv_syntax/src/parse.h"

namespace {

using zorv_ecs_macros::bridge::decode;
using zorv_ecs_macros::bridge::encode;
using zorv_syntax::Delimiter;
using zorv_syntax::Group;
using zorv_syntax::Ident;
using zorv_syntax::Punct;
using zorv_syntax::Spacing;
using zorv_syntax::Span;
using zorv_syntax::TokenStream;
using zorv_syntax::TokenTree;

// A lexing failure is recorded and an empty stream returned, so the test goes on. ASSERT_TRUE
// cannot be used here because it needs a function that returns void.
TokenStream lexed(const std::string& source) {
  auto tokens = zorv_syntax::lex(source);
  EXPECT_TRUE(tokens.ok()) << source;
  return tokens.ok() ? tokens.value() : TokenStream();
}

// The span ids of every token, groups' three spans included, in order.
void span_ids(const TokenStream& tokens, std::vector<uint32_t>& out) {
  for (const TokenTree& tree : tokens) {
    if (tree.is_group()) {
      out.insert(out.end(), {tree.group().span().id, tree.group().span_open().id,
                             tree.group().span_close().id});
      span_ids(tree.group().stream(), out);
    } else {
      out.push_back(tree.span().id);
    }
  }
}

std::vector<uint32_t> span_ids(const TokenStream& tokens) {
  std::vector<uint32_t> out;
  span_ids(tokens, out);
  return out;
}

// A failed ASSERT_TRUE leaves this helper but not the test that called it, so later sources in a
// loop are still tried.
void expect_round_trip(const TokenStream& tokens) {
  const auto bytes = encode(tokens);
  auto back = decode(bytes);
  ASSERT_TRUE(back.ok());
  EXPECT_TRUE(zorv_syntax::same_tokens(*back, tokens)) << back->to_string() << "\nvs\n"
                                                       << tokens.to_string();
  EXPECT_EQ(back->to_string(), tokens.to_string());
  EXPECT_EQ(span_ids(*back), span_ids(tokens));
  // Encoding the decoded stream must give identical bytes, so whatever the encoding records has to
  // survive decoding.
  EXPECT_EQ(encode(*back), bytes);
}

TEST(BridgeCodec, RoundTripsSource) {
  // The sources mix raw identifiers, lifetimes, raw and byte strings, suffixed numbers,
  // multi-character operators, nested groups and non-ASCII text, where the length in bytes differs
  // from the length in characters.
  const std::vector<std::string> sources = {
      "",
      "struct Unit;",
      "pub(crate) struct Named<'a, T: Clone + 'a> where T: Default { r#type: &'a T, x: u8 }",
      "enum E { A(u8), B { b: [u8; 4] }, C = 3 }",
      "#[doc = \"caf\\u{e9} \\\"quoted\\\"\\n\"] union U { a: u32 }",
      "const _: () = { let s = r##\"raw \"# text\"##; let b = b\"\\xff\"; let c = 'x'; };",
      "x += 1_000u64 >>= 2.5e3f32 ..= -7 => <- ::a::b -> !$#@?~^%",
      "() [] {} ((([[[{{{}}}]]])))",
      "fn r#match() -> r#Self2 {}",
      "let é = \"ünïcödé ✓\";",
  };
  for (const auto& source : sources) {
    SCOPED_TRACE(source);
    expect_round_trip(lexed(source));
  }
}

TEST(BridgeCodec, RoundTripsWhatTheLexerCannotMake) {
  TokenStream inner;
  inner.push(Ident::unchecked("a", false, Span{300, 0, 0}));
  TokenStream tokens;
  // The three spans get different ids so that a mix-up of whole, opening and closing span would
  // show. 128 is the first value that needs a second LEB128 byte, since one byte holds seven bits.
  tokens.push(Group(Delimiter::None, inner, Span{128, 0, 0}, Span{129, 0, 0}, Span{0, 0, 0}));
  tokens.push(Punct('\'', Spacing::Joint, Span::call_site()));
  // The largest id a 32-bit span can have must come back unchanged.
  tokens.push(Ident::unchecked("static", false, Span{UINT32_MAX, 0, 0}));
  // Counts and texts past one LEB128 byte.
  for (int i = 0; i < 200; ++i) tokens.push(Punct(',', Spacing::Alone, Span{uint32_t(i), 0, 0}));
  // With its quotes the literal is 1002 bytes long, so its length needs two LEB128 bytes. So does
  // the outer token count: a group, a quote mark, an identifier, 200 commas and this literal make
  // 204.
  tokens.push(zorv_syntax::Literal("\"" + std::string(1000, 'z') + "\"", Span{1, 0, 0}));
  expect_round_trip(tokens);
}

// Builds from the inside out, wrapping the stream so far in one more pair of parentheses per pass.
// The innermost group therefore has span id 1 and the outermost has id `depth`; a depth of 0 gives
// an empty stream.
TokenStream nested(size_t depth) {
  TokenStream tokens;
  for (size_t i = 0; i < depth; ++i) {
    TokenStream outer;
    outer.push(Group(Delimiter::Parenthesis, std::move(tokens), Span{uint32_t(i + 1), 0, 0}));
    tokens = std::move(outer);
  }
  return tokens;
}

TEST(BridgeCodec, RefusesNestingDeeperThanTheLimit) {
  expect_round_trip(nested(zorv_syntax::kMaxNesting));

  // Encoding accepts the extra level, and decoding refuses it with an error value. Malformed bytes
  // are treated differently: they make `decode` throw.
  auto deep = decode(encode(nested(zorv_syntax::kMaxNesting + 1)));
  ASSERT_FALSE(deep.ok());
  ASSERT_EQ(deep.error().messages().size(), 1u);
  EXPECT_EQ(deep.error().messages()[0].text, zorv_syntax::kNestingMessage);
  // The innermost group, the one past the limit.
  EXPECT_EQ(deep.error().messages()[0].start.id, 1u);
}

struct Malformed {
  const char* name;
  std::vector<uint8_t> bytes;
  std::string message;
};

TEST(BridgeCodec, RefusesMalformedBuffers) {
  // The messages are compared in full, so a case also pins which check fires first. A change in
  // the order of the decoder's checks can fail a case although the buffer is still refused.
  const std::vector<Malformed> cases = {
      {"empty", {}, "buffer ends early"},
      {"missing tree", {1}, "token count exceeds the buffer"},
      {"token cut short", {1, 1}, "buffer ends early"},
      {"unknown kind", {1, 9, 0}, "unknown token kind"},
      {"unknown delimiter", {1, 0, 4, 0, 0, 0, 0}, "unknown delimiter"},
      {"group without stream", {1, 0, 0, 0, 0, 0}, "buffer ends early"},
      {"count past the end", {0x90, 0x4e}, "token count exceeds the buffer"},
      {"text past the end", {1, 1, 0, 5, 'a', 'b'}, "text runs past the end"},
      {"trailing bytes", {0, 0}, "trailing bytes after the token stream"},
      {"invalid identifier", {1, 1, 0, 2, '1', 'a'}, "invalid identifier"},
      {"invalid raw identifier", {1, 2, 0, 4, 's', 'e', 'l', 'f'}, "invalid identifier"},
      {"invalid punctuation", {1, 3, 0, 'a'}, "invalid punctuation"},
      {"overlong number",
       {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff},
       "number too long"},
      {"span id past 32 bits", {1, 3, 0x80, 0x80, 0x80, 0x80, 0x10, ','}, "span id out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      (void)decode(c.bytes);
      ADD_FAILURE() << "decoded";
    } catch (const zorv_syntax::Stop& stop) {
      // The exception text is a fixed prefix followed by the case's message. A normal return is
      // caught by the ADD_FAILURE above.
      EXPECT_EQ(stop.what(), "malformed token buffer: " + c.message);
    }
  }
}

// What one call through the C interface gave back. `bytes` holds an encoded token stream when the
// status is kTokens and readable text when it is kStop.
struct Reply {
  int32_t status;
  std::string bytes;
};

Reply call(uint32_t slot, const std::vector<uint8_t>& input) {
  uint8_t* data = nullptr;
  size_t len = 0;
  const int32_t status = zorv_ecs_macros_derive(slot, input.data(), input.size(), &data, &len);
  // The output is copied before the buffer is released, and with an explicit length, because
  // encoded tokens may contain zero bytes that would end a C string early.
  Reply reply{status, data ? std::string(reinterpret_cast<char*>(data), len) : ""};
  // The buffer came from the library, so it goes back through the library's own function.
  zorv_ecs_macros_free(data);
  return reply;
}

// Unsets CARGO_MANIFEST_DIR for one test.
class NoManifestDir {
 public:
  NoManifestDir() {
    // The value is copied before unsetenv, since the pointer from getenv may not stay valid once
    // the environment changes.
    if (const char* dir = getenv("CARGO_MANIFEST_DIR")) saved_ = dir;
    unsetenv("CARGO_MANIFEST_DIR");
  }
  ~NoManifestDir() {
    if (saved_) setenv("CARGO_MANIFEST_DIR", saved_->c_str(), 1);
  }

 private:
  // Empty when the variable was not set, in which case the destructor leaves it unset; a variable
  // set to empty text is restored as such.
  std::optional<std::string> saved_;
};

// Must be a slot that holds a derive, or the calls below would end in the "no derive in this slot"
// message.
constexpr uint32_t kMessageSlot = 10;

TEST(BridgeAbi, ReturnsTheDerivesOutput) {
  const NoManifestDir no_manifest;
  // A parse error comes back as compile-error tokens, before the manifest
  // is looked for.
  const Reply reply = call(kMessageSlot, encode(lexed("struct;")));
  // Rejected source still counts as a completed call: the status is kTokens and the error travels
  // inside the tokens.
  ASSERT_EQ(reply.status, zorv_ecs_macros::bridge::kTokens);
  const std::vector<uint8_t> bytes(reply.bytes.begin(), reply.bytes.end());
  auto out = decode(bytes);
  ASSERT_TRUE(out.ok());
  EXPECT_NE(out->to_string().find(":: core :: compile_error !"), std::string::npos)
      << out->to_string();
}

TEST(BridgeAbi, ReturnsStopsAndFaultsAsMessages) {
  const NoManifestDir no_manifest;
  struct Case {
    const char* name;
    uint32_t slot;
    std::vector<uint8_t> input;
    std::string message;
  };
  // `struct S;` parses, so the derive gets as far as looking for the manifest and stops there. The
  // stop's text arrives without a prefix, while a slot without a derive, tried at 0 and at 16, is
  // reported as an internal error.
  const std::vector<Case> cases = {
      {"stop of the derive", kMessageSlot, encode(lexed("struct S;")),
       "CARGO_MANIFEST_DIR is not defined."},
      {"malformed input",
       kMessageSlot,
       {7},
       "malformed token buffer: token count exceeds the buffer"},
      {"slot 0", 0, encode(lexed("struct S;")), "internal error: no derive in this slot"},
      {"slot past the table", 16, encode(lexed("struct S;")),
       "internal error: no derive in this slot"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Reply reply = call(c.slot, c.input);
    EXPECT_EQ(reply.status, zorv_ecs_macros::bridge::kStop);
    EXPECT_EQ(reply.bytes, c.message);
  }
}

}  // namespace
