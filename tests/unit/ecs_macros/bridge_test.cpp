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
using zorv_ecs_macros::bridge::encode_output;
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

// Identifiers as the compiler hands them over: letters of any Unicode
// version it knows, marks and connectors inside names, `$crate`.
TEST(BridgeCodec, TakesTheCompilersIdentifiersAsTheyCome) {
  const std::vector<std::string> names = {
      "f\U00011F04", "f\U000105C0", "\u0E1C\u0E39\u0E49\u0E40\u0E25\u0E48\u0E19",
      "A\u00B7B",    "\u2118",      "e\u0301",
      "$crate",      "_",
  };
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    TokenStream tokens;
    tokens.push(Ident::unchecked(name, false, Span{7, 0, 0}));
    expect_round_trip(tokens);
    auto back = decode(encode(tokens));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ((*back)[0].ident().text(), name);
  }
}

// The entries of an encoded output: `text` for a TEXT entry, token@span for
// the others (~ marks a joint punct), a group as its delimiter around its
// entries.
class Entries {
 public:
  explicit Entries(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  std::string stream() {
    std::string out;
    for (uint64_t count = number(); count > 0; --count) {
      if (!out.empty()) out += " | ";
      out += entry();
    }
    return out;
  }

 private:
  std::string entry() {
    const uint8_t tag = bytes_[pos_++];
    if (tag == 6) return "`" + text() + "`";
    if (tag == 0) {
      const char* delimiters[] = {"()", "{}", "[]", "\u27E8\u27E9"};
      const std::string delimiter = delimiters[bytes_[pos_++]];
      const std::string at = "@" + std::to_string(number());
      number();
      number();
      const std::string inner = stream();
      return delimiter.substr(0, delimiter.size() / 2) + inner +
             delimiter.substr(delimiter.size() / 2) + at;
    }
    const std::string at = "@" + std::to_string(number());
    if (tag == 3 || tag == 4)
      return std::string(1, char(bytes_[pos_++])) + (tag == 4 ? "~" : "") + at;
    return (tag == 2 ? "r#" : "") + text() + at;
  }

  std::string text() {
    const uint64_t size = number();
    std::string out(reinterpret_cast<const char*>(bytes_.data() + pos_), size);
    pos_ += size;
    return out;
  }

  uint64_t number() {
    uint64_t n = 0;
    for (int shift = 0;; shift += 7) {
      const uint8_t b = bytes_[pos_++];
      n |= uint64_t(b & 0x7f) << shift;
      if ((b & 0x80) == 0) return n;
    }
  }

  const std::vector<uint8_t>& bytes_;
  size_t pos_ = 0;
};

TokenStream at_call_site(const std::string& source) {
  auto tokens = zorv_syntax::lex(source, {.call_site_spans = true});
  EXPECT_TRUE(tokens.ok()) << source;
  return tokens.ok() ? tokens.value() : TokenStream();
}

// The output crosses as text where the compiler lexes that text back to the
// same call-site tokens, spacing included; every other token crosses alone.
TEST(BridgeCodec, WritesCallSiteRunsOfTheOutputAsText) {
  const Span input{5, 0, 0};
  const auto spanned = [&](TokenStream tokens, size_t i) {
    tokens[i].set_span(input);
    return tokens;
  };
  const auto joint_before = [&](char ch, TokenStream next) {
    TokenStream tokens;
    tokens.push(Punct(ch, Spacing::Joint, Span::call_site()));
    tokens.extend(next);
    return tokens;
  };
  TokenStream inner = at_call_site("a,");
  inner.push(Ident::unchecked("b", false, input));
  TokenStream around_spanned = at_call_site("f");
  around_spanned.push(Group(Delimiter::Parenthesis, inner));
  around_spanned.extend(at_call_site("g"));
  TokenStream plus = at_call_site("a");
  plus.push(Punct('+', Spacing::Joint, Span::call_site()));
  TokenStream joint_at_end;
  joint_at_end.push(Group(Delimiter::Parenthesis, plus));
  TokenStream invisible;
  invisible.push(Group(Delimiter::None, at_call_site("a + b")));
  TokenStream open_spanned;
  open_spanned.push(
      Group(Delimiter::Brace, at_call_site("x"), Span::call_site(), input, Span::call_site()));
  struct Case {
    const char* name;
    TokenStream tokens;
    std::string entries;
  };
  std::vector<Case> cases = {
      {"empty", {}, ""},
      {"all at the call site",
       at_call_site("impl<'w, T: ::core::Clone> X for Y<T> { fn f(&self) -> u8 { 0x1u8 } }"),
       "`impl < 'w , T : :: core :: Clone > X for Y < T > {fn f (& self) -> u8 {0x1u8}}`"},
      {"joint puncts", at_call_site("a += b => c ..= d :: e"), "`a += b => c ..= d :: e`"},
      {"literals and raw identifiers",
       at_call_site("r#type \"s\\\"\" r#\"raw\"# b'x' 'c' 1.5e3 c\"z\""),
       "`r#type \"s\\\"\" r#\"raw\"# b'x' 'c' 1.5e3 c\"z\"`"},
      {"a spanned token splits the run", spanned(at_call_site("a b c"), 1), "`a` | b@5 | `c`"},
      {"a group around a spanned token", around_spanned, "`f` | (`a ,` | b@5)@0 | `g`"},
      {"a joint punct before a spanned punct", spanned(at_call_site("a ::b"), 2),
       "`a` | :~@0 | :@5 | `b`"},
      {"a lifetime with a spanned name", spanned(at_call_site("&'a T"), 2),
       "`&` | '~@0 | a@5 | `T`"},
      {"a joint punct before a lifetime", joint_before('&', at_call_site("'a T")), "&~@0 | `'a T`"},
      {"a joint punct before no punct", joint_before('#', at_call_site("[x]")), "#~@0 | `[x]`"},
      {"no comment is formed", joint_before('/', at_call_site("/ *")), "/~@0 | `/ *`"},
      {"no reserved token is formed", joint_before('#', at_call_site("#")), "#~@0 | `#`"},
      {"a joint punct at the end of a group", joint_at_end, "(`a` | +~@0)@0"},
      {"a negative literal",
       [] {
         TokenStream tokens;
         tokens.push(zorv_syntax::Literal("-1", Span::call_site()));
         tokens.push(Ident::unchecked("x", false, Span::call_site()));
         return tokens;
       }(),
       "-1@0 | `x`"},
      {"$crate",
       [] {
         TokenStream tokens = at_call_site("a :: b");
         tokens.push(Ident::unchecked("$crate", false, Span::call_site()));
         return tokens;
       }(),
       "`a :: b` | $crate@0"},
      {"an invisible group", invisible, "\u27E8`a + b`\u27E9@0"},
      {"a group with a spanned delimiter", open_spanned, "{`x`}@0"},
  };
  // Runs whose length takes one, two and three bytes.
  for (const size_t size : {127, 128, 16383, 16384}) {
    const std::string name(size, 'a');
    cases.push_back({"a long run", spanned(at_call_site(name + " y"), 1), "`" + name + "` | y@5"});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = encode_output(c.tokens);
    EXPECT_EQ(Entries(bytes).stream(), c.entries);
    auto back = decode(bytes);
    ASSERT_TRUE(back.ok());
    EXPECT_TRUE(zorv_syntax::same_tokens(*back, c.tokens)) << back->to_string();
    EXPECT_EQ(span_ids(*back), span_ids(c.tokens));
  }
}

struct Malformed {
  const char* name;
  std::vector<uint8_t> bytes;
  std::string message;
};

TEST(BridgeCodec, RefusesMalformedBuffers) {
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
      {"empty identifier", {1, 1, 0, 0}, "empty identifier"},
      {"text that does not lex", {1, 6, 2, 'a', '"'}, "text that is no token run"},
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
