/*
 * Reads attribute arguments as a comma-separated list of keys. `attribute_args` opens the
 * attribute's list as a stream, and the loop in `parse_nested_meta` reads a path from it, hands
 * that to the caller's logic and then asks for a comma. The logic reads from the very same stream,
 * so whatever it leaves of a value makes the comma check fail. A parenthesised list after a key
 * runs through the same loop on a stream of its own.
 */
#include "zorv_syntax/src/meta.h"

namespace zorv_syntax {

namespace {

// One segment of an item's path; keywords such as `crate` or `type` are keys too.
Result<Ident> parse_key_segment(ParseStream& input) {
  if (input.is_empty()) return input.error("expected nested attribute");
  if (input.peek_any_ident()) return input.advance().ident();
  if (input.peek_literal()) {
    return input.error("unexpected literal in nested attribute, expected ident");
  }
  return input.error("unexpected token in nested attribute, expected ident");
}

// Precondition: the input is at `::`.
Colon2 take_colon2(ParseStream& input) {
  Punct first = input.advance().punct();
  Punct second = input.advance().punct();
  return Colon2{first, second};
}

Result<Path> parse_key(ParseStream& input) {
  Path path;
  if (input.peek_op("::")) path.leading_colon = take_colon2(input);
  // A key takes no generic arguments, so those of the segment stay empty.
  path.segments.push_value(PathSegment{ZORV_TRY(parse_key_segment(input)), {}});
  while (input.peek_op("::")) {
    path.segments.push_punct(take_colon2(input));
    path.segments.push_value(PathSegment{ZORV_TRY(parse_key_segment(input)), {}});
  }
  return path;
}

// `a::b` as the user wrote it, for messages.
std::string path_text(const Path& path) {
  std::string text = path.leading_colon ? "::" : "";
  for (size_t i = 0; i < path.segments.size(); ++i) {
    if (i > 0) text += "::";
    text += path.segments[i].ident.to_string();
  }
  return text;
}

}  // namespace

Result<ParseStream*> ParseNestedMeta::value() {
  ZORV_TRY(input.parse_punct('='));
  return &input;
}

Result<void> ParseNestedMeta::parse_nested_meta(const NestedMetaLogic& logic) {
  if (!input.peek_group(Delimiter::Parenthesis)) return input.error("expected parentheses");
  // Held until the nested walk is over, so that lists inside lists add up against kMaxNesting and
  // recursion has a bound.
  auto guard = ZORV_TRY(input.descend());
  // This also moves the outer stream past the closing parenthesis, where its own loop expects a
  // comma or the end.
  ParseStream nested = input.advance_group(Delimiter::Parenthesis).content;
  return zorv_syntax::parse_nested_meta(nested, logic);
}

Error ParseNestedMeta::error(const std::string& message) const {
  return Error::spanned(path, message);
}

Result<void> parse_nested_meta(ParseStream& input, const NestedMetaLogic& logic) {
  while (!input.is_empty()) {
    ParseNestedMeta meta(ZORV_TRY(parse_key(input)), input);
    ZORV_CHECK(logic(meta));
    if (input.is_empty()) break;
    ZORV_TRY(input.parse_punct(','));
  }
  return {};
}

Result<void> parse_nested_meta(const Attribute& attr, const NestedMetaLogic& logic) {
  // The stream lives just for this call, so the logic must not keep the pointer that `value`
  // returns.
  auto input = ZORV_TRY(attribute_args(attr));
  return parse_nested_meta(input, logic);
}

Result<ParseStream> attribute_args(const Attribute& attr) {
  const Meta& meta = attr.meta;
  switch (meta.kind) {
    case Meta::Kind::Path:
      return Error::spanned(meta.path, "expected attribute arguments in parentheses: #[" +
                                           path_text(meta.path) + "(...)]");
    case Meta::Kind::NameValue:
      return Error(meta.eq->span(), "expected parentheses: #[" + path_text(meta.path) + "(...)]");
    case Meta::Kind::List:
      break;
  }
  // The closing delimiter serves as the end position: an argument missing at the end of the list
  // is reported there.
  return ParseStream(meta.list->stream(), meta.list->span_close());
}

}  // namespace zorv_syntax
