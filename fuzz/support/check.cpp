/*
 * Compares token streams and derive outcomes, and sends tokens through the printer and lexer or
 * through the bridge and back to see that they survive. The first difference ends the process
 * through fail(), so a check that returns has found none. Spans count only in identical(), which
 * compares two results from the same input; the round trips go through same_tokens.
 */
#include "fuzz/support/check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "zorv_ecs_macros/src/bridge.h"
#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/lexer.h"
#include "zorv_syntax/src/parse.h"

namespace zorv_fuzz {

using zorv_syntax::TokenStream;
using zorv_syntax::TokenTree;

// A string_view need not end in a null byte, so each length is passed as the precision of `%.*s`.
void fail(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "\n==zorv_fuzz== %.*s\n%.*s\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// Only a Stop is an accepted failure. The other handlers end in fail(), which does not return, so
// they need no Outcome.
Outcome run_derive(TokenStream (*derive)(const TokenStream&), const TokenStream& input) {
  try {
    return derive(input);
  } catch (const zorv_syntax::Stop& stop) {
    return std::string(stop.what());
  } catch (const std::exception& error) {
    fail("a derive threw something other than a stop", error.what());
  } catch (...) {
    // Reached by thrown values that do not derive from std::exception and so carry no message to
    // print.
    fail("a derive threw something other than a stop");
  }
}

namespace {

bool identical_tree(const TokenTree& a, const TokenTree& b) {
  // Equal indexes mean both trees are of the same kind, so the tests on `a` below also hold for
  // `b`.
  if (a.variant().index() != b.variant().index() || !(a.span() == b.span())) return false;
  if (a.is_group()) {
    return a.group().delimiter() == b.group().delimiter() &&
           a.group().span_open() == b.group().span_open() &&
           a.group().span_close() == b.group().span_close() &&
           identical(a.group().stream(), b.group().stream());
  }
  if (a.is_ident()) return a.ident() == b.ident();
  if (a.is_punct()) {
    return a.punct().as_char() == b.punct().as_char() && a.punct().spacing() == b.punct().spacing();
  }
  return a.literal().repr() == b.literal().repr();
}

// Nesting of groups, invisible ones included: 0 for a flat stream, 2 for `(a [b])`.
size_t depth(const TokenStream& tokens) {
  size_t deepest = 0;
  for (const TokenTree& tree : tokens) {
    if (tree.is_group()) deepest = std::max(deepest, 1 + depth(tree.group().stream()));
  }
  return deepest;
}

// A joint punctuation that no punctuation follows made alone: user tokens
// keep the spacing of their source, which printing cannot show once they
// stand elsewhere, and which means nothing there. Invisible groups print as
// their contents, so their tokens stand in the stream around them.
TokenStream normalized(const TokenStream& tokens) {
  TokenStream out;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const TokenTree& tree = tokens[i];
    if (tree.is_group() && tree.group().delimiter() == zorv_syntax::Delimiter::None) {
      // Splices the contents in place of the group, at any depth, since the recursion has already
      // flattened the groups inside it.
      out.extend(normalized(tree.group().stream()));
    } else if (tree.is_group()) {
      const zorv_syntax::Group& group = tree.group();
      out.push(zorv_syntax::Group(group.delimiter(), normalized(group.stream()), group.span(),
                                  group.span_open(), group.span_close()));
    } else if (tree.is_punct() && tree.punct().spacing() == zorv_syntax::Spacing::Joint &&
               !(i + 1 < tokens.size() && tokens[i + 1].is_punct())) {
      // A joint `=` before `>` keeps its spacing, while a joint `&` before an identifier is made
      // alone.
      out.push(zorv_syntax::Punct(tree.punct().as_char(), zorv_syntax::Spacing::Alone,
                                  tree.punct().span()));
    } else {
      out.push(tree);
    }
  }
  return out;
}

}  // namespace

bool identical(const TokenStream& a, const TokenStream& b) {
  // The sizes are compared first because std::equal with three iterators reads as many trees from
  // `b` as `a` has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), identical_tree);
}

void check_identical(const Outcome& first, const Outcome& second) {
  // Past this test both hold the same alternative, so the std::get calls on `second` below cannot
  // throw.
  if (first.index() != second.index()) fail("the same input gave a stop once and tokens once");
  if (const auto* message = std::get_if<std::string>(&first)) {
    if (*message != std::get<std::string>(second)) {
      fail("the same input stopped with two messages", *message + "\n" + std::get<1>(second));
    }
  } else if (!identical(std::get<TokenStream>(first), std::get<TokenStream>(second))) {
    fail("the same input gave two outputs", std::get<TokenStream>(first).to_string());
  }
}

void check_round_trip(const TokenStream& tokens) {
  const std::string text = tokens.to_string();
  // Comes after to_string(), so that deeply nested streams still exercise the printer.
  if (depth(tokens) >= zorv_syntax::kMaxNesting) return;
  auto again = zorv_syntax::lex(text);
  if (!again) fail("printed tokens do not lex", text);
  // Both sides are normalized, because the printed text loses invisible groups and some spacing.
  if (!zorv_syntax::same_tokens(normalized(tokens), normalized(*again))) {
    fail("printed tokens lex to other tokens", text + "\n" + again->to_string());
  }
}

void check_encoding(const TokenStream& tokens) {
  // Runs before the depth test, so deep streams pass through the codec too, though their result is
  // not judged.
  auto decoded = zorv_ecs_macros::bridge::decode(zorv_ecs_macros::bridge::encode(tokens));
  if (depth(tokens) >= zorv_syntax::kMaxNesting) return;
  if (!decoded) fail("encoded tokens do not decode", tokens.to_string());
  // Compared without normalized(), as no printed text lies between the two streams.
  if (!zorv_syntax::same_tokens(tokens, *decoded)) {
    fail("encoded tokens decode to other tokens", tokens.to_string());
  }
}

}  // namespace zorv_fuzz
