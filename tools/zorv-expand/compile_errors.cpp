#include "tools/zorv-expand/compile_errors.h"

#include <optional>

namespace zorv_expand {

using zorv_syntax::TokenTree;

namespace {

bool is_path_sep(const std::vector<TokenTree>& t, size_t i) {
  // The first colon must be Joint, so two colons with a space between them do not count.
  return i + 1 < t.size() && t[i].is_punct(':') &&
         t[i].punct().spacing() == zorv_syntax::Spacing::Joint && t[i + 1].is_punct(':');
}

struct Invocation {
  std::string message;
  size_t end;  // index of the argument group
};

// The invocation `compile_error!` whose name is at `t[i]`, with any
// delimiter around its one string literal.
std::optional<Invocation> compile_error_named_at(const std::vector<TokenTree>& t, size_t i) {
  if (i + 2 >= t.size() || !t[i].is_ident("compile_error") || !t[i + 1].is_punct('!') ||
      !t[i + 2].is_group()) {
    return std::nullopt;
  }
  const zorv_syntax::TokenStream& args = t[i + 2].group().stream();
  if (args.size() != 1 || !args[0].is_literal()) return std::nullopt;
  std::optional<std::string> message = args[0].literal().str_value();
  if (!message) return std::nullopt;
  return Invocation{std::move(*message), i + 2};
}

// The invocation that starts at `t[i]`, written `compile_error!`, through
// the standard crates (`core::`, `std::`), or from the root (`::core::`);
// a path of some other module names some other macro.
std::optional<Invocation> compile_error_at(const std::vector<TokenTree>& t, size_t i) {
  if (i >= 2 && is_path_sep(t, i - 2)) return std::nullopt;
  size_t name = i;
  if (is_path_sep(t, name)) name += 2;
  if (name + 1 < t.size() && (t[name].is_ident("core") || t[name].is_ident("std")) &&
      is_path_sep(t, name + 1)) {
    name += 3;
  } else if (name != i) {
    return std::nullopt;
  }
  return compile_error_named_at(t, name);
}

void collect(const zorv_syntax::TokenStream& tokens, std::vector<CompileError>& out) {
  const std::vector<TokenTree>& t = tokens.trees();
  for (size_t i = 0; i < t.size(); ++i) {
    if (auto invocation = compile_error_at(t, i)) {
      out.push_back({std::move(invocation->message), t[i].span()});
      i = invocation->end;
    } else if (t[i].is_group()) {
      collect(t[i].group().stream(), out);
    }
  }
}

}  // namespace

std::vector<CompileError> compile_errors(const zorv_syntax::TokenStream& output) {
  std::vector<CompileError> out;
  collect(output, out);
  return out;
}

}  // namespace zorv_expand
