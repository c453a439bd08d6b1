#include "zorv_syntax/src/quote.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>
#include <variant>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/lexer.h"
#include "zorv_syntax/src/lexer_xid.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_syntax {

namespace {

// A template is lexed and resolved against its bindings once; expansion then
// walks this tree, so a long list costs one pass over its elements.
struct Node;
using Nodes = std::vector<Node>;

struct Interpolation {
  size_t binding;
};

struct GroupTemplate {
  Delimiter delimiter;
  Nodes body;
};

struct Repetition {
  Nodes body;
  std::optional<Punct> separator;
  std::vector<size_t> bindings;  // every binding named in the body, nested ones included
};

struct Node {
  std::variant<TokenTree, Interpolation, GroupTemplate, Repetition> value;
};

[[noreturn]] void fault(std::string_view tmpl, const std::string& what) {
  throw std::logic_error("quote: " + what + " in template: " + std::string(tmpl));
}

class TemplateReader {
 public:
  TemplateReader(std::string_view tmpl, std::initializer_list<QuoteBinding> bindings)
      : tmpl_(tmpl), bindings_(bindings) {}

  Nodes read(const TokenStream& tokens, std::vector<size_t>& used) const {
    Nodes nodes;
    const auto& trees = tokens.trees();
    for (size_t i = 0; i < trees.size(); ++i) {
      const TokenTree& tree = trees[i];
      const TokenTree* next = i + 1 < trees.size() ? &trees[i + 1] : nullptr;
      if (tree.is_punct('#') && next && next->is_ident()) {
        size_t binding = binding_index(next->ident().text());
        used.push_back(binding);
        nodes.push_back({Interpolation{binding}});
        ++i;
      } else if (tree.is_punct('#') && next && next->is_group() &&
                 next->group().delimiter() == Delimiter::Parenthesis) {
        nodes.push_back({repetition(trees, i, used)});
      } else if (tree.is_group()) {
        const Group& group = tree.group();
        nodes.push_back({GroupTemplate{group.delimiter(), read(group.stream(), used)}});
      } else if (tree.is_punct() && next && starts_interpolation(trees, i + 1)) {
        // The `#` that made the lexer join this punctuation is not written.
        const Punct& punct = tree.punct();
        nodes.push_back({TokenTree(Punct(punct.as_char(), Spacing::Alone, punct.span()))});
      } else {
        nodes.push_back({tree});
      }
    }
    return nodes;
  }

 private:
  // `#( body ) *` or `#( body ) SEP *` starting at the `#` at `i`; leaves `i`
  // on the `*`.
  Repetition repetition(const std::vector<TokenTree>& trees, size_t& i,
                        std::vector<size_t>& used) const {
    Repetition rep;
    rep.body = read(trees[i + 1].group().stream(), rep.bindings);
    std::sort(rep.bindings.begin(), rep.bindings.end());
    rep.bindings.erase(std::unique(rep.bindings.begin(), rep.bindings.end()), rep.bindings.end());
    used.insert(used.end(), rep.bindings.begin(), rep.bindings.end());
    size_t star = i + 2;
    if (star < trees.size() && trees[star].is_punct() && !trees[star].is_punct('*')) {
      rep.separator = Punct(trees[star].punct().as_char(), Spacing::Alone, Span::call_site());
      ++star;
    }
    if (star >= trees.size() || !trees[star].is_punct('*'))
      fault(tmpl_, "a repetition without `*`");
    i = star;
    return rep;
  }

  static bool starts_interpolation(const std::vector<TokenTree>& trees, size_t i) {
    if (!trees[i].is_punct('#') || i + 1 >= trees.size()) return false;
    const TokenTree& next = trees[i + 1];
    return next.is_ident() ||
           (next.is_group() && next.group().delimiter() == Delimiter::Parenthesis);
  }

  size_t binding_index(std::string_view name) const {
    for (size_t b = 0; b < bindings_.size(); ++b) {
      if (bindings_.begin()[b].name == name) return b;
    }
    fault(tmpl_, "no binding for `#" + std::string(name) + "`");
  }

  std::string_view tmpl_;
  std::initializer_list<QuoteBinding> bindings_;
};

class Expander {
 public:
  Expander(std::string_view tmpl, std::initializer_list<QuoteBinding> bindings) : tmpl_(tmpl) {
    values_.reserve(bindings.size());
    for (const auto& binding : bindings) values_.push_back(binding.value);
  }

  void expand(const Nodes& nodes, TokenStream& out) {
    for (const Node& node : nodes) {
      std::visit([&](const auto& part) { write(part, out); }, node.value);
    }
  }

 private:
  void write(const TokenTree& tree, TokenStream& out) { out.push(tree); }

  void write(const Interpolation& interpolation, TokenStream& out) {
    values_[interpolation.binding].write(out);
  }

  void write(const GroupTemplate& group, TokenStream& out) {
    TokenStream body;
    expand(group.body, body);
    Span site = Span::call_site();
    out.push(Group(group.delimiter, std::move(body), site, site, site));
  }

  // Lists take their i-th element for the i-th pass and are put back after.
  void write(const Repetition& rep, TokenStream& out) {
    std::vector<std::pair<size_t, QuoteValue>> lists;
    size_t count = std::numeric_limits<size_t>::max();
    for (size_t b : rep.bindings) {
      if (!values_[b].is_list()) continue;
      lists.emplace_back(b, values_[b]);
      count = std::min(count, values_[b].size());
    }
    if (lists.empty()) fault(tmpl_, "a repetition that interpolates no list");
    for (size_t i = 0; i < count; ++i) {
      if (i > 0 && rep.separator) out.push(*rep.separator);
      for (const auto& [b, list] : lists) values_[b] = list.at(i);
      expand(rep.body, out);
    }
    for (const auto& [b, list] : lists) values_[b] = list;
  }

  std::string_view tmpl_;
  std::vector<QuoteValue> values_;
};

}  // namespace

void quote_into(TokenStream& out, std::string_view tmpl,
                std::initializer_list<QuoteBinding> bindings) {
  auto tokens = lex(tmpl, LexOptions{.call_site_spans = true});
  if (!tokens) {
    throw std::logic_error("quote: template does not lex (" + tokens.error().messages()[0].text +
                           "): " + std::string(tmpl));
  }
  std::vector<size_t> used;
  const Nodes nodes = TemplateReader(tmpl, bindings).read(tokens.value(), used);
  Expander(tmpl, bindings).expand(nodes, out);
}

TokenStream quote(std::string_view tmpl, std::initializer_list<QuoteBinding> bindings) {
  TokenStream out;
  quote_into(out, tmpl, bindings);
  return out;
}

FormatArg::FormatArg(const Member& member) : text(member.unraw_text()), is_part(true) {
  if (const auto* ident = std::get_if<Ident>(&member.value)) raw = ident->is_raw();
}

Ident format_ident(std::string_view pattern, std::initializer_list<FormatArg> args, Span span) {
  std::string text;
  bool valid = true;
  // Pattern text and text arguments, character by character; the pattern is
  // ASCII, which needs no table.
  const auto append_checked = [&](std::string_view part) {
    for (size_t pos = 0; pos < part.size();) {
      const auto [ch, length] = lexer::decode_utf8(part, pos);
      const bool ok =
          text.empty() ? ch == '_' || lexer::is_xid_start(ch) : lexer::is_xid_continue(ch);
      valid = valid && ok;
      text.append(part.substr(pos, length));
      pos += length;
    }
  };
  auto arg = args.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern.compare(i, 2, "{}") != 0) {
      append_checked(pattern.substr(i, 1));
      continue;
    }
    if (arg == args.end()) {
      throw std::logic_error("format_ident: more `{}` than arguments in " + std::string(pattern));
    }
    if (!arg->is_part) {
      append_checked(arg->text);
    } else {
      // Only a position may not start a name.
      if (text.empty() && (arg->text.empty() || (arg->text[0] >= '0' && arg->text[0] <= '9'))) {
        valid = false;
      }
      text += arg->text;
    }
    ++arg;
    ++i;
  }
  if (arg != args.end()) {
    throw std::logic_error("format_ident: more arguments than `{}` in " + std::string(pattern));
  }
  if (!valid || text.empty()) stop("`" + text + "` is not a valid identifier");
  const bool raw = pattern.starts_with("{}") && args.begin()->raw;
  return Ident::unchecked(std::move(text), raw, span);
}

}  // namespace zorv_syntax
