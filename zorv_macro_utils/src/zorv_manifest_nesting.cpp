/*
 * Measures how deeply TOML text nests in one pass with an explicit stack and no recursion, so that
 * deep input cannot exhaust the call stack here. Open brackets, dots in keys and the parts of a
 * table header all add to the depth; strings and comments are skipped.
 */
#include "zorv_macro_utils/src/internal/zorv_manifest_nesting.h"

#include <algorithm>
#include <vector>

namespace zorv_macro_utils::zorv_manifest {

namespace {

// The index just past the string that starts at `i`, or the end.
size_t skip_string(std::string_view text, size_t i) {
  char quote = text[i];
  bool multi_line = text.substr(i, 3) == std::string_view(quote == '"' ? "\"\"\"" : "'''");
  std::string_view close = multi_line ? text.substr(i, 3) : text.substr(i, 1);
  for (size_t j = i + close.size(); j < text.size(); ++j) {
    // Only double-quoted strings have escapes; in single quotes a backslash is an ordinary
    // character.
    if (quote == '"' && text[j] == '\\') {
      ++j;
    } else if (text.substr(j, close.size()) == close) {
      return j + close.size();
    } else if (!multi_line && text[j] == '\n') {
      // An unclosed one-line string ends before the newline, which the caller still has to see as
      // a line end.
      return j;
    }
  }
  return text.size();
}

}  // namespace

// `a = [[1]]` gives 3: the base frame plus two arrays. `a.b = {c.d = 1}` gives 4: two frames plus
// one dot in each.
size_t nesting_depth(std::string_view text) {
  // Dots of the key being read, per open array or inline table.
  std::vector<size_t> dots = {0};
  size_t open_dots = 0;  // the dots of every frame but the innermost
  size_t header_depth = 0, deepest = 0;
  bool line_start = true;
  for (size_t i = 0; i < text.size();) {
    char c = text[i];
    if (c == '"' || c == '\'') {
      i = skip_string(text, i);
      line_start = false;
      continue;
    }
    if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    bool at_line_start = line_start;
    line_start = c == '\n' || (line_start && (c == ' ' || c == '\t' || c == '\r'));
    // Inside an open array a `[` at the start of a line is an element, not a header.
    if (c == '[' && at_line_start && dots.size() == 1) {
      header_depth = 0;
      for (; i < text.size() && text[i] != ']' && text[i] != '\n'; ++i) {
        if (text[i] == '[' || text[i] == '.') ++header_depth;
        // Dots inside a quoted key part do not count; the -1 makes up for the loop's own
        // increment.
        if (text[i] == '"' || text[i] == '\'') i = skip_string(text, i) - 1;
      }
      deepest = std::max(deepest, header_depth);
      continue;
    }
    if (c == '[' || c == '{') {
      open_dots += dots.back();
      dots.push_back(0);
    } else if ((c == ']' || c == '}') && dots.size() > 1) {
      dots.pop_back();
      // The enclosing frame is innermost again, so its dots leave the outer sum.
      open_dots -= dots.back();
    } else if (c == '.') {
      ++dots.back();
    } else if (c == ',' || (c == '\n' && dots.size() == 1)) {
      // The next key starts from zero. Within brackets a newline does not end an entry; a comma
      // does.
      dots.back() = 0;
    }
    deepest = std::max(deepest, header_depth + open_dots + dots.back() + dots.size());
    ++i;
  }
  return deepest;
}

}  // namespace zorv_macro_utils::zorv_manifest
