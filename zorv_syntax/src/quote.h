// Quasi-quoting: generated code written as Rust text with holes. A call site
// makes its template once, as a function-local static, and expands it with
// its values on every call:
//
//   static const Template message_impl("impl #IG #P::message::Message for #Name #TG #WC {}",
//                                      {"IG", "P", "Name", "TG", "WC"});
//   return message_impl({{"IG", split.impl_generics}, {"P", path}, {"Name", input.ident},
//                        {"TG", split.type_generics}, {"WC", split.where_clause}});
//
// `#name` writes the value bound to `name`. `#( ... )*` writes its contents
// once per element of the lists interpolated inside it, which advance
// together (it stops at the end of the shortest); `#( ... ),*` (any single
// punctuation in place of the comma) puts that separator between the
// repetitions. Values that are not lists are written again each time.
// Template tokens carry the call-site span; interpolated values keep theirs.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "zorv_syntax/src/token.h"

namespace zorv_syntax {

// A borrowed view of a value to interpolate: tokens, or a list of values.
class QuoteValue {
 public:
  template <class T>
  requires(!std::is_same_v<T, QuoteValue>) QuoteValue(const T& value)
      : object_(&value), vtable_(&vtable_for<T>) {}

  bool is_list() const { return vtable_->size != nullptr; }
  size_t size() const { return vtable_->size(object_); }
  QuoteValue at(size_t i) const { return vtable_->at(object_, i); }
  void write(TokenStream& out) const { vtable_->write(object_, out); }

 private:
  struct VTable {
    void (*write)(const void*, TokenStream&);
    size_t (*size)(const void*);
    QuoteValue (*at)(const void*, size_t);
  };

  template <class T>
  struct IsVector : std::false_type {};
  template <class U, class A>
  struct IsVector<std::vector<U, A>> : std::true_type {};
  template <class T>
  struct IsOptional : std::false_type {};
  template <class U>
  struct IsOptional<std::optional<U>> : std::true_type {};

  template <class T>
  static void write_value(const void* p, TokenStream& out) {
    const T& value = *static_cast<const T*>(p);
    if constexpr (IsVector<T>::value) {
      for (const auto& element : value) QuoteValue(element).write(out);
    } else if constexpr (IsOptional<T>::value) {
      if (value) QuoteValue(*value).write(out);
    } else if constexpr (std::is_pointer_v<T>) {
      QuoteValue(*value).write(out);
    } else {
      value.to_tokens(out);
    }
  }

  template <class T>
  static constexpr VTable make_vtable() {
    if constexpr (IsVector<T>::value) {
      return {&write_value<T>, [](const void* p) { return static_cast<const T*>(p)->size(); },
              [](const void* p, size_t i) { return QuoteValue((*static_cast<const T*>(p))[i]); }};
    } else {
      return {&write_value<T>, nullptr, nullptr};
    }
  }

  template <class T>
  static constexpr VTable vtable_for = make_vtable<T>();

  const void* object_;
  const VTable* vtable_;
};

struct QuoteBinding {
  std::string_view name;
  QuoteValue value;
};

// A template names its bindings when it is made: a name it lists but does
// not use, a `#name` it does not list, or text that does not lex is a fault
// of the calling code and throws std::logic_error then. Every expansion binds
// the listed names, in the listed order (a mismatch throws too), so a value
// never lands in another's hole; a repetition whose values are no lists
// throws when expanded. Immutable once made: one template serves every
// thread.
class Template {
 public:
  explicit Template(std::string_view text, std::initializer_list<std::string_view> names = {});
  Template(std::string_view text, std::span<const std::string_view> names);
  ~Template();
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  TokenStream operator()(std::initializer_list<QuoteBinding> bindings = {}) const;
  TokenStream operator()(std::span<const QuoteBinding> bindings) const;
  // Appends to `out`.
  void expand_into(TokenStream& out, std::initializer_list<QuoteBinding> bindings = {}) const;
  void expand_into(TokenStream& out, std::span<const QuoteBinding> bindings) const;

 private:
  struct Resolved;
  std::unique_ptr<const Resolved> resolved_;
};

struct Member;

// An identifier made from `pattern` with each "{}" replaced, in order, by
// one of `args`. Identifier arguments enter by their text without a raw
// prefix; the result is raw when the pattern begins with "{}" and its first
// argument is a raw identifier ("{}Builder" of `r#Foo` gives `r#FooBuilder`,
// "field{}" of `r#type` gives `fieldtype`). A member enters as its name or
// its position. Identifiers and members are valid parts as they come, so
// a name made of them and the pattern needs no character table; text
// arguments are checked. Stops the derive when the text is no identifier.
struct FormatArg {
  FormatArg(const Ident& ident) : text(ident.text()), raw(ident.is_raw()), is_part(true) {}
  FormatArg(const Member& member);
  FormatArg(std::string_view text) : text(text) {}
  FormatArg(const std::string& text) : text(text) {}
  FormatArg(const char* text) : text(text) {}
  // The identifier's text as a part that never makes the result raw.
  static FormatArg unraw(const Ident& ident) {
    FormatArg arg(ident);
    arg.raw = false;
    return arg;
  }
  std::string text;
  bool raw = false;
  bool is_part = false;  // an identifier's text or a position, valid after a first character
};
Ident format_ident(std::string_view pattern, std::initializer_list<FormatArg> args,
                   Span span = Span::call_site());

}  // namespace zorv_syntax
