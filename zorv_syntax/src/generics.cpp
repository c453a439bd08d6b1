/*
 * Parses generic parameter lists and `where` clauses, and prints them back as tokens. Parameters
 * become structured values that keep their punctuation, while bounds and predicates are checked
 * for shape and stored as a kind plus the tokens they covered. Those tokens come from forking the
 * stream before parsing and asking afterwards what was consumed since. Printing goes two ways:
 * `to_tokens` repeats the stored order, while `split_for_impl` puts lifetimes first and derives
 * separate lists for an `impl` header and for the type's arguments. Punctuation absent from
 * generics built in code is filled in with call-site spans.
 */
#include <utility>
#include <vector>

#include "zorv_syntax/src/internal/grammar.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_syntax {

namespace {

// `use<'a, T>`.
Result<void> parse_precise_capture(ParseStream& input) {
  // The caller has already seen `use`. An empty `use<>` and a trailing comma are both accepted,
  // and nothing is returned because `parse_type_param_bound` collects the tokens.
  input.advance();
  ZORV_CHECK(input.parse_punct('<'));
  while (!input.peek_punct('>')) {
    if (input.peek_lifetime()) {
      ZORV_CHECK(parse_lifetime(input));
    } else {
      ZORV_CHECK(input.parse_any_ident());
    }
    if (input.peek_punct('>')) break;
    ZORV_CHECK(input.parse_punct(','));
  }
  input.advance();
  return {};
}

// Declared ahead because the two recurse into each other: a parenthesized bound holds a bound,
// which may be parenthesized in turn.
Result<TypeParamBound> parse_type_param_bound(ParseStream& input);

// `(Tr)`: a trait bound in parentheses.
Result<void> parse_parenthesized_bound(ParseStream& input) {
  ParseStream inner = input.advance_group(Delimiter::Parenthesis).content;
  ZORV_ASSIGN_OR_RETURN(TypeParamBound bound, parse_type_param_bound(inner));
  // Lifetimes and `use<...>` are refused in parentheses, while `((Tr))` passes because the inner
  // pair also reports Trait. Only one bound is read, so `(A + B)` fails at the `+` when the end is
  // expected.
  if (bound.kind != TypeParamBound::Kind::Trait) return Error::spanned(bound, "expected trait");
  return inner.expect_end();
}

// `Tr`, `?Sized`, `for<'a> Fn(&'a T)`.
Result<void> parse_trait_bound(ParseStream& input) {
  // The order is fixed: `?` first, then `for<...>`, then the path.
  if (input.peek_punct('?')) input.advance();
  if (input.peek_keyword("for")) ZORV_CHECK(grammar::parse_bound_lifetimes(input));
  ZORV_CHECK(parse_path(input));
  return {};
}

// Consumes one bound and reports only its kind. Every branch must leave `input` just past the
// bound, since the caller takes whatever was consumed as the bound's tokens.
Result<TypeParamBound::Kind> parse_bound_body(ParseStream& input) {
  Lookahead lookahead(input);
  if (lookahead.peek_lifetime()) {
    ZORV_CHECK(parse_lifetime(input));
    return TypeParamBound::Kind::Lifetime;
  }
  // `use` has its own branch ahead of the path forms, because what follows it is a capture list
  // and not a trait path.
  if (lookahead.peek_keyword("use")) {
    ZORV_CHECK(parse_precise_capture(input));
    return TypeParamBound::Kind::PreciseCapture;
  }
  if (lookahead.peek_group(Delimiter::Parenthesis)) {
    ZORV_CHECK(parse_parenthesized_bound(input));
    return TypeParamBound::Kind::Trait;
  }
  if (lookahead.peek_punct('?') || lookahead.peek_keyword("for") || lookahead.peek_ident() ||
      lookahead.peek_op("::") || grammar::peek_path_start(input)) {
    ZORV_CHECK(parse_trait_bound(input));
    return TypeParamBound::Kind::Trait;
  }
  return lookahead.error();
}

Result<TypeParamBound> parse_type_param_bound(ParseStream& input) {
  ZORV_ASSIGN_OR_RETURN(auto guard, input.descend());
  // The fork marks where the bound starts and must be taken before anything is read. For `?Sized +
  // Copy` the stored tokens are `?` and `Sized`; the `+` is left for `parse_bounds`.
  ParseStream start = input.fork();
  ZORV_ASSIGN_OR_RETURN(TypeParamBound::Kind kind, parse_bound_body(input));
  return TypeParamBound{kind, input.consumed_since(start)};
}

// Lifetimes separated by `+`, a trailing `+` kept.
Result<Punctuated<Lifetime>> parse_lifetime_bounds(ParseStream& input) {
  Punctuated<Lifetime> bounds;
  // No lifetime at all gives an empty list, so `'a:` is valid. After a trailing `+` the loop
  // condition ends the list with that `+` stored.
  while (input.peek_lifetime()) {
    ZORV_ASSIGN_OR_RETURN(Lifetime bound, parse_lifetime(input));
    bounds.push_value(std::move(bound));
    if (!input.peek_punct('+')) break;
    bounds.push_punct(input.advance().punct());
  }
  return bounds;
}

Result<LifetimeParam> parse_lifetime_param(ParseStream& input, std::vector<Attribute> attrs) {
  ZORV_ASSIGN_OR_RETURN(Lifetime lifetime, parse_lifetime(input));
  LifetimeParam param{std::move(attrs), std::move(lifetime), std::nullopt, {}};
  if (input.peek_punct(':')) {
    param.colon = input.advance().punct();
    ZORV_ASSIGN_OR_RETURN(param.bounds, parse_lifetime_bounds(input));
  }
  return param;
}

Result<TypeParam> parse_type_param(ParseStream& input, std::vector<Attribute> attrs) {
  ZORV_ASSIGN_OR_RETURN(Ident ident, input.parse_ident());
  TypeParam param{std::move(attrs), std::move(ident), std::nullopt, {}, std::nullopt, std::nullopt};
  // The single-colon test leaves a `::` unread. Bounds are optional after the colon, so `T:` keeps
  // its colon with an empty list and prints back the same way.
  if (grammar::peek_single_colon(input)) {
    param.colon = input.advance().punct();
    if (grammar::peek_bound_start(input)) {
      ZORV_ASSIGN_OR_RETURN(param.bounds, grammar::parse_bounds(input, true));
    }
  }
  // A default comes after the bounds, so `T: Tr = u8` fills `colon`, `bounds`, `eq` and
  // `default_type` in that order.
  if (grammar::peek_single_eq(input)) {
    param.eq = input.advance().punct();
    ZORV_ASSIGN_OR_RETURN(param.default_type, parse_type(input));
  }
  return param;
}

Result<ConstParam> parse_const_param(ParseStream& input, std::vector<Attribute> attrs) {
  // The caller has seen `const`, so this token is known to be an identifier. Unlike a type
  // parameter's bounds, the colon and type are required.
  Ident const_token = input.advance().ident();
  ZORV_ASSIGN_OR_RETURN(Ident ident, input.parse_ident());
  ZORV_ASSIGN_OR_RETURN(Punct colon, input.parse_punct(':'));
  ZORV_ASSIGN_OR_RETURN(Type type, parse_type(input));
  ConstParam param{std::move(attrs), const_token,  ident,       colon,
                   std::move(type),  std::nullopt, std::nullopt};
  if (grammar::peek_single_eq(input)) {
    param.eq = input.advance().punct();
    ZORV_ASSIGN_OR_RETURN(param.default_value, grammar::parse_const_argument(input));
  }
  return param;
}

Result<GenericParam> parse_generic_param(ParseStream& input) {
  // Attributes come before any kind of parameter, so they are read first and moved into whichever
  // kind follows.
  ZORV_ASSIGN_OR_RETURN(std::vector<Attribute> attrs, parse_outer_attributes(input));
  Lookahead lookahead(input);
  if (lookahead.peek_lifetime()) {
    ZORV_ASSIGN_OR_RETURN(LifetimeParam param, parse_lifetime_param(input, std::move(attrs)));
    return GenericParam{std::move(param)};
  }
  if (lookahead.peek_ident()) {
    ZORV_ASSIGN_OR_RETURN(TypeParam param, parse_type_param(input, std::move(attrs)));
    return GenericParam{std::move(param)};
  }
  if (lookahead.peek_keyword("const")) {
    ZORV_ASSIGN_OR_RETURN(ConstParam param, parse_const_param(input, std::move(attrs)));
    return GenericParam{std::move(param)};
  }
  return lookahead.error();
}

// Parsed bounds are thrown away here: parsing them only validates the predicate and finds its end.
// The predicate keeps its kind and all its tokens, including a leading `for<...>`.
Result<WherePredicate> parse_where_predicate(ParseStream& input) {
  ParseStream start = input.fork();
  WherePredicate::Kind kind = WherePredicate::Kind::Type;
  if (input.peek_lifetime()) {
    kind = WherePredicate::Kind::Lifetime;
    ZORV_CHECK(parse_lifetime(input));
    ZORV_CHECK(input.parse_punct(':'));
    ZORV_CHECK(parse_lifetime_bounds(input));
  } else {
    if (input.peek_keyword("for")) ZORV_CHECK(grammar::parse_bound_lifetimes(input));
    ZORV_CHECK(grammar::skip_type(input, true));
    if (!grammar::peek_single_colon(input)) return input.error("expected `:`");
    input.advance();
    // `T:` with nothing after the colon is a valid predicate, so bounds are parsed only when one
    // can start here.
    if (grammar::peek_bound_start(input)) ZORV_CHECK(grammar::parse_bounds(input, true));
  }
  return WherePredicate{kind, input.consumed_since(start)};
}

// Lets `where` be followed directly by a body, `;` or `=`, which gives a clause without
// predicates. It also ends the clause after a trailing comma.
bool peek_where_clause_end(const ParseStream& input) {
  return input.is_empty() || input.peek_group(Delimiter::Brace) || input.peek_punct(';') ||
         input.peek_punct('=');
}

Punct comma() { return Punct(',', Spacing::Alone, Span::call_site()); }

// Parameters joined by commas, each keeping the comma written after it; the
// last keeps a trailing comma only when the list had one.
template <class Print>
TokenStream angle_list(const Generics& generics, const std::vector<size_t>& order, Print print) {
  // `order` holds indices into `params`, in printing order. For `<T, 'a>` it is 1, 0: `'a` was
  // last and has no comma, so one is made, and the comma stored with `T` is dropped, giving `<'a,
  // T>`.
  TokenStream out;
  // No parameters print nothing at all, even when an empty `<>` was written.
  if (order.empty()) return out;
  const auto& pairs = generics.params.pairs();
  out.push(generics.lt.value_or(Punct('<', Spacing::Alone, Span::call_site())));
  for (size_t i = 0; i < order.size(); ++i) {
    const auto& pair = pairs[order[i]];
    print(pair.value, out);
    if (i + 1 < order.size()) {
      out.push(pair.punct.value_or(comma()));
    } else if (generics.params.trailing_punct()) {
      // The trailing comma belongs to the last parameter as written, which may not be the last one
      // printed. `<T, 'a,>` becomes `<'a, T,>`, with the comma of `'a` used in both places.
      out.push(*pairs.back().punct);
    }
  }
  out.push(generics.gt.value_or(Punct('>', Spacing::Alone, Span::call_site())));
  return out;
}

// Leaves out the defaults of type and const parameters, which Rust does not allow in an `impl`
// header: `T: Tr = u8` prints as `T: Tr`. Attributes and bounds stay.
void print_impl_param(const GenericParam& param, TokenStream& out) {
  if (const auto* lifetime = std::get_if<LifetimeParam>(&param.param)) {
    lifetime->to_tokens(out);
  } else if (const auto* type = std::get_if<TypeParam>(&param.param)) {
    for (const auto& attr : type->attrs) attr.to_tokens(out);
    out.push(type->ident);
    if (type->colon) out.push(*type->colon);
    type->bounds.to_tokens(out);
  } else {
    const auto& constant = std::get<ConstParam>(param.param);
    for (const auto& attr : constant.attrs) attr.to_tokens(out);
    out.push(constant.const_token);
    out.push(constant.ident);
    out.push(constant.colon);
    constant.type.to_tokens(out);
  }
}

// Prints names only, as needed for arguments after the type's name: `const N: usize` becomes `N`
// and `'a: 'b` becomes `'a`.
void print_type_param(const GenericParam& param, TokenStream& out) {
  if (const auto* lifetime = std::get_if<LifetimeParam>(&param.param)) {
    lifetime->lifetime.to_tokens(out);
  } else if (const auto* type = std::get_if<TypeParam>(&param.param)) {
    out.push(type->ident);
  } else {
    out.push(std::get<ConstParam>(param.param).ident);
  }
}

}  // namespace

// Tells callers whether a bound follows a `:` or `+`, which is how empty bounds and a trailing `+`
// are accepted. It has to agree with the forms `parse_bound_body` takes: a form missing here would
// end a list early.
bool grammar::peek_bound_start(const ParseStream& input) {
  return input.peek_lifetime() || input.peek_punct('?') ||
         input.peek_group(Delimiter::Parenthesis) || input.peek_keyword("for") ||
         input.peek_keyword("use") || peek_path_start(input);
}

// Needs at least one bound, so callers that allow none test `peek_bound_start` first. Without
// `allow_plus` it reads one bound and leaves any `+` to the caller.
Result<Punctuated<TypeParamBound>> grammar::parse_bounds(ParseStream& input, bool allow_plus) {
  Punctuated<TypeParamBound> bounds;
  while (true) {
    ZORV_ASSIGN_OR_RETURN(TypeParamBound bound, parse_type_param_bound(input));
    bounds.push_value(std::move(bound));
    if (!allow_plus || !input.peek_punct('+')) break;
    bounds.push_punct(input.advance().punct());
    // A trailing `+` is already stored at this point, so `A + B +` prints back whole.
    if (!grammar::peek_bound_start(input)) break;
  }
  return bounds;
}

Result<void> grammar::parse_bound_lifetimes(ParseStream& input) {
  ZORV_CHECK(input.parse_keyword("for"));
  ZORV_CHECK(input.parse_punct('<'));
  while (!input.peek_punct('>')) {
    ZORV_CHECK(parse_outer_attributes(input));
    // The attributes and the parameter are checked and dropped; callers that need the tokens take
    // them from the stream.
    ZORV_CHECK(parse_lifetime_param(input, {}));
    if (input.peek_punct('>')) break;
    ZORV_CHECK(input.parse_punct(','));
  }
  input.advance();
  return {};
}

void LifetimeParam::to_tokens(TokenStream& out) const {
  for (const auto& attr : attrs) attr.to_tokens(out);
  lifetime.to_tokens(out);
  if (colon) out.push(*colon);
  bounds.to_tokens(out);
}

// Prints the parameter in full, default included, unlike `print_impl_param`.
void TypeParam::to_tokens(TokenStream& out) const {
  for (const auto& attr : attrs) attr.to_tokens(out);
  out.push(ident);
  if (colon) out.push(*colon);
  bounds.to_tokens(out);
  if (eq) out.push(*eq);
  if (default_type) default_type->to_tokens(out);
}

void ConstParam::to_tokens(TokenStream& out) const {
  for (const auto& attr : attrs) attr.to_tokens(out);
  out.push(const_token);
  out.push(ident);
  out.push(colon);
  type.to_tokens(out);
  if (eq) out.push(*eq);
  if (default_value) out.extend(*default_value);
}

void GenericParam::to_tokens(TokenStream& out) const {
  std::visit([&out](const auto& value) { value.to_tokens(out); }, param);
}

WhereClause WhereClause::empty() { return {Ident("where", Span::call_site()), {}}; }

void WhereClause::push(WherePredicate predicate) { predicates.push(std::move(predicate), comma()); }

void WhereClause::to_tokens(TokenStream& out) const {
  // A clause without predicates prints nothing, not even `where`, so an empty one can be created
  // in advance without changing the output.
  if (predicates.empty()) return;
  out.push(where_token);
  predicates.to_tokens(out);
}

SplitGenerics Generics::split_for_impl() const {
  // Two passes put lifetimes first, as Rust requires, and keep the written order within each
  // group. For `<T, 'a, const N: usize, 'b>` the order is 1, 3, 0, 2, so the type arguments read
  // `<'a, 'b, T, N>`.
  std::vector<size_t> order;
  for (size_t i = 0; i < params.size(); ++i) {
    if (params[i].is_lifetime()) order.push_back(i);
  }
  for (size_t i = 0; i < params.size(); ++i) {
    if (!params[i].is_lifetime()) order.push_back(i);
  }
  SplitGenerics split;
  split.impl_generics = angle_list(*this, order, print_impl_param);
  split.type_generics = angle_list(*this, order, print_type_param);
  if (where_clause) where_clause->to_tokens(split.where_clause);
  return split;
}

// Creates the clause on first use. The reference points into this object, so it must not be kept
// after `where_clause` is reset or the generics are gone.
WhereClause& Generics::make_where_clause() {
  if (!where_clause) where_clause = WhereClause::empty();
  return *where_clause;
}

// The index counts parameters in stored order. A lifetime inserted after a type is moved forward
// by `split_for_impl`, but `to_tokens` prints it where it was put.
void Generics::insert_param(size_t index, GenericParam param) {
  params.insert(index, std::move(param), comma());
}

// The pointers refer to the parameters stored here, so they must not be used after `params`
// changes or the object is destroyed.
std::vector<const LifetimeParam*> Generics::lifetimes() const {
  std::vector<const LifetimeParam*> out;
  for (const auto* value : params.values()) {
    if (const auto* param = std::get_if<LifetimeParam>(&value->param)) out.push_back(param);
  }
  return out;
}

std::vector<const TypeParam*> Generics::type_params() const {
  std::vector<const TypeParam*> out;
  for (const auto* value : params.values()) {
    if (const auto* param = std::get_if<TypeParam>(&value->param)) out.push_back(param);
  }
  return out;
}

std::vector<const ConstParam*> Generics::const_params() const {
  std::vector<const ConstParam*> out;
  for (const auto* value : params.values()) {
    if (const auto* param = std::get_if<ConstParam>(&value->param)) out.push_back(param);
  }
  return out;
}

void Generics::to_tokens(TokenStream& out) const {
  // Decided by the parameters and not by the brackets, so a parsed `<>` prints as nothing although
  // `lt` and `gt` are set.
  if (params.empty()) return;
  out.push(lt.value_or(Punct('<', Spacing::Alone, Span::call_site())));
  params.to_tokens(out);
  out.push(gt.value_or(Punct('>', Spacing::Alone, Span::call_site())));
}

Result<Generics> parse_generics(ParseStream& input) {
  Generics generics;
  // Without a `<` nothing is consumed and the result is empty, so callers can call this wherever
  // generics are optional.
  if (!input.peek_punct('<')) return generics;
  generics.lt = input.advance().punct();
  while (!input.peek_punct('>')) {
    ZORV_ASSIGN_OR_RETURN(GenericParam param, parse_generic_param(input));
    generics.params.push_value(std::move(param));
    // Without a closing `>` here a comma is required; the loop condition then allows `>` after it,
    // so `<T,>` is valid and keeps its comma.
    if (input.peek_punct('>')) break;
    ZORV_ASSIGN_OR_RETURN(Punct comma, input.parse_punct(','));
    generics.params.push_punct(std::move(comma));
  }
  generics.gt = input.advance().punct();
  return generics;
}

Result<std::optional<WhereClause>> parse_where_clause(ParseStream& input) {
  // No `where` gives an empty optional, which differs from a present clause with no predicates,
  // though both print nothing.
  if (!input.peek_keyword("where")) return std::optional<WhereClause>();
  WhereClause clause{input.advance().ident(), {}};
  while (!peek_where_clause_end(input)) {
    ZORV_ASSIGN_OR_RETURN(WherePredicate predicate, parse_where_predicate(input));
    clause.predicates.push_value(std::move(predicate));
    // A predicate without a comma ends the clause. What follows is not checked here but left for
    // the caller.
    if (!input.peek_punct(',')) break;
    clause.predicates.push_punct(input.advance().punct());
  }
  return std::optional<WhereClause>(std::move(clause));
}

}  // namespace zorv_syntax
