/*
 * Reads one Rust type from the front of a stream, leaves the stream just after it and records
 * which kind of type it was. parse_type_kind chooses the form from the first tokens and hands over
 * to one helper per form; types nested inside go back through skip_type, which checks them and
 * keeps nothing. Only a type asked for through parse_type or parse_type_into gets its tokens
 * stored. The allow_plus flag says whether a `+` after the type belongs to it: true inside
 * delimiters, false after `&`, `*` and `->`.
 */
#include "zorv_syntax/src/internal/grammar.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_syntax {

namespace {

Result<Type::Kind> parse_invisible_group(ParseStream& input) {
  ParseStream inner = input.advance_group(Delimiter::None).content;
  ZORV_CHECK(grammar::skip_type(inner, true));
  ZORV_CHECK(inner.expect_end());
  return Type::Kind::Group;
}

// `()`, `(T)`, `(T,)`, `(A, B)`; `(Tr) + Send` is a trait object.
Result<Type::Kind> parse_paren_or_tuple(ParseStream& input, bool allow_plus) {
  // The group is stepped over in `input` at once; `inner` walks its contents separately, so a `+`
  // behind the parentheses is looked for on `input`.
  ParseStream inner = input.advance_group(Delimiter::Parenthesis).content;
  if (inner.is_empty()) return Type::Kind::Tuple;
  ZORV_CHECK(grammar::skip_type(inner, true));
  if (inner.is_empty()) {
    // Where no plus is allowed, as in `&(Tr) + Send`, the type ends at the parenthesis and the `+`
    // stays for the caller.
    if (!allow_plus || !input.peek_punct('+')) return Type::Kind::Paren;
    input.advance();
    ZORV_CHECK(grammar::parse_bounds(input, true));
    return Type::Kind::TraitObject;
  }
  // A comma is what makes a tuple: `(T,)` takes the comma, finds the end and breaks, while `(A,
  // B)` takes the comma, then B, and leaves by the loop condition.
  while (!inner.is_empty()) {
    ZORV_CHECK(inner.parse_punct(','));
    if (inner.is_empty()) break;
    ZORV_CHECK(grammar::skip_type(inner, true));
  }
  return Type::Kind::Tuple;
}

// `[T]` or `[T; N]`.
Result<Type::Kind> parse_slice_or_array(ParseStream& input) {
  ParseStream inner = input.advance_group(Delimiter::Bracket).content;
  // `[]` fails here, since an element type is required.
  ZORV_CHECK(grammar::skip_type(inner, true));
  if (inner.is_empty()) return Type::Kind::Slice;
  ZORV_CHECK(inner.parse_punct(';'));
  ZORV_CHECK(parse_expr(inner));
  ZORV_CHECK(inner.expect_end());
  return Type::Kind::Array;
}

Result<Type::Kind> parse_reference(ParseStream& input) {
  input.advance();
  if (input.peek_lifetime()) ZORV_CHECK(parse_lifetime(input));
  if (input.peek_keyword("mut")) input.advance();
  // The referent may not take a `+`: from `&A + B` this reads `A` and stops before the plus.
  ZORV_CHECK(grammar::skip_type(input, false));
  return Type::Kind::Reference;
}

Result<Type::Kind> parse_ptr(ParseStream& input) {
  input.advance();
  Lookahead lookahead(input);
  // One of the two words is mandatory, so `*T` is an error.
  if (!lookahead.peek_keyword("const") && !lookahead.peek_keyword("mut")) {
    return lookahead.error();
  }
  input.advance();
  ZORV_CHECK(grammar::skip_type(input, false));
  return Type::Kind::Ptr;
}

bool peek_bare_fn_start(const ParseStream& input) {
  return input.peek_keyword("fn") || input.peek_keyword("unsafe") || input.peek_keyword("extern");
}

// The arguments of a `fn` pointer: `A`, `name: A`, `_: A`, and a last `...`.
Result<void> parse_bare_fn_args(ParseStream& inner) {
  while (!inner.is_empty()) {
    ZORV_CHECK(parse_outer_attributes(inner));
    if (inner.peek_op("...")) {
      ZORV_CHECK(inner.parse_op("..."));
      // Nothing may follow the dots, not even a comma.
      return inner.expect_end();
    }
    // A name counts only before a single colon: `x: A` drops `x` and `:`, while in `a::B` the
    // colon is half of `::`, so the whole is read as a type.
    bool named = inner.peek_any_ident() && inner.peek_punct(':', 1) && !inner.peek_op("::", 1);
    if (named) {
      inner.advance();
      inner.advance();
    }
    ZORV_CHECK(grammar::skip_type(inner, true));
    if (inner.is_empty()) break;
    ZORV_CHECK(inner.parse_punct(','));
  }
  return {};
}

// `for<'a> unsafe extern "C" fn(A) -> R`.
Result<Type::Kind> parse_bare_fn(ParseStream& input) {
  if (input.peek_keyword("for")) ZORV_CHECK(grammar::parse_bound_lifetimes(input));
  if (input.peek_keyword("unsafe")) input.advance();
  if (input.peek_keyword("extern")) {
    input.advance();
    // The ABI string is optional: `extern fn()` goes straight on to `fn`.
    if (input.peek_literal()) ZORV_CHECK(input.parse_lit_str());
  }
  ZORV_CHECK(input.parse_keyword("fn"));
  ZORV_ASSIGN_OR_RETURN(Delimited args, input.parse_group(Delimiter::Parenthesis));
  ZORV_CHECK(parse_bare_fn_args(args.content));
  if (input.peek_op("->")) {
    ZORV_CHECK(input.parse_op("->"));
    ZORV_CHECK(grammar::skip_type(input, false));
  }
  return Type::Kind::BareFn;
}

// Both a `fn` pointer and a trait bound can begin with `for<'a>`. The lookahead runs on a fork, so
// `input` still stands before `for` and the chosen parser reads the lifetimes itself.
bool peek_bare_fn_after_for(const ParseStream& input) {
  ParseStream fork = input.fork();
  if (!grammar::parse_bound_lifetimes(fork).ok()) return false;
  return peek_bare_fn_start(fork);
}

Result<Type::Kind> parse_bound_list(ParseStream& input, bool allow_plus, Type::Kind kind) {
  input.advance();
  ZORV_CHECK(grammar::parse_bounds(input, allow_plus));
  return kind;
}

Result<Type::Kind> parse_bare_trait_object(ParseStream& input, bool allow_plus) {
  ZORV_CHECK(grammar::parse_bounds(input, allow_plus));
  return Type::Kind::TraitObject;
}

// `<T as Tr>::X`: the qualified self, then the segments after its `>::`.
Result<Type::Kind> parse_qualified_path(ParseStream& input, Type& type) {
  ParseStream start = input.fork();
  input.advance();
  ZORV_CHECK(grammar::skip_type(input, true));
  if (input.peek_keyword("as")) {
    input.advance();
    ZORV_CHECK(parse_path(input));
  }
  ZORV_CHECK(input.parse_punct('>'));
  // Taken before the path is read, so for `<T as Tr>::X` it holds `<T as Tr>` and no more. The
  // `::` is only peeked at, which leaves it for parse_path.
  type.qself = QSelf{input.consumed_since(start)};
  if (!input.peek_op("::")) return input.error("expected `::`");
  ZORV_ASSIGN_OR_RETURN(type.path, parse_path(input));
  return Type::Kind::Path;
}

// A path type, a macro type `m!(...)`, or a bare trait object `Tr + Send`.
Result<Type::Kind> parse_path_type(ParseStream& input, bool allow_plus, Type& type) {
  ZORV_ASSIGN_OR_RETURN(type.path, parse_path(input));
  if (input.peek_punct('!') && !input.peek_op("!=")) {
    input.advance();
    // The body may have any delimiter and its contents are not looked at; the macro's path stays
    // in `type.path`.
    const TokenTree* body = input.peek();
    if (!body || !body->is_group()) return input.error("expected delimiters");
    input.advance();
    return Type::Kind::Macro;
  }
  if (allow_plus && input.peek_punct('+')) {
    input.advance();
    // A trailing plus, as in `Tr +`, is accepted.
    if (grammar::peek_bound_start(input)) ZORV_CHECK(grammar::parse_bounds(input, true));
    // The path read above was merely the first bound, and a trait object carries no path of its
    // own.
    type.path.reset();
    return Type::Kind::TraitObject;
  }
  return Type::Kind::Path;
}

// The kind of the type; its path, when it has one, goes into `type`.
Result<Type::Kind> parse_type_kind(ParseStream& input, bool allow_plus, Type& type) {
  if (input.peek_group(Delimiter::None)) return parse_invisible_group(input);
  if (input.peek_keyword("for")) {
    if (peek_bare_fn_after_for(input)) return parse_bare_fn(input);
    return parse_bare_trait_object(input, allow_plus);
  }
  // Most types start with a plain name, which none of the other forms can:
  // it needs no lookahead.
  if (input.peek_ident()) return parse_path_type(input, allow_plus, type);
  Lookahead lookahead(input);
  if (lookahead.peek_group(Delimiter::Parenthesis)) return parse_paren_or_tuple(input, allow_plus);
  if (lookahead.peek_keyword("fn") || lookahead.peek_keyword("unsafe") ||
      lookahead.peek_keyword("extern")) {
    return parse_bare_fn(input);
  }
  if (lookahead.peek_ident() || lookahead.peek_op("::") || grammar::peek_path_start(input)) {
    return parse_path_type(input, allow_plus, type);
  }
  if (lookahead.peek_punct('<')) return parse_qualified_path(input, type);
  if (lookahead.peek_keyword("dyn")) {
    return parse_bound_list(input, allow_plus, Type::Kind::TraitObject);
  }
  if (lookahead.peek_keyword("impl")) {
    return parse_bound_list(input, allow_plus, Type::Kind::ImplTrait);
  }
  if (lookahead.peek_group(Delimiter::Bracket)) return parse_slice_or_array(input);
  if (lookahead.peek_punct('*')) return parse_ptr(input);
  if (lookahead.peek_punct('&')) return parse_reference(input);
  if (lookahead.peek_punct('!')) {
    input.advance();
    return Type::Kind::Never;
  }
  if (lookahead.peek_keyword("_")) {
    input.advance();
    return Type::Kind::Infer;
  }
  if (lookahead.peek_lifetime()) return parse_bare_trait_object(input, allow_plus);
  return lookahead.error();
}

// All of a type but its tokens, which only the callers that keep it need.
Result<void> parse_type_shape(ParseStream& input, bool allow_plus, Type& type) {
  // The guard lives until this function returns, so it spans the nested types too, each of which
  // comes back through here and takes its own.
  ZORV_ASSIGN_OR_RETURN(auto guard, input.descend());
  ZORV_ASSIGN_OR_RETURN(type.kind, parse_type_kind(input, allow_plus, type));
  return {};
}

}  // namespace

Result<Type> parse_type(ParseStream& input) { return grammar::parse_type(input, true); }

Result<Type> grammar::parse_type(ParseStream& input, bool allow_plus) {
  Type type{};
  ZORV_CHECK(parse_type_into(input, allow_plus, type));
  return type;
}

// Pass a fresh `type`: a path or qualified self already in it is not cleared for kinds that have
// none. After an error it may be partly filled, with its tokens not set.
Result<void> grammar::parse_type_into(ParseStream& input, bool allow_plus, Type& type) {
  ParseStream start = input.fork();
  ZORV_CHECK(parse_type_shape(input, allow_plus, type));
  type.tokens = input.consumed_since(start);
  return {};
}

Result<void> grammar::skip_type(ParseStream& input, bool allow_plus) {
  Type type{};
  return parse_type_shape(input, allow_plus, type);
}

}  // namespace zorv_syntax
