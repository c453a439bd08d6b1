/*
 * Reads paths such as `a::B<T>::c` from a token stream, builds them from text and writes them back
 * as tokens. The public path parsers differ only in the PathStyle they hand to
 * parse_path_in_style, which takes an identifier, its arguments and a `::` in turn until no `::`
 * follows. Angle arguments lead on into the grammar's type, bound and const parsers, which move
 * the cursor; a fork taken beforehand then gives the tokens passed. Arguments print from those
 * saved tokens and not from the parsed `args` list, so a change to `args` alone does not show in
 * the output.
 */
#include <string>
#include <string_view>

#include "zorv_syntax/src/internal/grammar.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_syntax {

namespace {

// Bare: type form, but without the parenthesized arguments of `Fn(A) -> B`.
enum class PathStyle { Type, Bare, Expr, Mod };

// `$crate` is the identifier a `macro_rules!` expansion hands over for the
// crate that defined the macro: a path root like `crate`.
bool is_path_keyword(const TokenTree& tree) {
  return tree.is_ident("self") || tree.is_ident("Self") || tree.is_ident("super") ||
         tree.is_ident("crate") || tree.is_ident("$crate");
}

// The segment's identifier, taken where it stands, or null (and nothing
// taken) when the next token cannot begin a segment.
const Ident* take_segment_ident(ParseStream& input, PathStyle style) {
  // Mod style takes keywords as segments; the other styles take a non-keyword or one of the path
  // keywords. The pointer refers to the token itself, so the caller copies the identifier into its
  // path.
  bool found = style == PathStyle::Mod ? input.peek_any_ident() : grammar::peek_path_segment(input);
  return found ? &input.advance().ident() : nullptr;
}

// Call this only where take_segment_ident has just returned null for the same style: the parse
// called here then fails and has an error to hand over.
Error segment_ident_error(ParseStream& input, PathStyle style) {
  return style == PathStyle::Mod ? input.parse_any_ident().error() : input.parse_ident().error();
}

Result<Colon2> parse_colon2(ParseStream& input) {
  ZORV_ASSIGN_OR_RETURN(auto puncts, input.parse_op("::"));
  return Colon2{puncts[0], puncts[1]};
}

// `Item`, `Item<'a>`: what may stand before the `=` of a binding or the
// `:` of a constraint.
bool is_associated_name(const Type& type) {
  // A lone type parameter `T` passes this test too, so a true result only permits a binding or
  // constraint; the token after the name decides. `<A as B>::C`, `::Item`, `a::Item` and `Fn(A)`
  // are ruled out.
  if (type.kind != Type::Kind::Path || type.qself || type.path->leading_colon) return false;
  return type.path->segments.size() == 1 &&
         type.path->segments[0].arguments.kind != PathArguments::Kind::Parenthesized;
}

// A type, or the name of a binding `Item = T`, `N = 3` or constraint
// `Item: Bound`, then what follows it. `start` is where the argument began.
Result<GenericArgument> parse_type_or_associated(ParseStream& input, const ParseStream& start) {
  // Assigned rather than initialized: GCC 12 at -O2 otherwise takes the
  // moved-into path for uninitialized.
  Type type;
  ZORV_ASSIGN_OR_RETURN(type, grammar::parse_type(input, true));
  // A plain type argument is its type's tokens: they need no second copy.
  auto plain = [&] { return GenericArgument{GenericArgument::Kind::Type, std::move(type.tokens)}; };
  // After `a::B` a following `=` is left unread, and parse_angle_arguments then refuses it because
  // it wants a `,` or `>` there.
  if (!is_associated_name(type)) return plain();
  GenericArgument::Kind kind = GenericArgument::Kind::Type;
  if (grammar::peek_single_eq(input)) {
    input.advance();
    // `N = 3` becomes AssocConst and `Item = u8` AssocType. `N = LIMIT` also becomes AssocType,
    // because a path does not count as a const in peek_const_argument.
    if (grammar::peek_const_argument(input)) {
      ZORV_CHECK(grammar::parse_const_argument(input));
      kind = GenericArgument::Kind::AssocConst;
    } else {
      ZORV_CHECK(grammar::skip_type(input, true));
      kind = GenericArgument::Kind::AssocType;
    }
  } else if (grammar::peek_single_colon(input)) {
    input.advance();
    ZORV_CHECK(grammar::parse_bounds(input, true));
    kind = GenericArgument::Kind::Constraint;
  }
  if (kind == GenericArgument::Kind::Type) return plain();
  // `start` lies before the name, so the tokens hold the whole of `Item = T`, not just the part
  // after the `=`.
  return GenericArgument{kind, input.consumed_since(start)};
}

Result<GenericArgument> parse_generic_argument(ParseStream& input) {
  ParseStream start = input.fork();
  GenericArgument::Kind kind;
  // What the first tokens settle is tested first, and the rest goes to the type parser. A const
  // passed by name, as `LIMIT` in `Foo<LIMIT>`, therefore comes out as Kind::Type.
  if (input.peek_lifetime()) {
    ZORV_CHECK(parse_lifetime(input));
    kind = GenericArgument::Kind::Lifetime;
  } else if (grammar::peek_const_argument(input)) {
    ZORV_CHECK(grammar::parse_const_argument(input));
    kind = GenericArgument::Kind::Const;
  } else {
    return parse_type_or_associated(input, start);
  }
  return GenericArgument{kind, input.consumed_since(start)};
}

// `(A, B) -> R` of `Fn(A, B) -> R`.
Result<PathArguments> parse_parenthesized_arguments(ParseStream& input) {
  // The caller has already seen the parenthesized group, which advance_group requires. Forking
  // before the group is taken keeps the parentheses themselves in the saved tokens.
  ParseStream start = input.fork();
  ParseStream inner = input.advance_group(Delimiter::Parenthesis).content;
  while (!inner.is_empty()) {
    ZORV_CHECK(grammar::skip_type(inner, true));
    // The last type needs no comma, so `(A)` ends here, while `(A,)` ends at the loop's own test
    // after the comma. `()` never enters the loop.
    if (inner.is_empty()) break;
    ZORV_CHECK(inner.parse_punct(','));
  }
  if (input.peek_op("->")) {
    ZORV_CHECK(input.parse_op("->"));
    ZORV_CHECK(grammar::skip_type(input, false));
  }
  // The types were only checked and skipped; they survive in `tokens`, and `args` stays empty for
  // this kind.
  PathArguments arguments;
  arguments.kind = PathArguments::Kind::Parenthesized;
  arguments.tokens = input.consumed_since(start);
  return arguments;
}

// Into the segment's place: most segments have no arguments, and an empty
// set of them need not be built and moved there.
Result<void> parse_segment_arguments(ParseStream& input, PathStyle style,
                                     PathArguments& arguments) {
  if (style == PathStyle::Mod) return {};
  // The `::` fills places 0 and 1, so the `<` is looked for at place 2. This has to be tested
  // before parse_path_in_style looks for a separator, or the `::` of `::<T>` would be taken as one
  // and a segment expected after it.
  if (input.peek_op("::") && input.peek_punct('<', 2)) {
    ZORV_ASSIGN_OR_RETURN(Colon2 turbofish, parse_colon2(input));
    ZORV_ASSIGN_OR_RETURN(arguments, grammar::parse_angle_arguments(input));
    // Set after the assignment above, which replaces the whole of `arguments`.
    arguments.turbofish = turbofish;
    return {};
  }
  // In an expression a `<` without `::` is a comparison, so it stays in the input for the caller.
  if (style == PathStyle::Expr) return {};
  if (input.peek_punct('<') && !input.peek_op("<=")) {
    ZORV_ASSIGN_OR_RETURN(arguments, grammar::parse_angle_arguments(input));
  } else if (style == PathStyle::Type && input.peek_group(Delimiter::Parenthesis)) {
    ZORV_ASSIGN_OR_RETURN(arguments, parse_parenthesized_arguments(input));
  }
  return {};
}

Result<Path> parse_path_in_style(ParseStream& input, PathStyle style) {
  Path path;
  if (input.peek_op("::")) {
    ZORV_ASSIGN_OR_RETURN(path.leading_colon, parse_colon2(input));
  }
  // Each segment is completed in its place in the list, which spares it
  // the moves on the way there.
  auto& pairs = path.segments.pairs();
  // `a::b::c` gives three pairs, the first two with a separator. Once a `::` is taken another
  // segment must follow, so `a::` and `a::{b}` are errors and not paths that end early.
  while (true) {
    const Ident* ident = take_segment_ident(input, style);
    if (!ident) return segment_ident_error(input, style);
    pairs.push_back({PathSegment{*ident, {}}, std::nullopt});
    // The reference into `pairs` stays valid during the call: paths nested in the arguments build
    // lists of their own, and this one does not grow until the next round.
    ZORV_CHECK(parse_segment_arguments(input, style, pairs.back().value.arguments));
    if (!input.peek_op("::")) break;
    ZORV_ASSIGN_OR_RETURN(pairs.back().punct, parse_colon2(input));
  }
  return path;
}

std::optional<Ident> ident_from_text(std::string_view text, Span span) {
  if (text.empty() || !Ident::is_valid(text)) return std::nullopt;
  return Ident(text, span);
}

}  // namespace

// The first colon must be Joint, or ParseStream::peek_op would not recognize the pair as one `::`.
Colon2 Colon2::call_site() {
  return {Punct(':', Spacing::Joint, Span::call_site()),
          Punct(':', Spacing::Alone, Span::call_site())};
}

void Colon2::to_tokens(TokenStream& out) const {
  out.push(first);
  out.push(second);
}

// `'a` and `a` give the same lifetime. The apostrophe is Joint because peek_lifetime requires it.
Lifetime Lifetime::make(std::string_view name, Span span) {
  if (name.starts_with('\'')) name.remove_prefix(1);
  return {Punct('\'', Spacing::Joint, span), Ident(name, span)};
}

void Lifetime::to_tokens(TokenStream& out) const {
  out.push(apostrophe);
  out.push(ident);
}

// The saved tokens begin at the `<`, so the `::` of a turbofish has to be written separately, and
// first.
void PathArguments::to_tokens(TokenStream& out) const {
  if (turbofish) turbofish->to_tokens(out);
  out.extend(tokens);
}

void PathSegment::to_tokens(TokenStream& out) const {
  out.push(ident);
  arguments.to_tokens(out);
}

// Accepts bare identifiers joined by `::`, without arguments. "::a::b" gives a leading colon and
// two segments; "", "a::" and "a::::b" each leave an empty piece and return nullopt. Every token
// gets `span`.
std::optional<Path> Path::from_text(std::string_view text, Span span) {
  Path path;
  if (text.starts_with("::")) {
    path.leading_colon = Colon2{Punct(':', Spacing::Joint, span), Punct(':', Spacing::Alone, span)};
    text.remove_prefix(2);
  }
  while (true) {
    size_t end = text.find("::");
    auto ident = ident_from_text(text.substr(0, end), span);
    if (!ident) return std::nullopt;
    path.segments.push_value(PathSegment{*ident, {}});
    if (end == std::string_view::npos) break;
    path.segments.push_punct(
        Colon2{Punct(':', Spacing::Joint, span), Punct(':', Spacing::Alone, span)});
    text.remove_prefix(end + 2);
  }
  return path;
}

// The pointer refers into this path and lasts only as long as that segment stays in place.
const Ident* Path::get_ident() const {
  if (leading_colon || segments.size() != 1) return nullptr;
  const PathSegment& segment = segments[0];
  if (segment.arguments.kind != PathArguments::Kind::None) return nullptr;
  return &segment.ident;
}

bool Path::is_ident(std::string_view name) const {
  const Ident* ident = get_ident();
  return ident && *ident == name;
}

// Pushing `c` onto `a::b` gives `b` the separator and leaves `c` without one. On an empty path the
// separator is dropped.
void Path::push_segment(Ident segment) {
  segments.push(PathSegment{std::move(segment), {}}, Colon2::call_site());
}

TokenStream Path::to_expr_tokens() const {
  TokenStream out;
  if (leading_colon) leading_colon->to_tokens(out);
  for (const auto& pair : segments.pairs()) {
    const PathArguments& arguments = pair.value.arguments;
    out.push(pair.value.ident);
    // `Vec<T>::new` is written as `Vec::<T>::new`. An existing turbofish is written by the
    // arguments themselves, so adding one here as well would double it.
    if (arguments.kind == PathArguments::Kind::AngleBracketed && !arguments.turbofish) {
      Colon2::call_site().to_tokens(out);
    }
    arguments.to_tokens(out);
    if (pair.punct) pair.punct->to_tokens(out);
  }
  return out;
}

void Path::to_tokens(TokenStream& out) const {
  if (leading_colon) leading_colon->to_tokens(out);
  segments.to_tokens(out);
}

Result<Lifetime> parse_lifetime(ParseStream& input) {
  // This one peek covers both the apostrophe and the identifier, which is what permits the two
  // advances below.
  if (!input.peek_lifetime()) return input.error("expected lifetime");
  Punct apostrophe = input.advance().punct();
  return Lifetime{apostrophe, input.advance().ident()};
}

Result<Path> parse_path(ParseStream& input) { return parse_path_in_style(input, PathStyle::Type); }

Result<Path> parse_path_without_parens(ParseStream& input) {
  return parse_path_in_style(input, PathStyle::Bare);
}

Result<Path> parse_expr_path(ParseStream& input) {
  return parse_path_in_style(input, PathStyle::Expr);
}

Result<Path> parse_mod_style_path(ParseStream& input) {
  return parse_path_in_style(input, PathStyle::Mod);
}

namespace grammar {

// peek_ident refuses keywords, so `self`, `crate` and the like need the second test. Past the end
// `tree` is null.
bool peek_path_segment(const ParseStream& input, size_t n) {
  const TokenTree* tree = input.peek(n);
  return input.peek_ident(n) || (tree && is_path_keyword(*tree));
}

bool peek_path_start(const ParseStream& input) {
  return input.peek_op("::") || peek_path_segment(input);
}

bool peek_single_eq(const ParseStream& input) {
  return input.peek_punct('=') && !input.peek_op("==") && !input.peek_op("=>");
}

bool peek_single_colon(const ParseStream& input) {
  return input.peek_punct(':') && !input.peek_op("::");
}

// Paths are left out because they look the same as types here; parse_const_argument accepts them
// in addition, for a caller that already knows a const must follow.
bool peek_const_argument(const ParseStream& input) {
  return input.peek_literal() || (input.peek_punct('-') && input.peek_literal(1)) ||
         input.peek_group(Delimiter::Brace) || input.peek_keyword("true") ||
         input.peek_keyword("false");
}

Result<TokenStream> parse_const_argument(ParseStream& input) {
  ParseStream start = input.fork();
  if (peek_const_argument(input)) {
    if (input.peek_punct('-')) input.advance();
    // One step takes the literal, the `true` or `false`, or a whole `{ ... }` block, since a group
    // is a single token tree.
    input.advance();
  } else if (peek_path_start(input)) {
    ZORV_CHECK(parse_expr_path(input));
  } else {
    return input.error("expected a literal, a block or a path");
  }
  return input.consumed_since(start);
}

Result<PathArguments> parse_angle_arguments(ParseStream& input) {
  ParseStream start = input.fork();
  PathArguments arguments;
  arguments.kind = PathArguments::Kind::AngleBracketed;
  ZORV_CHECK(input.parse_punct('<'));
  // `<>` gives no arguments, and a trailing comma is kept as the last argument's separator. Puncts
  // are single characters, so in `A<B<C>>` the inner call takes the first `>` and leaves the
  // second to the outer one.
  while (!input.peek_punct('>')) {
    ZORV_ASSIGN_OR_RETURN(GenericArgument argument, parse_generic_argument(input));
    arguments.args.push_value(std::move(argument));
    if (input.peek_punct('>')) break;
    ZORV_ASSIGN_OR_RETURN(Punct comma, input.parse_punct(','));
    arguments.args.push_punct(std::move(comma));
  }
  input.advance();
  arguments.tokens = input.consumed_since(start);
  return arguments;
}

}  // namespace grammar

}  // namespace zorv_syntax
