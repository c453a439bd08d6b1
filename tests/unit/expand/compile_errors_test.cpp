/*
 * Lexes snippets of Rust output, runs compile_errors on the tokens and compares the reported
 * positions and messages with a table.
 */
#include "tools/zorv-expand/compile_errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zorv_syntax/src/lexer.h"

namespace {

struct Case {
  const char* output;
  // Listed in source order, outer and nested invocations alike; an empty list means that nothing
  // may be reported.
  std::vector<std::string> expected;  // "line:column message"
};

TEST(CompileErrors, FindsEveryInvocation) {
  // The position is that of the first token of the path, counted from 1: in the two-line case the
  // second invocation starts at column 37, after the first one's closing brace at 35. The message
  // is the unescaped string, so `a\"b` is reported as a"b. An argument counts when it is exactly
  // one string literal, which rules out a number, two strings and an empty group.
  const std::vector<Case> cases = {
      {"", {}},
      {"impl A for B {}", {}},
      {":: core :: compile_error ! { \"one\" }", {"1:1 one"}},
      {"impl A for B {}\n  ::core::compile_error! { \"a\\\"b\" } ::core::compile_error!{\"c\"}",
       {"2:3 a\"b", "2:37 c"}},
      {"const _: () = { fn f() { ::core::compile_error! { \"deep\" } } };", {"1:26 deep"}},
      // Every delimiter and every path to the macro, as derives emit them.
      {"::core::compile_error!(\"parentheses\");", {"1:1 parentheses"}},
      {"::core::compile_error![\"brackets\"];", {"1:1 brackets"}},
      {"compile_error!(\"bare\");", {"1:1 bare"}},
      {"core::compile_error! { \"no leading colons\" }", {"1:1 no leading colons"}},
      {"::std::compile_error! { \"std\" }", {"1:1 std"}},
      {"std::compile_error!(\"std\")", {"1:1 std"}},
      {"impl A for B { fn f() { compile_error!(\"in\"); } } ::core::compile_error!{\"out\"}",
       {"1:25 in", "1:51 out"}},
      // Not an invocation of the standard macro.
      {"::core::compile_error! { 1 }", {}},
      {"::core::compile_error! { \"a\" \"b\" }", {}},
      {"::core::compile_error!()", {}},
      {"my::compile_error!(\"another module's macro\")", {}},
      {"::my::compile_error!(\"another crate's macro\")", {}},
      {"::core::compile_error!", {}},
      {"compile_error", {}},
      {"compile_error!", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    auto tokens = zorv_syntax::lex(c.output);
    // Dereferencing the tokens below needs a successful lex, so a failure here ends the test.
    ASSERT_TRUE(tokens.ok());
    std::vector<std::string> found;
    for (const auto& error : zorv_expand::compile_errors(*tokens)) {
      found.push_back(std::to_string(error.span.line) + ":" + std::to_string(error.span.column) +
                      " " + error.message);
    }
    EXPECT_EQ(found, c.expected);
  }
}

}  // namespace
