// The syntax tree of a derive input. Every node keeps the tokens it was
// parsed from, so it prints back exactly as written, with its spans.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/parse.h"
#include "zorv_syntax/src/punctuated.h"
#include "zorv_syntax/src/token.h"

namespace zorv_syntax {

struct Expr;
struct Type;

// `::`: two puncts, the first joint.
struct Colon2 {
  Punct first;
  Punct second;
  static Colon2 call_site();
  void to_tokens(TokenStream& out) const;
};

struct Lifetime {
  Punct apostrophe;
  Ident ident;  // the name after the apostrophe
  static Lifetime make(std::string_view name, Span span = Span::call_site());
  void to_tokens(TokenStream& out) const;
};

struct GenericArgument {
  enum class Kind { Lifetime, Type, Const, AssocType, AssocConst, Constraint };
  Kind kind;
  TokenStream tokens;  // as written
  void to_tokens(TokenStream& out) const { out.extend(tokens); }
};

struct PathArguments {
  enum class Kind { None, AngleBracketed, Parenthesized };
  Kind kind = Kind::None;
  std::optional<Colon2> turbofish;   // the `::` before `<`, when written
  TokenStream tokens;                // `< ... >` or `( ... ) -> R`, as written
  Punctuated<GenericArgument> args;  // angle-bracketed arguments
  void to_tokens(TokenStream& out) const;
};

struct PathSegment {
  Ident ident;
  PathArguments arguments;
  void to_tokens(TokenStream& out) const;
};

struct Path {
  std::optional<Colon2> leading_colon;
  Punctuated<PathSegment, Colon2> segments;

  // A path of plain segments parsed from `text` ("zorv_ecs", "::zorv::ecs"),
  // every token at `span`; none when the text is no such path.
  static std::optional<Path> from_text(std::string_view text, Span span = Span::call_site());
  // Exactly one segment, no leading `::`, no arguments: its identifier.
  const Ident* get_ident() const;
  // Whether the path is exactly the single identifier `name`.
  bool is_ident(std::string_view name) const;
  // Appends `::segment`.
  void push_segment(Ident segment);
  // The path as written, but with `::` before every angle-bracketed argument
  // list that lacks it, as an expression path needs.
  TokenStream to_expr_tokens() const;
  void to_tokens(TokenStream& out) const;
};

// The `<T as Trait>` of a qualified path, as written.
struct QSelf {
  TokenStream tokens;
  void to_tokens(TokenStream& out) const { out.extend(tokens); }
};

struct Type {
  enum class Kind {
    Path,         // `a::B<C>`, `<T as Tr>::X`
    Reference,    // `&'a mut T`
    Ptr,          // `*const T`
    Slice,        // `[T]`
    Array,        // `[T; N]`
    Tuple,        // `(A, B)`, `()`
    BareFn,       // `fn(A) -> B`, `unsafe extern "C" fn()`, `for<'a> fn(&'a T)`
    ImplTrait,    // `impl A + B`
    TraitObject,  // `dyn A + 'a`, or a bare bound list `A + B`
    Never,        // `!`
    Infer,        // `_`
    Macro,        // `m!(...)`
    Paren,        // `(T)`
    Group,        // an invisible group
  };
  Kind kind;
  TokenStream tokens;          // as written
  std::optional<QSelf> qself;  // Kind::Path only
  std::optional<Path> path;    // Kind::Path and Kind::Macro
  void to_tokens(TokenStream& out) const { out.extend(tokens); }
};

struct Attribute;

struct Expr {
  enum class Kind {
    Array,
    Assign,
    Async,
    Await,
    Binary,
    Block,
    Break,
    Call,
    Cast,
    Closure,
    Const,
    Continue,
    Field,
    ForLoop,
    If,
    Index,
    Infer,
    Let,
    Lit,
    Loop,
    Macro,
    Match,
    MethodCall,
    Paren,
    Path,
    Range,
    Reference,
    Repeat,
    Return,
    Struct,
    Try,
    TryBlock,
    Tuple,
    Unary,
    Unsafe,
    While,
    Yield,
  };
  Kind kind;
  TokenStream tokens;  // as written, outer attributes included
  // Kind::Path: the path (after the qualified-self part, if any).
  std::optional<QSelf> qself;
  std::optional<Path> path;
  void to_tokens(TokenStream& out) const { out.extend(tokens); }
};

// One item of an attribute's argument: `path`, `path(...)` (any delimiter)
// or `path = expr`.
struct Meta {
  enum class Kind { Path, List, NameValue };
  Kind kind = Kind::Path;
  Path path;
  std::optional<Group> list;  // Kind::List: the delimited arguments
  std::optional<Punct> eq;    // Kind::NameValue
  std::optional<Expr> value;  // Kind::NameValue
  void to_tokens(TokenStream& out) const;
};

// An outer attribute `#[...]`; doc comments arrive as `#[doc = "..."]`.
struct Attribute {
  Punct pound;
  Group brackets;  // the `[...]` group as written
  Meta meta;
  const Path& path() const { return meta.path; }
  void to_tokens(TokenStream& out) const;
};

struct Visibility {
  enum class Kind { Inherited, Public, Crate, Self, Super, In };
  Kind kind = Kind::Inherited;
  TokenStream tokens;  // `pub`, `pub(crate)`, `pub(in a::b)`; empty when inherited
  void to_tokens(TokenStream& out) const { out.extend(tokens); }
};

struct LifetimeParam {
  std::vector<Attribute> attrs;
  Lifetime lifetime;
  std::optional<Punct> colon;
  Punctuated<Lifetime> bounds;
  void to_tokens(TokenStream& out) const;
};

struct TypeParamBound {
  enum class Kind { Trait, Lifetime, PreciseCapture };
  Kind kind;
  TokenStream tokens;  // as written: `?Sized`, `for<'a> Fn(&'a T)`, `'a`, `(Tr)`
  void to_tokens(TokenStream& out) const { out.extend(tokens); }
};

struct TypeParam {
  std::vector<Attribute> attrs;
  Ident ident;
  std::optional<Punct> colon;
  Punctuated<TypeParamBound> bounds;  // separated by `+`
  std::optional<Punct> eq;
  std::optional<Type> default_type;
  void to_tokens(TokenStream& out) const;
};

struct ConstParam {
  std::vector<Attribute> attrs;
  Ident const_token;
  Ident ident;
  Punct colon;
  Type type;
  std::optional<Punct> eq;
  std::optional<TokenStream> default_value;  // an expression or a block, as written
  void to_tokens(TokenStream& out) const;
};

struct GenericParam {
  std::variant<LifetimeParam, TypeParam, ConstParam> param;
  bool is_lifetime() const { return std::holds_alternative<LifetimeParam>(param); }
  bool is_type() const { return std::holds_alternative<TypeParam>(param); }
  bool is_const() const { return std::holds_alternative<ConstParam>(param); }
  void to_tokens(TokenStream& out) const;
};

struct WherePredicate {
  enum class Kind { Lifetime, Type };
  Kind kind;
  TokenStream tokens;  // as written: `'a: 'b`, `for<'a> T: Tr<'a> + 'a`
  void to_tokens(TokenStream& out) const { out.extend(tokens); }
};

struct WhereClause {
  Ident where_token;
  Punctuated<WherePredicate> predicates;
  static WhereClause empty();  // `where` at the call site, no predicates
  // Appends a predicate, with a comma before it when needed.
  void push(WherePredicate predicate);
  // Prints nothing when there are no predicates.
  void to_tokens(TokenStream& out) const;
};

// Result of Generics::split_for_impl().
struct SplitGenerics {
  TokenStream impl_generics;  // `<'a, T: Tr, const N: usize>`: bounds kept, defaults dropped
  TokenStream type_generics;  // `<'a, T, N>`
  TokenStream where_clause;   // `where ...`, or nothing
};

struct Generics {
  std::optional<Punct> lt;
  Punctuated<GenericParam> params;
  std::optional<Punct> gt;
  std::optional<WhereClause> where_clause;

  // Both split forms print lifetimes before type and const parameters, and
  // print nothing for an empty parameter list.
  SplitGenerics split_for_impl() const;
  // The where clause, created empty if absent.
  WhereClause& make_where_clause();
  // Inserts a parameter before position `index` (0: first).
  void insert_param(size_t index, GenericParam param);
  std::vector<const LifetimeParam*> lifetimes() const;
  std::vector<const TypeParam*> type_params() const;
  std::vector<const ConstParam*> const_params() const;
  // The parameter list `<...>` as declared (no where clause).
  void to_tokens(TokenStream& out) const;
};

// A field's name, or its position in a tuple struct or variant.
struct Member {
  std::variant<Ident, uint32_t> value;
  Span span;  // for a position: the span its literal is given
  static Member named(Ident ident) {
    Span span = ident.span();
    return Member{std::move(ident), span};
  }
  static Member unnamed(uint32_t index, Span span) { return Member{index, span}; }
  bool is_named() const { return std::holds_alternative<Ident>(value); }
  // The name as the identifier displays it (`r#type` keeps its prefix), or
  // the position in decimal.
  std::string text() const;
  // The name without a raw prefix, or the position in decimal: the text
  // that made-up identifiers are built from.
  std::string unraw_text() const;
  void to_tokens(TokenStream& out) const;  // an identifier or an unsuffixed integer
};

struct Field {
  std::vector<Attribute> attrs;
  Visibility vis;
  std::optional<Ident> ident;
  std::optional<Punct> colon;
  Type type;
  void to_tokens(TokenStream& out) const;
};

struct Fields {
  enum class Kind { Named, Unnamed, Unit };
  Kind kind = Kind::Unit;
  Punctuated<Field> fields;
  // The braces or parentheses; absent for a unit field list.
  std::optional<Group> delimiters;
  bool empty() const { return fields.empty(); }
  size_t size() const { return fields.size(); }
  // Each field's member: its name, or its position (with the call-site span).
  std::vector<Member> members() const;
  // Spans the whole field list (its delimiters), or the call site for a unit one.
  Span span() const;
  void to_tokens(TokenStream& out) const;
};

struct Variant {
  std::vector<Attribute> attrs;
  Ident ident;
  Fields fields;
  std::optional<Punct> eq;
  std::optional<Expr> discriminant;
  void to_tokens(TokenStream& out) const;
};

struct DataStruct {
  Ident struct_token;
  Fields fields;
  std::optional<Punct> semi;
};

struct DataEnum {
  Ident enum_token;
  Group braces;
  Punctuated<Variant> variants;
};

struct DataUnion {
  Ident union_token;
  Fields fields;  // always named
};

struct Data {
  std::variant<DataStruct, DataEnum, DataUnion> value;
  const DataStruct* as_struct() const { return std::get_if<DataStruct>(&value); }
  const DataEnum* as_enum() const { return std::get_if<DataEnum>(&value); }
  const DataUnion* as_union() const { return std::get_if<DataUnion>(&value); }
};

struct DeriveInput {
  std::vector<Attribute> attrs;
  Visibility vis;
  Ident ident;
  Generics generics;
  Data data;
  // The item as written (with whatever was changed since), attributes included.
  void to_tokens(TokenStream& out) const;
};

// Parsers. Each reads one node at the cursor and leaves the cursor after it.
Result<DeriveInput> parse_derive_input(const TokenStream& tokens);
Result<std::vector<Attribute>> parse_outer_attributes(ParseStream& input);
Result<Visibility> parse_visibility(ParseStream& input);
Result<Generics> parse_generics(ParseStream& input);  // `<...>` only, if present
Result<std::optional<WhereClause>> parse_where_clause(ParseStream& input);
Result<Lifetime> parse_lifetime(ParseStream& input);
// A path in type form (`Vec<T>`, `Fn(A) -> B`).
Result<Path> parse_path(ParseStream& input);
// A path in type form whose segments take no parenthesized arguments: in
// `B(1)` the parentheses stay after the path `B`.
Result<Path> parse_path_without_parens(ParseStream& input);
// A path in expression form (`Vec::<T>::new`; a `<` without `::` ends it).
Result<Path> parse_expr_path(ParseStream& input);
// Segments of identifiers (keywords allowed) joined by `::`, no arguments.
Result<Path> parse_mod_style_path(ParseStream& input);
Result<Type> parse_type(ParseStream& input);
Result<Expr> parse_expr(ParseStream& input);
Result<Meta> parse_meta(ParseStream& input);
// Parses the whole of `tokens` with `parse`; leftover tokens give
// "unexpected token".
template <class F>
auto parse_all(const TokenStream& tokens, F parse, Span end = Span::call_site())
    -> decltype(parse(std::declval<ParseStream&>())) {
  ParseStream input(tokens, end);
  auto result = parse(input);
  if (!result.ok()) return result;
  if (auto end_check = input.expect_end(); !end_check.ok()) return std::move(end_check).error();
  return result;
}

}  // namespace zorv_syntax
