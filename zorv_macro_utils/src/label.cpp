/*
 * Builds the implementation block of a label trait, picks names that do not clash, and converts
 * names to snake case. derive_label hands a union to union_error and otherwise fills one template
 * from the split generics and an extended where clause. Both name pickers append `X` until the
 * text is free, but ensure_no_collision first gathers the identifiers of a whole token stream,
 * whereas fresh_lifetime compares with the item's declared lifetimes.
 */
#include "zorv_macro_utils/src/label.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "zorv_macro_utils/src/fq_std.h"
#include "zorv_macro_utils/src/label_case.h"
#include "zorv_syntax/src/lexer_xid.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_macro_utils::label {

using zorv_syntax::Ident;
using zorv_syntax::Span;
using zorv_syntax::TokenStream;

namespace {

// Where the compiler starts underlining the item: its first token.
Span item_span(const zorv_syntax::DeriveInput& input) {
  const TokenStream tokens = zorv_syntax::to_token_stream(input);
  return tokens.empty() ? Span::call_site() : tokens[0].span();
}

TokenStream union_error(const zorv_syntax::DeriveInput& input, std::string_view trait_name) {
  const auto message =
      zorv_syntax::Literal::string("Cannot derive " + std::string(trait_name) + " for unions.");
  static const zorv_syntax::Template tmpl("::core::compile_error!(#message);", {"message"});
  TokenStream out = tmpl({{"message", message}});
  const Span span = item_span(input);
  // The spans are moved to the item's first token so that the compiler reports the error there.
  for (auto& tree : out.trees()) tree.set_span(span);
  return out;
}

zorv_syntax::WhereClause label_where_clause(const zorv_syntax::Generics& generics) {
  // value_or copies the clause, so the item's own generics keep the predicates they were written
  // with.
  zorv_syntax::WhereClause where_clause =
      generics.where_clause.value_or(zorv_syntax::WhereClause::empty());
  static const zorv_syntax::Template tmpl(
      "Self: 'static + #Send + #Sync + #Clone + ::core::cmp::Eq "
      "+ ::core::fmt::Debug + ::core::hash::Hash",
      {"Send", "Sync", "Clone"});
  where_clause.push(
      {zorv_syntax::WherePredicate::Kind::Type, tmpl({{"Send", fq_std::FQSend{}},
                                                      {"Sync", fq_std::FQSync{}},
                                                      {"Clone", fq_std::FQClone{}}})});
  return where_clause;
}

}  // namespace

TokenStream derive_label(const zorv_syntax::DeriveInput& input, std::string_view trait_name,
                         const zorv_syntax::Path& trait_path) {
  // Comes first, so that a union yields the error alone and no implementation.
  if (input.data.as_union()) return union_error(input, trait_name);
  const auto split = input.generics.split_for_impl();
  static const zorv_syntax::Template tmpl(
      "const _ : () = { extern crate alloc; "
      "impl #IG #trait_path for #Name #TG #where_clause { "
      "fn dyn_clone(&self) -> alloc::boxed::Box<dyn #trait_path> { "
      "alloc::boxed::Box::new(#Clone::clone(self)) } } };",
      {"IG", "trait_path", "Name", "TG", "where_clause", "Clone"});
  return tmpl({{"IG", split.impl_generics},
               {"trait_path", trait_path},
               {"Name", input.ident},
               {"TG", split.type_generics},
               {"where_clause", label_where_clause(input.generics)},
               {"Clone", fq_std::FQClone{}}});
}

Ident ensure_no_collision(Ident value, const TokenStream& haystack) {
  std::unordered_set<std::string> seen;
  // An explicit stack in place of recursion: nested groups cost heap, not call depth. The pointers
  // refer into `haystack`, which is not changed here.
  std::vector<const TokenStream*> work{&haystack};
  while (!work.empty()) {
    const TokenStream* stream = work.back();
    work.pop_back();
    for (const auto& tree : *stream) {
      if (tree.is_group()) {
        work.push_back(&tree.group().stream());
      } else if (tree.is_ident()) {
        seen.insert(tree.ident().to_string());
      }
    }
  }
  // With `Foo` and `FooX` taken, `Foo` becomes `FooXX`. A raw identifier is compared with its
  // two-character prefix, which is cut off again below because the raw flag is passed separately.
  std::string candidate = value.to_string();
  while (seen.count(candidate)) candidate += 'X';
  // An identifier with letters appended is one: no table to consult.
  return Ident::unchecked(candidate.substr(value.is_raw() ? 2 : 0), value.is_raw(), value.span());
}

zorv_syntax::Lifetime fresh_lifetime(std::string_view name, const zorv_syntax::Generics& generics) {
  std::string candidate(name);
  // Captures `candidate` by reference, so each call tests the text as lengthened so far.
  const auto declared = [&] {
    for (const auto* param : generics.lifetimes()) {
      if (param->lifetime.ident.text() == candidate) return true;
    }
    return false;
  };
  while (declared()) candidate += 'X';
  return zorv_syntax::Lifetime::make(candidate);
}

namespace {

// UTF-8 to code points; the input is a Rust identifier, so valid.
std::vector<char32_t> decode_utf8(std::string_view text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    const auto decoded = zorv_syntax::lexer::decode_utf8(text, i);
    out.push_back(decoded.ch);
    i += decoded.length;
  }
  return out;
}

}  // namespace

std::string pascal_to_snake_case(std::string_view text) {
  const std::vector<char32_t> chars = decode_utf8(text);
  std::string out;
  for (size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i];
    if (!is_uppercase(c)) {
      zorv_syntax::lexer::encode_utf8(c, out);
      continue;
    }
    // An underscore goes before an uppercase letter that follows a lowercase one or starts a new
    // word after a run of capitals. In `XMLReader` M and L meet neither test, while R does because
    // `e` follows. In `Vec2D` the D follows a digit and ends the text, so the result is `vec2d`.
    bool after_lower = i > 0 && is_lowercase(chars[i - 1]);
    bool before_lower = i + 1 < chars.size() && is_lowercase(chars[i + 1]);
    if (i > 0 && (after_lower || before_lower)) out += '_';
    zorv_syntax::lexer::encode_utf8(first_lowercase(c), out);
  }
  return out;
}

}  // namespace zorv_macro_utils::label
