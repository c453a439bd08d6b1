// Patterns stay as written; the parser only needs to know where one ends.
#include <initializer_list>
#include <string_view>

#include "zorv_syntax/src/internal/expr_parser.h"

namespace zorv_syntax::expr {

Result<void> skip_pattern(ParseStream& input, bool (*at_end)(const ParseStream&)) {
  size_t depth = 0;  // angle brackets of generic arguments
  size_t taken = 0;
  while (!input.is_empty() && !(depth == 0 && at_end(input))) {
    // Operators that hold a `:`, `=` or `>` of their own.
    size_t width = 1;
    for (std::string_view op : {"..=", "::", "->", "=>"}) {
      if (input.peek_op(op)) width = op.size();
    }
    if (width == 1 && input.peek_punct('<')) ++depth;
    if (width == 1 && input.peek_punct('>') && depth > 0) --depth;
    for (; width > 0; --width) input.advance();
    ++taken;
  }
  if (taken == 0) return input.error("expected pattern");
  return {};
}

}  // namespace zorv_syntax::expr
