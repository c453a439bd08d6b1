// A sequence of values separated by punctuation, keeping the separators (and
// a trailing one) so that the sequence prints back as written.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "zorv_syntax/src/token.h"

namespace zorv_syntax {

template <class T, class P = Punct>
class Punctuated {
 public:
  struct Pair {
    T value;
    std::optional<P> punct;
  };

  bool empty() const { return pairs_.empty(); }
  size_t size() const { return pairs_.size(); }
  const T& operator[](size_t i) const { return pairs_[i].value; }
  T& operator[](size_t i) { return pairs_[i].value; }
  const T& back() const { return pairs_.back().value; }
  T& back() { return pairs_.back().value; }
  const std::vector<Pair>& pairs() const { return pairs_; }
  std::vector<Pair>& pairs() { return pairs_; }
  bool trailing_punct() const { return !pairs_.empty() && pairs_.back().punct.has_value(); }

  // Appends a value; the previous value must already have its separator,
  // see push().
  void push_value(T value) { pairs_.push_back({std::move(value), std::nullopt}); }
  void push_punct(P punct) { pairs_.back().punct = std::move(punct); }
  // Appends a value, first giving the last value the separator `sep` if it
  // has none.
  void push(T value, P sep) {
    if (!pairs_.empty() && !pairs_.back().punct) pairs_.back().punct = std::move(sep);
    push_value(std::move(value));
  }
  // Inserts a value before position `index`, separated from what follows
  // by `sep`.
  void insert(size_t index, T value, P sep) {
    if (index >= pairs_.size()) {
      push(std::move(value), std::move(sep));
      return;
    }
    pairs_.insert(pairs_.begin() + static_cast<std::ptrdiff_t>(index),
                  Pair{std::move(value), std::move(sep)});
  }
  T pop_back_value() {
    T value = std::move(pairs_.back().value);
    pairs_.pop_back();
    return value;
  }

  std::vector<const T*> values() const {
    std::vector<const T*> out;
    out.reserve(pairs_.size());
    for (const auto& pair : pairs_) out.push_back(&pair.value);
    return out;
  }

  void to_tokens(TokenStream& out) const {
    for (const auto& pair : pairs_) {
      pair.value.to_tokens(out);
      if (pair.punct) pair.punct->to_tokens(out);
    }
  }

 private:
  std::vector<Pair> pairs_;
};

}  // namespace zorv_syntax
