// Attribute arguments in nested-list form: `#[name(key, key = value, key(...))]`.
#pragma once

#include <functional>
#include <string>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/parse.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_syntax {

// One item of the list, handed to the caller's logic with the cursor right
// after the item's path. The logic reads whatever the key takes (nothing for
// a flag); the list parser then requires a `,` or the end of the list.
class ParseNestedMeta {
 public:
  ParseNestedMeta(Path path, ParseStream& input) : path(std::move(path)), input(input) {}

  Path path;
  ParseStream& input;

  // Consumes `=` ("expected `=`") and returns the stream positioned after it.
  Result<ParseStream*> value();
  // Parses a parenthesised nested list after the key with the same rules.
  Result<void> parse_nested_meta(const std::function<Result<void>(ParseNestedMeta&)>& logic);
  // An error spanned over the key's path.
  Error error(const std::string& message) const;
};

using NestedMetaLogic = std::function<Result<void>(ParseNestedMeta&)>;

// The comma-separated items of `input` (an empty list and a trailing comma
// accepted). A key that is no path fails with "unexpected literal in nested
// attribute, expected ident" or "unexpected token in nested attribute,
// expected ident"; anything but `,` after an item with "expected `,`".
Result<void> parse_nested_meta(ParseStream& input, const NestedMetaLogic& logic);

// The arguments of `attr` as a nested list. An attribute without a list
// fails with "expected attribute arguments in parentheses: #[name(...)]" at
// its path, one of the form `#[name = value]` with "expected parentheses:
// #[name(...)]" at the `=`. Any delimiter of the list is accepted.
Result<void> parse_nested_meta(const Attribute& attr, const NestedMetaLogic& logic);

// The stream inside the attribute's list delimiters, with the same two
// errors for an attribute without a list.
Result<ParseStream> attribute_args(const Attribute& attr);

// Parses the attribute's whole argument list with `parse`; leftover tokens
// give "unexpected token".
template <class F>
auto parse_args(const Attribute& attr, F parse) -> decltype(parse(std::declval<ParseStream&>())) {
  ZORV_ASSIGN_OR_RETURN(auto input, attribute_args(attr));
  auto result = parse(input);
  if (!result.ok()) return result;
  if (auto end_check = input.expect_end(); !end_check.ok()) return std::move(end_check).error();
  return result;
}

}  // namespace zorv_syntax
