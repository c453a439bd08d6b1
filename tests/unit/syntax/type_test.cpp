#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_syntax {
namespace {

using derive_test::lex_ok;
using derive_test::text_of;

// A type at the start of `source`, what it prints as, and what is left.
struct Case {
  const char* source;
  const char* type;
  Type::Kind kind;
  const char* rest;
};

TEST(ParseType, EndsWhereRustSays) {
  using K = Type::Kind;
  const std::vector<Case> cases = {
      {"Vec<u8>, x", "Vec<u8>", K::Path, ", x"},
      {"a::b<c> d", "a::b<c>", K::Path, "d"},
      {"::std::vec::Vec::<u8>::Item", "::std::vec::Vec::<u8>::Item", K::Path, ""},
      {"Vec<Vec<u8>>, y", "Vec<Vec<u8>>", K::Path, ", y"},
      {"Vec<Vec<u8>>= y", "Vec<Vec<u8>>", K::Path, "= y"},
      {"Option<Vec<Vec<u8>>>>", "Option<Vec<Vec<u8>>>", K::Path, ">"},
      {"Iterator<Item = u8>, x", "Iterator<Item = u8>", K::Path, ", x"},
      {"A<'a, 3, -1, {N + 1}, _, true>", "A<'a, 3, -1, {N + 1}, _, true>", K::Path, ""},
      {"Tr<N = 3, Item: Clone + Send> x", "Tr<N = 3, Item: Clone + Send>", K::Path, "x"},
      {"Box<dyn Fn(u8) -> u8 + Send>, x", "Box<dyn Fn(u8) -> u8 + Send>", K::Path, ", x"},
      {"Box<dyn A + 'static>, x", "Box<dyn A + 'static>", K::Path, ", x"},
      {"<T as Tr>::X y", "<T as Tr>::X", K::Path, "y"},
      {"<<T as A>::B as C<D>>::E, y", "<<T as A>::B as C<D>>::E", K::Path, ", y"},
      {"<T>::X, y", "<T>::X", K::Path, ", y"},
      {"Self::Item, crate::A", "Self::Item", K::Path, ", crate::A"},
      {"&'a mut [T; 3] x", "&'a mut [T; 3]", K::Reference, "x"},
      {"&&T, x", "&&T", K::Reference, ", x"},
      {"&dyn A + Send", "&dyn A", K::Reference, "+ Send"},
      {"*const T, x", "*const T", K::Ptr, ", x"},
      {"*mut *const u8 x", "*mut *const u8", K::Ptr, "x"},
      {"[T] x", "[T]", K::Slice, "x"},
      {"[u8; N * 2], x", "[u8; N * 2]", K::Array, ", x"},
      {"(A, B), x", "(A, B)", K::Tuple, ", x"},
      {"(T,) x", "(T,)", K::Tuple, "x"},
      {"() x", "()", K::Tuple, "x"},
      {"(T) x", "(T)", K::Paren, "x"},
      {"fn(u8) -> u8 , y", "fn(u8) -> u8", K::BareFn, ", y"},
      {"fn() + Send", "fn()", K::BareFn, "+ Send"},
      {"unsafe extern \"C\" fn(x: u8, _: i8, ...) -> ! ;",
       "unsafe extern \"C\" fn(x: u8, _: i8, ...) -> !", K::BareFn, ";"},
      {"for<'a> fn(&'a u8) -> &'a u8, x", "for<'a> fn(&'a u8) -> &'a u8", K::BareFn, ", x"},
      {"impl Fn() -> u8 + Send, z", "impl Fn() -> u8 + Send", K::ImplTrait, ", z"},
      {"impl Iterator<Item = impl A> + use<'a, T> x", "impl Iterator<Item = impl A> + use<'a, T>",
       K::ImplTrait, "x"},
      {"dyn A + 'a, x", "dyn A + 'a", K::TraitObject, ", x"},
      {"dyn for<'a> Fn(&'a u8) + ?Sized x", "dyn for<'a> Fn(&'a u8) + ?Sized", K::TraitObject, "x"},
      {"Tr + Send, x", "Tr + Send", K::TraitObject, ", x"},
      {"for<'a> Tr<'a> + Send x", "for<'a> Tr<'a> + Send", K::TraitObject, "x"},
      {"(Tr) + Send x", "(Tr) + Send", K::TraitObject, "x"},
      {"! x", "!", K::Never, "x"},
      {"_, x", "_", K::Infer, ", x"},
      {"m!(x) ;", "m!(x)", K::Macro, ";"},
      {"a::m![x, y] z", "a::m![x, y]", K::Macro, "z"},
  };
  for (const Case& c : cases) {
    TokenStream tokens = lex_ok(c.source);
    ParseStream input(tokens);
    auto type = parse_type(input);
    ASSERT_TRUE(type.ok()) << c.source << ": " << type.error().messages()[0].text;
    EXPECT_EQ(type->tokens.to_string(), text_of(c.type)) << c.source;
    EXPECT_EQ(type->kind, c.kind) << c.source;
    EXPECT_EQ(input.rest().to_string(), text_of(c.rest)) << c.source;
  }
}

// `$(...)` is a fragment of a macro: a `$t:ty` is kept whole, the others
// are looked into.
TEST(ParseType, FragmentsOfAMacro) {
  using K = Type::Kind;
  const std::vector<Case> cases = {
      {"$(Vec<u8>), x", "Vec<u8>", K::Group, ", x"},
      {"$() $(u8) x", "u8", K::Group, "x"},
      {"$($(u8))", "u8", K::Group, ""},
      {"Vec<$(u8)>, x", "Vec<u8>", K::Path, ", x"},
      {"&$('a) $(T) x", "&'a T", K::Reference, "x"},
      {"dyn $(Tr) + $(Send), x", "dyn Tr + Send", K::TraitObject, ", x"},
      {"$crate::Req, x", "$crate::Req", K::Path, ", x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    TokenStream tokens = derive_test::lex_expanded(c.source);
    ParseStream input(tokens);
    auto type = parse_type(input);
    ASSERT_TRUE(type.ok()) << type.error().messages()[0].text;
    EXPECT_TRUE(derive_test::same_ignoring_spacing(
        derive_test::without_invisible_groups(type->tokens), derive_test::lex_expanded(c.type)))
        << type->tokens.to_string();
    EXPECT_EQ(type->kind, c.kind);
    EXPECT_TRUE(derive_test::same_as(derive_test::without_invisible_groups(input.rest()), c.rest));
  }
  TokenStream bad = derive_test::lex_expanded("$(u8 u16)");
  ParseStream input(bad);
  auto type = parse_type(input);
  ASSERT_FALSE(type.ok());
  EXPECT_EQ(type.error().messages()[0].text, "unexpected token");
  EXPECT_EQ(type.error().messages()[0].start.column, 6u);
}

TEST(ParseType, KeepsSpans) {
  TokenStream tokens = lex_ok("x: Vec<u8>");
  ParseStream input(tokens);
  // The two calls step over `x` and `:`, so parsing starts in the middle of the stream, at `Vec`.
  input.advance();
  input.advance();
  auto type = parse_type(input);
  ASSERT_TRUE(type.ok());
  // Columns count from 1 in the whole source: `Vec` starts at 4, `<` is at 7, `u8` at 8 and the
  // closing `>`, token 3 of the type, at 10.
  EXPECT_EQ(type->tokens[0].span().column, 4u);
  EXPECT_EQ(type->tokens[3].span().column, 10u);
}

TEST(ParseType, PathPartsOfPathAndMacroTypes) {
  struct Case {
    const char* source;
    const char* qself;  // nullptr: none
    const char* path;
  };
  // A leading `<...>` goes to qself and the path then begins with `::`. For a macro type the path
  // is the macro's name alone, without `!` and the arguments.
  const std::vector<Case> cases = {
      {"a::B<C>", nullptr, "a::B<C>"},
      {"<T as Tr>::X", "<T as Tr>", "::X"},
      {"<Vec<T>>::Item", "<Vec<T>>", "::Item"},
      {"m!(x)", nullptr, "m"},
  };
  for (const Case& c : cases) {
    auto type = parse_all(lex_ok(c.source), [](ParseStream& in) { return parse_type(in); });
    ASSERT_TRUE(type.ok()) << c.source;
    // Both directions are checked, so a qself that should not be there fails too. It has to be an
    // ASSERT because the next check dereferences qself.
    ASSERT_EQ(type->qself.has_value(), c.qself != nullptr) << c.source;
    if (c.qself) {
      EXPECT_EQ(type->qself->tokens.to_string(), text_of(c.qself)) << c.source;
    }
    ASSERT_TRUE(type->path.has_value()) << c.source;
    EXPECT_EQ(to_token_stream(*type->path).to_string(), text_of(c.path)) << c.source;
  }
}

TEST(ParseType, ErrorsPointAtTheFault) {
  struct Case {
    const char* source;
    const char* message;
    uint32_t column;
  };
  // The column is that of the first token that does not fit: in `Vec<u8 u16>` the `u16` starts at
  // column 8. Column 0 goes with the errors where the input ran out and no token was left to point
  // at.
  const std::vector<Case> cases = {
      {"*T", "expected `const` or `mut`", 2},
      {"Vec<u8 u16>", "expected `,`", 8},
      {"fn", "unexpected end of input, expected parentheses", 0},
      {"fn(u8 u16)", "expected `,`", 7},
      {"<T as Tr>", "unexpected end of input, expected `::`", 0},
      {"<T as Tr>::", "unexpected end of input, expected identifier", 0},
      {"a::fn", "expected identifier, found keyword `fn`", 4},
      {"m! x", "expected delimiters", 4},
      {"[u8; 3 4]", "unexpected token", 8},
      {"(A B)", "expected `,`", 4},
      {"dyn ,", "expected one of: lifetime, `use`, parentheses, `?`, `for`, identifier, `::`", 5},
      {"= x",
       "expected one of: parentheses, `fn`, `unsafe`, `extern`, identifier, `::`, `<`, `dyn`, "
       "`impl`, square brackets, `*`, `&`, `!`, `_`, lifetime",
       1},
  };
  for (const Case& c : cases) {
    auto type = parse_all(lex_ok(c.source), [](ParseStream& in) { return parse_type(in); });
    ASSERT_FALSE(type.ok()) << c.source;
    // This stops the test before messages()[0] is read from an empty list, and it also pins down
    // that one fault gives one message.
    ASSERT_EQ(type.error().messages().size(), 1u);
    EXPECT_EQ(type.error().messages()[0].text, c.message) << c.source;
    EXPECT_EQ(type.error().messages()[0].start.column, c.column) << c.source;
  }
}

std::string repeated(const std::string& piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Wraps `u8` in `depth` pairs of parentheses, from the inside out. The groups are built by hand
// because text nested this deeply would not get through the lexer.
TokenStream nested_parens(size_t depth) {
  TokenStream inner = lex_ok("u8");
  for (size_t i = 0; i < depth; ++i) {
    TokenStream outer;
    outer.push(Group(Delimiter::Parenthesis, std::move(inner)));
    // `inner` was moved from above; this assignment makes it usable for the next round and for the
    // return.
    inner = std::move(outer);
  }
  return inner;
}

TEST(ParseType, DeepNestingIsRefused) {
  // Each source nests through a different piece of type syntax: references, generic arguments,
  // pointers and the return type of a bound. Their groups are not nested in each other, so the
  // lexer lets them pass and the parser has to count the depth itself.
  const std::vector<TokenStream> inputs = {
      lex_ok(repeated("&", 10000) + "u8"),
      lex_ok(repeated("Vec<", 10000) + "u8" + repeated(">", 10000)),
      lex_ok(repeated("*const ", 10000) + "u8"),
      lex_ok(repeated("impl Fn() -> ", 10000) + "u8"),
  };
  for (const TokenStream& tokens : inputs) {
    auto type = parse_all(tokens, [](ParseStream& in) { return parse_type(in); });
    ASSERT_FALSE(type.ok());
    // Checking the text makes sure that the depth was the reason for the refusal and not some
    // other syntax error.
    EXPECT_EQ(type.error().messages()[0].text, kNestingMessage);
  }
  // Deeper than the lexer allows, as the compiler may hand them over.
  TokenStream parens = nested_parens(1000);
  auto type = parse_all(parens, [](ParseStream& in) { return parse_type(in); });
  ASSERT_FALSE(type.ok());
  EXPECT_EQ(type.error().messages()[0].text, kNestingMessage);
}

TEST(ParseType, NestingWithinTheLimitIsAccepted) {
  // With two levels the third source would read `A<A<T + S> + S>`. The `+` that turns a level into
  // a list of bounds comes only after everything nested in it, so parsing each level a second time
  // on seeing it would double the work per level, about 2^80 visits to the innermost `T`.
  const std::vector<std::string> sources = {
      repeated("&", 200) + "u8",
      repeated("Vec<", 80) + "u8" + repeated(">", 80),
      // A parser that tried each level twice would never finish this one.
      repeated("A<", 80) + "T" + repeated(" + S>", 80),
  };
  for (const std::string& source : sources) {
    auto type = parse_all(lex_ok(source), [](ParseStream& in) { return parse_type(in); });
    EXPECT_TRUE(type.ok()) << source;
  }
}

}  // namespace
}  // namespace zorv_syntax
