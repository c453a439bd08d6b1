// Error values (spanned messages that render as compile errors), Result, and
// the Stop that ends a derive with a message.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "zorv_syntax/src/token.h"

namespace zorv_syntax {

class Error {
 public:
  struct Message {
    std::string text;
    Span start;
    Span end;
  };

  Error(Span span, std::string message) : messages_{{std::move(message), span, span}} {}
  Error(Span start, Span end, std::string message) : messages_{{std::move(message), start, end}} {}

  // Over the tokens of `tokens`: from the first token's span to the last
  // token's span (inside an invisible group at either end); the call site
  // when there are none.
  static Error spanned(const TokenStream& tokens, std::string message);
  template <ToTokens T>
  static Error spanned(const T& node, std::string message) {
    return spanned(to_token_stream(node), std::move(message));
  }

  // Appends the messages of `other` after these.
  void combine(Error other);

  const std::vector<Message>& messages() const { return messages_; }

  // One `::core::compile_error! { "message" }` per message, in order: its
  // leading tokens at the start span, its brace group and literal at the end
  // span, so that the compiler underlines the whole range.
  TokenStream to_compile_error() const;

 private:
  std::vector<Message> messages_;
};

// Thrown to end a derive with a message; the bridge reports it as the
// derive's failure. Nothing else should ever be thrown out of a derive.
class Stop : public std::runtime_error {
 public:
  explicit Stop(const std::string& message) : std::runtime_error(message) {}
};

[[noreturn]] inline void stop(const std::string& message) { throw Stop(message); }

// A tagged union rather than std::variant: every unit instantiates Result for
// dozens of types, and variant's machinery made up much of the build's time.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : ok_(true) { std::construct_at(&value_, std::move(value)); }
  Result(Error error) : ok_(false) { std::construct_at(&error_, std::move(error)); }
  Result(const Result& other) requires std::is_copy_constructible_v<T> : ok_(other.ok_) {
    if (ok_)
      std::construct_at(&value_, other.value_);
    else
      std::construct_at(&error_, other.error_);
  }
  Result(Result&& other) noexcept(std::is_nothrow_move_constructible_v<T>) : ok_(other.ok_) {
    if (ok_)
      std::construct_at(&value_, std::move(other.value_));
    else
      std::construct_at(&error_, std::move(other.error_));
  }
  Result& operator=(const Result&) = delete;
  Result& operator=(Result&&) = delete;
  ~Result() { destroy(); }

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok(); }

  T& value() & { return value_; }
  const T& value() const& { return value_; }
  T&& value() && { return std::move(value_); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  Error& error() & { return error_; }
  const Error& error() const& { return error_; }
  Error&& error() && { return std::move(error_); }

 private:
  void destroy() {
    if (ok_)
      std::destroy_at(&value_);
    else
      std::destroy_at(&error_);
  }
  union {
    T value_;
    Error error_;
  };
  bool ok_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  Error& error() & { return *error_; }
  const Error& error() const& { return *error_; }
  Error&& error() && { return std::move(*error_); }

 private:
  std::optional<Error> error_;
};

// The value of a Result, or return its error from the enclosing function
// (which must itself return a Result). Use it as a whole statement or
// initializer only: returning from inside a larger expression skips the
// destructors of the temporaries that expression has already built.
#define ZORV_TRY(...)                                                       \
  ({                                                                        \
    auto zorv_try_result_ = (__VA_ARGS__);                                  \
    if (!zorv_try_result_.ok()) return std::move(zorv_try_result_).error(); \
    std::move(zorv_try_result_).value();                                    \
  })

// For Result<void>: return its error from the enclosing function.
#define ZORV_CHECK(...)                                                         \
  do {                                                                          \
    auto zorv_check_result_ = (__VA_ARGS__);                                    \
    if (!zorv_check_result_.ok()) return std::move(zorv_check_result_).error(); \
  } while (false)

}  // namespace zorv_syntax
