/*
 * Finds the `::core::compile_error! { "..." }` invocations in a token stream by matching token
 * trees, not text. The walk is depth-first, which keeps the results in source order, and it enters
 * every group that is not part of a match.
 */
#include "tools/zorv-expand/compile_errors.h"

#include <optional>

namespace zorv_expand {

using zorv_syntax::Delimiter;
using zorv_syntax::TokenTree;

namespace {

bool is_path_sep(const std::vector<TokenTree>& t, size_t i) {
  // The first colon must be Joint, so two colons with a space between them do not count.
  return i + 1 < t.size() && t[i].is_punct(':') &&
         t[i].punct().spacing() == zorv_syntax::Spacing::Joint && t[i + 1].is_punct(':');
}

// The message of the invocation that starts at `t[i]`, if one does.
std::optional<std::string> compile_error_at(const std::vector<TokenTree>& t, size_t i) {
  // An invocation spans eight trees, `t[i]` to `t[i + 7]`: two colons, `core`, two colons,
  // `compile_error`, `!` and the group.
  if (i + 7 >= t.size() || !is_path_sep(t, i) || !t[i + 2].is_ident("core") ||
      !is_path_sep(t, i + 3) || !t[i + 5].is_ident("compile_error") || !t[i + 6].is_punct('!') ||
      !t[i + 7].is_group()) {
    return std::nullopt;
  }
  const zorv_syntax::Group& args = t[i + 7].group();
  if (args.delimiter() != Delimiter::Brace || args.stream().size() != 1 ||
      !args.stream()[0].is_literal()) {
    return std::nullopt;
  }
  return args.stream()[0].literal().str_value();
}

void collect(const zorv_syntax::TokenStream& tokens, std::vector<CompileError>& out) {
  const std::vector<TokenTree>& t = tokens.trees();
  for (size_t i = 0; i < t.size(); ++i) {
    if (auto message = compile_error_at(t, i)) {
      out.push_back({std::move(*message), t[i].span()});
      // Together with the loop's own increment this skips all eight trees of the match.
      i += 7;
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
