/*
 * Runs the event and message derives on small source strings and compares the generated tokens
 * with hand-written ones. Expected outputs spell the engine path as `zorv_ecs`, so a test installs
 * that manifest before it derives. Successful rows compare whole outputs with same_as, while error
 * rows check the message text and the column the first token carries. The last test removes the
 * manifest to pin the order of parsing and path lookup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_ecs_macros/src/lib.h"
#include "zorv_syntax/src/error.h"

namespace {

using derive_test::lex_ok;
using derive_test::same_as;

struct OutputCase {
  std::string source;
  std::string expected;
};

// Both derives add this predicate after the user's own where clause. A trailing comma written by
// the user is reused, so `where T: Default,` is followed by it without a second comma.
constexpr const char* kSendSync = "Self: ::core::marker::Send + ::core::marker::Sync + 'static";

TEST(DeriveMessage, ImplementsMessageForEveryShape) {
  derive_test::use_zorv_ecs_manifest();
  const std::string send_sync = kSendSync;
  const std::vector<OutputCase> cases = {
      {"struct MyMessage;",
       "impl zorv_ecs::message::Message for MyMessage where " + send_sync + " { }"},
      {"struct MyMessage<T: Clone> where T: Default { t: T }",
       "impl<T: Clone> zorv_ecs::message::Message for MyMessage<T> where T: Default, " + send_sync +
           " { }"},
      {"struct M<T: Clone,> where T: Default, { t: T }",
       "impl<T: Clone,> zorv_ecs::message::Message for M<T,> where T: Default, " + send_sync +
           " { }"},
      {"enum E { A, B(u8) }", "impl zorv_ecs::message::Message for E where " + send_sync + " { }"},
      {"union U { a: u8 }", "impl zorv_ecs::message::Message for U where " + send_sync + " { }"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(same_as(zorv_ecs_macros::derive_message(lex_ok(c.source)), c.expected)) << c.source;
  }
}

// With no `trigger` key, the associated type falls back to GlobalTrigger, and an empty
// `#[event()]` counts as no key. Attributes with other names, such as `entity_event`, have no
// influence. The lifetime of the associated type starts as `'a` and gains an `X` until it is free:
// an item that uses both `'a` and `'aX` gets `'aXX`.
TEST(DeriveEvent, ChoosesTheTrigger) {
  derive_test::use_zorv_ecs_manifest();
  const std::string send_sync = kSendSync;
  const std::vector<OutputCase> cases = {
      {"struct E;", "impl zorv_ecs::event::Event for E where " + send_sync +
                        " { type Trigger<'a> = zorv_ecs::event::GlobalTrigger; }"},
      {"#[event(trigger = MyTrigger<Self>)] struct E;",
       "impl zorv_ecs::event::Event for E where " + send_sync +
           " { type Trigger<'a> = MyTrigger<Self>; }"},
      {"#[event()] #[entity_event(trigger = X)] #[doc = \"x\"] enum E<'a, T> { A(&'a T) }",
       "impl<'a, T> zorv_ecs::event::Event for E<'a, T> where " + send_sync +
           " { type Trigger<'aX> = zorv_ecs::event::GlobalTrigger; }"},
      // The item's own `'a` would be shadowed by the associated type's.
      {"struct E<'a, 'aX>(&'a u8, &'aX u8);",
       "impl<'a, 'aX> zorv_ecs::event::Event for E<'a, 'aX> where " + send_sync +
           " { type Trigger<'aXX> = zorv_ecs::event::GlobalTrigger; }"},
      {"#[event(trigger = A,)] union U { a: u8 }",
       "impl zorv_ecs::event::Event for U where " + send_sync + " { type Trigger<'a> = A; }"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(same_as(zorv_ecs_macros::derive_event(lex_ok(c.source)), c.expected)) << c.source;
  }
}

// A repeated key is an error both inside one attribute and across two, and it is reported at the
// second key. Reading stops at the first error, so the row with `oops` never reports the duplicate
// that follows it.
TEST(DeriveEvent, AttributeErrorsAtTheKey) {
  derive_test::use_zorv_ecs_manifest();
  struct ErrorCase {
    std::string source;
    std::string message;
    std::string at;
    // Counts from one, so 2 selects the second `trigger` in the source. Rows that leave it out
    // mean the first match.
    int occurrence = 1;
  };
  const std::vector<ErrorCase> cases = {
      {"#[event(trigger = A)] #[event(trigger = B)] struct E;", "duplicate attribute: trigger",
       "trigger", 2},
      {"#[event(trigger = A, trigger = B)] struct E;", "duplicate attribute: trigger", "trigger",
       2},
      {"#[event(Trigger = A)] struct E;", "unsupported attribute: Trigger", "Trigger"},
      {"#[event(a::b = A)] struct E;", "expected identifier", "a::b"},
      {"#[event(::trigger = A)] struct E;", "expected identifier", "::trigger"},
      {"#[event] struct E;", "expected attribute arguments in parentheses: #[event(...)]", "event"},
      {"#[event = \"x\"] struct E;", "expected parentheses: #[event(...)]", "="},
      {"#[event(trigger = A B)] struct E;", "expected `,`", "B"},
      {"#[event(oops = A)] #[event(trigger = A, trigger = A)] struct E;",
       "unsupported attribute: oops", "oops"},
  };
  for (const auto& c : cases) {
    const auto output = zorv_ecs_macros::derive_event(lex_ok(c.source));
    // Only the error is emitted: five leading tokens and the brace group.
    EXPECT_EQ(output.size(), 8u) << output.to_string();
    EXPECT_NE(output.to_string().find("\"" + c.message + "\""), std::string::npos)
        << c.source << "\n"
        << output.to_string();
    // The span of the first output token decides where the user sees the error, so it has to carry
    // the position of the offending input.
    EXPECT_EQ(output[0].span().column, derive_test::column_of(c.source, c.at, c.occurrence))
        << c.source;
  }
}

// Without a manifest, malformed input still gives an ordinary compile_error, because parsing fails
// before the engine path is looked up. Valid input gets as far as the lookup and throws Stop.
TEST(DeriveEventAndMessage, ParseErrorsComeBeforeTheManifest) {
  derive_test::use_no_manifest();
  for (auto derive : {&zorv_ecs_macros::derive_event, &zorv_ecs_macros::derive_message}) {
    const auto output = derive(lex_ok("struct;"));
    EXPECT_NE(output.to_string().find("compile_error"), std::string::npos) << output.to_string();
    EXPECT_THROW(derive(lex_ok("struct A;")), zorv_syntax::Stop);
  }
}

}  // namespace
