// The one shape of every derive: parse the item, ask for the crate's path at
// the point the derive fixes, read the attribute record, expand, and turn an
// error into compile-error output.
#pragma once

#include <optional>
#include <utility>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/syntax.h"
#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros {

// A manifest that cannot be read stops the derive where the path is asked
// for, so that point decides which of a stop and an item's error is seen.
enum class PathAt { before_parse, after_parse, after_attributes };

// The lookup of a crate's path, made once at its point.
class PathSource {
 public:
  PathSource(zorv_syntax::Path (*lookup)(), PathAt at) : lookup_(lookup), at_(at) {}

  void reach(PathAt point) {
    if (point == at_ && !path_) path_ = lookup_();
  }
  // The path, looked up now if its point was never reached.
  const zorv_syntax::Path& path() {
    if (!path_) path_ = lookup_();
    return *path_;
  }

 private:
  zorv_syntax::Path (*lookup_)();
  PathAt at_;
  std::optional<zorv_syntax::Path> path_;
};

// What an expansion reads beside its attribute record.
struct DeriveCall {
  const zorv_syntax::TokenStream& tokens;  // the item as written: names must not collide with it
  const zorv_syntax::DeriveInput& input;
  const zorv_syntax::Path& path;
};

// The record of a derive that reads no attributes before its path.
struct NoAttributes {};
inline zorv_syntax::Result<NoAttributes> no_attributes(const zorv_syntax::DeriveInput&) {
  return NoAttributes{};
}

// Steps two to four on a parsed item; `read` returns a Result of the record,
// `expand` a token stream or a Result of one.
template <class Read, class Expand>
zorv_syntax::Result<zorv_syntax::TokenStream> derive_item(const zorv_syntax::TokenStream& tokens,
                                                          const zorv_syntax::DeriveInput& input,
                                                          PathSource path, Read read,
                                                          Expand expand) {
  path.reach(PathAt::after_parse);
  auto record = read(input);
  if (!record) return std::move(record).error();
  path.reach(PathAt::after_attributes);
  return expand(DeriveCall{tokens, input, path.path()}, std::move(record).value());
}

// A parsed item's result as the derive's output.
inline zorv_syntax::TokenStream compile_errors(zorv_syntax::Result<zorv_syntax::TokenStream> out) {
  return out ? std::move(out).value() : out.error().to_compile_error();
}

template <class Read, class Expand>
zorv_syntax::TokenStream derive(const zorv_syntax::TokenStream& tokens, PathSource path, Read read,
                                Expand expand) {
  path.reach(PathAt::before_parse);
  auto input = zorv_syntax::parse_derive_input(tokens);
  if (!input) return input.error().to_compile_error();
  return compile_errors(derive_item(tokens, *input, std::move(path), read, expand));
}

template <class Expand>
zorv_syntax::TokenStream derive(const zorv_syntax::TokenStream& tokens, PathSource path,
                                Expand expand) {
  return derive(tokens, std::move(path), no_attributes,
                [&](const DeriveCall& call, NoAttributes) { return expand(call); });
}

// A derive whose body takes the parsed item and the tokens it came from.
template <class Body>
zorv_syntax::TokenStream derive_parsed(const zorv_syntax::TokenStream& tokens, Body body) {
  auto input = zorv_syntax::parse_derive_input(tokens);
  if (!input) return input.error().to_compile_error();
  return compile_errors(body(tokens, *input));
}

}  // namespace zorv_ecs_macros
