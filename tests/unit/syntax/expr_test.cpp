/*
 * Pins down how the Rust expression parser reads a token stream: where an expression stops, which
 * kind is at the top of its tree, and which error it gives at which position. Most tests are
 * tables of source strings that are lexed, parsed and compared as printed tokens, so spacing in
 * the expected strings does not matter. Tables about extent use a prefix parse that also returns
 * the unread tokens; others run the parser through `parse_all`. The last tests cover size: deep
 * nesting has to fail with an error, while long flat chains have to succeed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_syntax/src/lexer.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_syntax {
namespace {

using Kind = Expr::Kind;

using derive_test::lex_ok;
using derive_test::text_of;

// Keeps the unread tokens next to the result, since a parser that stops too early or too late can
// still report success.
struct Parsed {
  Result<Expr> expr;
  std::string rest;
};

// Leftover input is no error here, which is what attribute arguments need: in `make(1, 2, 3), H`
// the rest is `, H`. `rest` is read only after parse_expr has advanced the stream. After a failure
// it is whatever was left at that point, and the error tests do not look at it.
Parsed parse_prefix(const TokenStream& tokens) {
  ParseStream input(tokens);
  auto expr = parse_expr(input);
  return {std::move(expr), input.rest().to_string()};
}

// An expression of `kind` that covers `expr` and leaves `rest` unread.
struct Extent {
  // `expr` and `rest` are lexed again before they are compared, so they must be valid token text
  // with balanced delimiters.
  const char* source;
  Kind kind;
  const char* expr;
  const char* rest;
};

// `$(...)` in a source is an invisible group, as a macro's fragment arrives.
void expect_extents(const std::vector<Extent>& cases) {
  for (const Extent& c : cases) {
    Parsed parsed = parse_prefix(derive_test::lex_expanded(c.source));
    // ASSERT returns from this helper only, so a case that fails to parse ends its table but not
    // the calling test. The check has to come before the uses of `parsed.expr->` below.
    ASSERT_TRUE(parsed.expr.ok()) << c.source << ": " << parsed.expr.error().messages()[0].text;
    EXPECT_EQ(static_cast<int>(parsed.expr->kind), static_cast<int>(c.kind)) << c.source;
    EXPECT_EQ(parsed.expr->tokens.to_string(), derive_test::lex_expanded(c.expr).to_string())
        << c.source;
    EXPECT_EQ(parsed.rest, derive_test::lex_expanded(c.rest).to_string()) << c.source;
  }
}

// Where the expression ends, and what it is at the top.
TEST(ParseExpr, ExtentAndKind) {
  // Commas end an expression unless a group or a `::<` list holds them. In `a < b, c > d` the `<`
  // is therefore a comparison, and the rest is `, c > d`; generic arguments need `::<`. `(a)` is
  // Paren but `(a,)` is Tuple. `x.0.1` is two field steps although the lexer reads `0.1` as one
  // number. Postfix forms bind tighter than prefix ones, so `-x.f()` is Unary. `let Some(a) = b &&
  // c` is Binary, because the `let` takes only `b` and becomes the left side of `&&`.
  expect_extents({
      // Attribute arguments: the expression ends before the next `,`.
      {"f::<A, B>(x), storage = \"x\"", Kind::Call, "f::<A, B>(x)", ", storage = \"x\""},
      {"make(1, 2, 3), H", Kind::Call, "make(1, 2, 3)", ", H"},
      {"a < b, c > d", Kind::Binary, "a < b", ", c > d"},
      {"Self::on_add, x", Kind::Path, "Self::on_add", ", x"},
      {"some_function::<Self>", Kind::Path, "some_function::<Self>", ""},
      {"<T as Tr>::f(x)", Kind::Call, "<T as Tr>::f(x)", ""},
      {"<<T as A>::B as C>::f", Kind::Path, "<<T as A>::B as C>::f", ""},
      {"::core::mem::take", Kind::Path, "::core::mem::take", ""},
      // Literals and atoms.
      {"1", Kind::Lit, "1", ""},
      {"true, false", Kind::Lit, "true", ", false"},
      {"b\"x\"", Kind::Lit, "b\"x\"", ""},
      {"_", Kind::Infer, "_", ""},
      {"(a)", Kind::Paren, "(a)", ""},
      {"(a,)", Kind::Tuple, "(a,)", ""},
      {"()", Kind::Tuple, "()", ""},
      {"(a, b)", Kind::Tuple, "(a, b)", ""},
      {"[a, b,]", Kind::Array, "[a, b,]", ""},
      {"[]", Kind::Array, "[]", ""},
      {"[0; N]", Kind::Repeat, "[0; N]", ""},
      {"m!(a, b), c", Kind::Macro, "m!(a, b)", ", c"},
      {"vec![1, 2]", Kind::Macro, "vec![1, 2]", ""},
      {"m! { x }", Kind::Macro, "m! { x }", ""},
      {"a != b", Kind::Binary, "a != b", ""},
      {"#[attr] x, y", Kind::Path, "#[attr] x", ", y"},
      // Blocks and control flow.
      {"{ a; b }", Kind::Block, "{ a; b }", ""},
      {"unsafe { f() }", Kind::Unsafe, "unsafe { f() }", ""},
      {"async {}", Kind::Async, "async {}", ""},
      {"async move {}", Kind::Async, "async move {}", ""},
      {"const { 1 }", Kind::Const, "const { 1 }", ""},
      {"try { x? }", Kind::TryBlock, "try { x? }", ""},
      {"'a: loop {}", Kind::Loop, "'a: loop {}", ""},
      {"'a: {}", Kind::Block, "'a: {}", ""},
      {"'a: while x {}", Kind::While, "'a: while x {}", ""},
      {"'a: for x in y {}", Kind::ForLoop, "'a: for x in y {}", ""},
      {"loop {}, x", Kind::Loop, "loop {}", ", x"},
      {"if a {} else if b {} else {}, x", Kind::If, "if a {} else if b {} else {}", ", x"},
      {"if let Some(x) = y && z {}", Kind::If, "if let Some(x) = y && z {}", ""},
      {"while let Some(x) = it.next() {}", Kind::While, "while let Some(x) = it.next() {}", ""},
      {"for (i, x) in xs.iter().enumerate() {}", Kind::ForLoop,
       "for (i, x) in xs.iter().enumerate() {}", ""},
      {"match x { A => {}, _ => {} }, y", Kind::Match, "match x { A => {}, _ => {} }", ", y"},
      {"let 1..=5 | 7 = x", Kind::Let, "let 1..=5 | 7 = x", ""},
      {"let Some(a) = b && c", Kind::Binary, "let Some(a) = b && c", ""},
      {"return", Kind::Return, "return", ""},
      {"return, x", Kind::Return, "return", ", x"},
      {"return a + b", Kind::Return, "return a + b", ""},
      {"break 'a x", Kind::Break, "break 'a x", ""},
      {"continue 'a, x", Kind::Continue, "continue 'a", ", x"},
      {"yield", Kind::Yield, "yield", ""},
      // Postfix forms.
      {"x.f::<T>(a), b", Kind::MethodCall, "x.f::<T>(a)", ", b"},
      {"x.f().g(1)", Kind::MethodCall, "x.f().g(1)", ""},
      {"x.0.1", Kind::Field, "x.0.1", ""},
      {"x.0.1.f()", Kind::MethodCall, "x.0.1.f()", ""},
      {"x.a.0", Kind::Field, "x.a.0", ""},
      {"x[i][j]", Kind::Index, "x[i][j]", ""},
      {"x?", Kind::Try, "x?", ""},
      {"f().await?", Kind::Try, "f().await?", ""},
      {"x.await", Kind::Await, "x.await", ""},
      {"f(x)(y)", Kind::Call, "f(x)(y)", ""},
      // Prefix operators.
      {"-x.f()", Kind::Unary, "-x.f()", ""},
      {"!x?", Kind::Unary, "!x?", ""},
      {"*x", Kind::Unary, "*x", ""},
      {"&x", Kind::Reference, "&x", ""},
      {"&&x", Kind::Reference, "&&x", ""},
      {"&mut x", Kind::Reference, "&mut x", ""},
      {"&raw const x", Kind::Reference, "&raw const x", ""},
      {"&raw mut x", Kind::Reference, "&raw mut x", ""},
      {"&raw", Kind::Reference, "&raw", ""},
  });
}

// The top of the tree, where precedence and associativity decide it.
// A fragment is kept whole and is what it holds: a hook given as `$h:path`
// or `$h:expr` is still a path or a call.
TEST(ParseExpr, FragmentsOfAMacro) {
  // The kind comes from inside the invisible group, through nested groups too: `$($("s"))` is Lit.
  // The group still acts as one operand, so in `$(a + b) * 2` the sum stays together under `*`. It
  // can also be the start of a longer form, such as the callee in `$(f)(1)` or the struct name in
  // `$(S) { x: 1 }`.
  expect_extents({
      {"$(a::b), c", Kind::Path, "$(a::b)", ", c"},
      {"$($crate::hooks::f)", Kind::Path, "$($crate::hooks::f)", ""},
      {"$crate::f", Kind::Path, "$crate::f", ""},
      {"$(f(1))", Kind::Call, "$(f(1))", ""},
      {"$($(\"s\"))", Kind::Lit, "$($(\"s\"))", ""},
      {"$(a + b) * 2", Kind::Binary, "$(a + b) * 2", ""},
      {"$(a).b()", Kind::MethodCall, "$(a).b()", ""},
      {"$(f)(1)", Kind::Call, "$(f)(1)", ""},
      {"$(S) { x: 1 }, y", Kind::Struct, "$(S) { x: 1 }", ", y"},
      {"$(E::V) = 3", Kind::Assign, "$(E::V) = 3", ""},
      {"- $(1)", Kind::Unary, "- $(1)", ""},
  });
  // The parsed path is what the fragment holds, so code that prints `path` gets plain `a :: b` to
  // work with.
  Parsed path = parse_prefix(derive_test::lex_expanded("$(a::b)"));
  ASSERT_TRUE(path.expr.ok());
  ASSERT_TRUE(path.expr->path);
  EXPECT_EQ(to_token_stream(*path.expr->path).to_string(), "a :: b");
}

TEST(ParseExpr, OperatorsNestByPrecedence) {
  struct Case {
    const char* source;
    Kind kind;
  };
  // The top kind tells which operator took the other as its operand. `a = b..c` is Assign because
  // ranges bind tighter than `=`, while `a..b || c` is Range because `||` binds tighter than `..`.
  // Casts bind tighter than `*` but looser than prefix operators: `a * b as u8` is `a * (b as
  // u8)`, and `-x as u8` is `(-x) as u8`. Assignment groups to the right, so `a = b += c` is
  // Assign; compound assignment counts as Binary. A closure body reaches as far as it can, so `||
  // a = b` is a Closure.
  const std::vector<Case> cases = {
      {"a = b = c", Kind::Assign},
      {"a += b", Kind::Binary},
      {"a = b += c", Kind::Assign},
      {"*x = 1", Kind::Assign},
      {"a + b * c", Kind::Binary},
      {"a = b..c", Kind::Assign},
      {"a..b || c", Kind::Range},
      {"a || b..c", Kind::Range},
      {"a..", Kind::Range},
      {"..b", Kind::Range},
      {"..", Kind::Range},
      {"a..=b", Kind::Range},
      {"..=b", Kind::Range},
      {"-x as u8", Kind::Cast},
      {"x as u8", Kind::Cast},
      {"x as u8 as i32", Kind::Cast},
      {"a * b as u8", Kind::Binary},
      {"x as u8 + 1", Kind::Binary},
      {"x as u8 > y", Kind::Binary},
      {"&x as *const u8", Kind::Cast},
      {"x as fn() -> u8", Kind::Cast},
      {"!a && b", Kind::Binary},
      {"a < b && c > d", Kind::Binary},
      {"a? + 1", Kind::Binary},
      {"|x| x.0", Kind::Closure},
      {"|| a = b", Kind::Closure},
      {"x = || a", Kind::Assign},
      {"{} + 1", Kind::Binary},
      {"if a {} else {}.f()", Kind::MethodCall},
      {"S { a: 1 }.a", Kind::Field},
  };
  for (const Case& c : cases) {
    auto expr = parse_all(lex_ok(c.source), parse_expr);
    ASSERT_TRUE(expr.ok()) << c.source << ": " << expr.error().messages()[0].text;
    EXPECT_EQ(static_cast<int>(expr->kind), static_cast<int>(c.kind)) << c.source;
  }
}

TEST(ParseExpr, Closures) {
  struct Case {
    const char* source;
    const char* closure;
    const char* rest;
  };
  // The body runs up to the next comma outside a group, so `|| x + 1, y` leaves `, y`. Commas
  // between the bars belong to the parameter list, and a type there may hold its own, as in `(A,
  // B)`. A body may be another closure: `|x| |y| x + y` is one expression with nothing left. With
  // a `->` type the body has to be a block; the error table has the opposite case.
  const std::vector<Case> cases = {
      {"|a, b| {}, c", "|a, b| {}", ", c"},
      {"|x: u8| -> u8 { x }, c", "|x: u8| -> u8 { x }", ", c"},
      {"|x: Vec<u8>, y: (A, B)| x", "|x: Vec<u8>, y: (A, B)| x", ""},
      {"|(a, b), &c, Foo { d, .. }, _| a", "|(a, b), &c, Foo { d, .. }, _| a", ""},
      {"|a::B(c)| c", "|a::B(c)| c", ""},
      {"|#[attr] a| a", "|#[attr] a| a", ""},
      {"move || x, y", "move || x", ", y"},
      {"async move || {}", "async move || {}", ""},
      {"async |x| x", "async |x| x", ""},
      {"static || {}", "static || {}", ""},
      {"for<'a> |x: &'a u8| x", "for<'a> |x: &'a u8| x", ""},
      {"|| x + 1, y", "|| x + 1", ", y"},
      {"|x| |y| x + y", "|x| |y| x + y", ""},
      {"|a,| a", "|a,| a", ""},
  };
  for (const Case& c : cases) {
    Parsed parsed = parse_prefix(lex_ok(c.source));
    ASSERT_TRUE(parsed.expr.ok()) << c.source << ": " << parsed.expr.error().messages()[0].text;
    EXPECT_EQ(static_cast<int>(parsed.expr->kind), static_cast<int>(Kind::Closure)) << c.source;
    EXPECT_EQ(parsed.expr->tokens.to_string(), text_of(c.closure)) << c.source;
    EXPECT_EQ(parsed.rest, text_of(c.rest)) << c.source;
  }
}

// In the head of `if`, `while`, `match` and `for`, `Path {` opens the block;
// inside any group a struct literal is allowed again.
TEST(ParseExpr, StructLiteralsAndConditionBlocks) {
  // In `if x == S {} {}` the first braces are the body of the `if`, so the second pair stays
  // unread. Parentheses, call arguments and closures inside them lift that limit, as `if x.f(|| S
  // {}) {}` shows. Braces in a `let` pattern are unaffected. Operands that may be missing must not
  // take the block either: in `for i in 0.. {}` the range has no end, and in `if break {}` the
  // `break` has no value.
  expect_extents({
      {"S { a: 1, ..base }, x", Kind::Struct, "S { a: 1, ..base }", ", x"},
      {"S { a, b, }", Kind::Struct, "S { a, b, }", ""},
      {"S { 0: a, #[cfg(x)] b: 2 }", Kind::Struct, "S { 0: a, #[cfg(x)] b: 2 }", ""},
      {"S { .. }", Kind::Struct, "S { .. }", ""},
      {"a::S::<T> {}", Kind::Struct, "a::S::<T> {}", ""},
      {"<T as Tr>::Assoc { a }", Kind::Struct, "<T as Tr>::Assoc { a }", ""},
      {"if x == S {} {}", Kind::If, "if x == S {}", "{}"},
      {"if S { a: 1 } {}", Kind::If, "if S { a: 1 }", "{}"},
      {"while x {} {}", Kind::While, "while x {}", "{}"},
      {"match s {} {}", Kind::Match, "match s {}", "{}"},
      {"for x in xs {} {}", Kind::ForLoop, "for x in xs {}", "{}"},
      {"for i in 0.. {}", Kind::ForLoop, "for i in 0.. {}", ""},
      {"if (S {}) == x {}", Kind::If, "if (S {}) == x {}", ""},
      {"if f(S {}) {}", Kind::If, "if f(S {}) {}", ""},
      {"if x.f(|| S {}) {}", Kind::If, "if x.f(|| S {}) {}", ""},
      {"if let S { a } = s {}", Kind::If, "if let S { a } = s {}", ""},
      {"if { true } {}", Kind::If, "if { true } {}", ""},
      {"if break {}", Kind::If, "if break {}", ""},
  });
}

TEST(ParseExpr, PathKeepsQualifiedSelfAndPath) {
  struct Case {
    const char* source;
    const char* qself;  // nullptr: none
    const char* path;
  };
  // For a path that starts with `<...>`, `qself` holds that part with its brackets and `path`
  // begins at the following `::`. So `<[u8]>::len` splits into `<[u8]>` and `::len`, and the two
  // together give back the source.
  const std::vector<Case> cases = {
      {"Self::on_add", nullptr, "Self::on_add"},
      {"some_function::<Self>", nullptr, "some_function::<Self>"},
      {"<T as Tr<U>>::f::<V>", "<T as Tr<U>>", "::f::<V>"},
      {"<[u8]>::len", "<[u8]>", "::len"},
      {"r#type", nullptr, "r#type"},
  };
  for (const Case& c : cases) {
    auto expr = parse_all(lex_ok(c.source), parse_expr);
    ASSERT_TRUE(expr.ok()) << c.source << ": " << expr.error().messages()[0].text;
    ASSERT_EQ(static_cast<int>(expr->kind), static_cast<int>(Kind::Path)) << c.source;
    EXPECT_EQ(expr->qself.has_value(), c.qself != nullptr) << c.source;
    if (c.qself) {
      EXPECT_EQ(expr->qself->tokens.to_string(), text_of(c.qself)) << c.source;
    }
    ASSERT_TRUE(expr->path.has_value()) << c.source;
    EXPECT_EQ(to_token_stream(*expr->path).to_string(), text_of(c.path)) << c.source;
  }
  auto turbofish = parse_all(lex_ok("f::<A, B>"), parse_expr);
  ASSERT_TRUE(turbofish.ok());
  // Arguments written with `::<` are stored on the segment they follow, here `f`, and have the
  // angle bracketed kind.
  const PathArguments& arguments = turbofish->path->segments[0].arguments;
  EXPECT_EQ(arguments.kind, PathArguments::Kind::AngleBracketed);
  EXPECT_EQ(arguments.args.size(), 2u);
}

TEST(ParseExpr, ErrorsAtTheFaultyToken) {
  struct Case {
    const char* source;
    const char* message;
    uint32_t line;
    uint32_t column;
  };
  // Position 0, 0 stands for input that ended outside any group. Inside a group the closing
  // delimiter is reported instead: `S { 0 }` fails at column 7, where the `}` is. Otherwise the
  // position is that of the first token that cannot continue the expression. In `a == b + 1 != c`
  // that is the second comparison at column 12, since `b + 1` is still a valid right side. In `x
  // as (u8)(0)` it is the second group, at column 10.
  const std::vector<Case> cases = {
      {"", "unexpected end of input, expected an expression", 0, 0},
      {"= x", "expected an expression", 1, 1},
      {"a +", "unexpected end of input, expected an expression", 0, 0},
      {"f(a, =)", "expected an expression", 1, 6},
      {"a < b < c", "comparison operators cannot be chained", 1, 7},
      {"a == b + 1 != c", "comparison operators cannot be chained", 1, 12},
      {"f(a b)", "expected `,`", 1, 5},
      {"(a b)", "expected `,`", 1, 4},
      {"[a b]", "expected `,` or `;`", 1, 4},
      {"[a; b c]", "unexpected token", 1, 7},
      {"x[a b]", "unexpected token", 1, 5},
      {"x.f::<T>", "unexpected end of input, expected parentheses", 0, 0},
      {"x.f::<T>::g()", "expected parentheses", 1, 9},
      {"x.f::g()", "expected `<`", 1, 6},
      {"x.0u8", "expected unsuffixed integer", 1, 3},
      {"x.1e5", "expected unsuffixed integer", 1, 3},
      {"x.0.1f32", "expected unsuffixed integer", 1, 3},
      {"x.", "unexpected end of input, expected identifier or integer", 0, 0},
      {"x.self", "expected identifier or integer", 1, 3},
      {"x as u8.f()", "casts cannot be followed by a method call", 1, 8},
      {"x as u8.0", "casts cannot be followed by a field access", 1, 8},
      {"x as u8.await", "casts cannot be followed by `.await`", 1, 8},
      {"x as u8?", "casts cannot be followed by `?`", 1, 8},
      {"x as u8[0]", "casts cannot be followed by indexing", 1, 8},
      {"x as (u8)(0)", "casts cannot be followed by a function call", 1, 10},
      {"a..=", "unexpected end of input, expected an expression", 0, 0},
      {"if x", "unexpected end of input, expected curly braces", 0, 0},
      {"if x {} else y", "expected `if` or curly braces", 1, 14},
      {"while x y", "expected curly braces", 1, 9},
      {"unsafe x", "expected curly braces", 1, 8},
      {"'a: x", "expected loop or block expression", 1, 5},
      {"'a loop {}", "expected `:`", 1, 4},
      {"break 'a: loop {}", "parentheses required", 1, 7},
      {"m! x", "expected delimiter", 1, 4},
      {"S { 0 }", "unexpected end of input, expected `:`", 1, 7},
      {"S { a b }", "expected `,`", 1, 7},
      {"S { ..a, b }", "unexpected token", 1, 8},
      {"S { self }", "expected identifier or integer", 1, 5},
      {"|a: u8 b| a", "expected `,`", 1, 8},
      {"|a|", "unexpected end of input, expected an expression", 0, 0},
      {"|,| a", "expected pattern", 1, 2},
      {"|x| -> u8 x", "expected curly braces", 1, 11},
      {"const x", "expected `|`", 1, 7},
      {"for in x {}", "expected pattern", 1, 5},
      {"let = x", "expected pattern", 1, 5},
      {"let x", "unexpected end of input, expected `=`", 0, 0},
      {"<T as Tr>", "unexpected end of input, expected `::`", 0, 0},
      {"<T as Tr> f", "expected `::`", 1, 11},
  };
  for (const Case& c : cases) {
    Parsed parsed = parse_prefix(lex_ok(c.source));
    ASSERT_FALSE(parsed.expr.ok()) << c.source;
    const auto& messages = parsed.expr.error().messages();
    // The parser stops at the first fault and adds no follow-up messages.
    ASSERT_EQ(messages.size(), 1u) << c.source;
    EXPECT_EQ(messages[0].text, c.message) << c.source;
    EXPECT_EQ(messages[0].start.line, c.line) << c.source;
    EXPECT_EQ(messages[0].start.column, c.column) << c.source;
  }
}

TEST(ParseExpr, LabeledValueErrorSpansTheLoop) {
  Parsed parsed = parse_prefix(lex_ok("break 'a: loop {}"));
  ASSERT_FALSE(parsed.expr.ok());
  // The start is the label at column 7, checked in the table above. The end is the last token of
  // the loop, its `{}` group at column 16, so the message covers the whole value that needs
  // parentheses.
  const auto& message = parsed.expr.error().messages()[0];
  EXPECT_EQ(message.end.column, 16u);
}

std::string repeated(std::string_view piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Each of these prefixes puts the rest of the input one level deeper, so source text alone could
// drive recursion until the stack runs out. The parser has to give an ordinary error first. A new
// prefix form that recurses belongs in this list.
TEST(ParseExpr, DeepNestingIsRefused) {
  for (std::string_view prefix : {"- ", "&", "!", "*", "|x| ", "return ", "..", "&mut "}) {
    std::string source = repeated(prefix, 10000) + "x";
    Parsed parsed = parse_prefix(lex_ok(source));
    ASSERT_FALSE(parsed.expr.ok()) << prefix;
    EXPECT_EQ(parsed.expr.error().messages()[0].text, "nesting too deep") << prefix;
  }
  // The limit must leave room for real code: 100 levels still parse, so it lies somewhere between
  // 100 and 10000 for `-`.
  std::string moderate = repeated("-", 100) + "x";
  EXPECT_TRUE(parse_all(lex_ok(moderate), parse_expr).ok());
}

TEST(ParseExpr, LongFlatChainsParse) {
  struct Case {
    std::string source;
    Kind kind;
  };
  // These chains have 100000 links, ten times the count refused above, so a link must not count as
  // a level of nesting. That covers chains whose tree leans right, such as `a = a = a` and `else
  // if`, as well as the postfix and left-leaning ones. Handling one of them by plain recursion
  // would break this test.
  const std::vector<Case> cases = {
      {repeated("a + ", 100000) + "a", Kind::Binary},
      {repeated("a = ", 100000) + "a", Kind::Assign},
      {"x" + repeated(".f()", 100000), Kind::MethodCall},
      {"x" + repeated("?", 100000), Kind::Try},
      {"x" + repeated(" as u8", 100000), Kind::Cast},
      {repeated("if a {} else ", 100000) + "{}", Kind::If},
  };
  for (const Case& c : cases) {
    auto expr = parse_all(lex_ok(c.source), parse_expr);
    // Sources here reach over a million characters, so messages show only the first 20.
    ASSERT_TRUE(expr.ok()) << c.source.substr(0, 20) << ": " << expr.error().messages()[0].text;
    EXPECT_EQ(static_cast<int>(expr->kind), static_cast<int>(c.kind)) << c.source.substr(0, 20);
  }
}

}  // namespace
}  // namespace zorv_syntax
