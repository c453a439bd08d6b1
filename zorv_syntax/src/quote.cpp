/*
 * Compiles template text with `#name` holes and `#( ... ) SEP *` repetitions into nodes once, then
 * expands those nodes with fresh values on each call. The Template constructor lexes the text and
 * has Reader replace names by their index in the listed names; expand_into checks that the
 * bindings match that list in order, then lets a temporary Expander write the nodes. Mistakes in a
 * template or its bindings throw std::logic_error through fault. format_ident is separate: it
 * fills a pattern to make a single identifier.
 */
#include "zorv_syntax/src/quote.h"

#include <algorithm>
#include <limits>
#include <span>
#include <stdexcept>
#include <utility>
#include <variant>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/lexer.h"
#include "zorv_syntax/src/lexer_xid.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_syntax {

namespace {

// Runs of template tokens are kept whole, groups without holes as the lexed
// group (whose contents every expansion shares), so an expansion copies
// template tokens and writes values, nothing more.
struct Node;
using Nodes = std::vector<Node>;

// An index into the template's listed names, and equally into Expander's values, which expand_into
// guarantees are in the same order.
struct Hole {
  size_t binding;
};

// `width` is the number of trees a sequence writes, each value counted as
// one and each repetition as none: what an expansion reserves.
struct GroupTemplate {
  Delimiter delimiter;
  Nodes body;
  size_t width;
};

struct Repetition {
  Nodes body;
  // Counts one pass without its separator; the Expander adds that when it reserves room.
  size_t width;
  std::optional<Punct> separator;
  std::vector<size_t> bindings;  // every binding named in the body, nested ones included
};

// Nodes nest through std::vector, which may name Node before it is complete; that is why Node is
// declared ahead of the types it contains.
struct Node {
  std::variant<std::vector<TokenTree>, Hole, GroupTemplate, Repetition> value;
};

[[noreturn]] void fault(std::string_view text, const std::string& what) {
  throw std::logic_error("quote: " + what + " in template: " + std::string(text));
}

// `#x` and `#(` start a hole, while `#[` does not, so attributes can be written plainly in a
// template. An `i` at or past the last tree gives false, which lets the reader ask about i + 1
// freely.
bool starts_hole(const std::vector<TokenTree>& trees, size_t i) {
  if (i + 1 >= trees.size() || !trees[i].is_punct('#')) return false;
  const TokenTree& next = trees[i + 1];
  return next.is_ident() || (next.is_group() && next.group().delimiter() == Delimiter::Parenthesis);
}

// Extends the run at the end or starts a new one, so two runs never stand side by side.
// is_constant relies on this: text without holes is at most one node.
void push_token(Nodes& nodes, TokenTree tree) {
  if (nodes.empty() || !std::holds_alternative<std::vector<TokenTree>>(nodes.back().value)) {
    nodes.push_back({std::vector<TokenTree>()});
  }
  std::get<std::vector<TokenTree>>(nodes.back().value).push_back(std::move(tree));
}

struct Width {
  size_t operator()(const std::vector<TokenTree>& run) const { return run.size(); }
  size_t operator()(const Hole&) const { return 1; }
  size_t operator()(const GroupTemplate&) const { return 1; }
  size_t operator()(const Repetition&) const { return 0; }
};

// `let #x = (#y);` counts 5: `let`, the hole, `=`, the group and `;`. The number only guides
// reservation, so a value that writes more trees costs a reallocation and nothing else.
size_t width(const Nodes& nodes) {
  size_t total = 0;
  for (const Node& node : nodes) total += std::visit(Width{}, node.value);
  return total;
}

// Room for `more` trees, growing as push_back would, so that expansions
// appended one after another stay linear.
void reserve_more(TokenStream& out, size_t more) {
  auto& trees = out.trees();
  if (trees.capacity() - trees.size() >= more) return;
  // With 10 trees in a capacity of 10, asking for 1 more reserves 20 rather than 11. Reserving the
  // exact size each time could copy all the trees on every append.
  trees.reserve(std::max(trees.size() + more, 2 * trees.capacity()));
}

bool is_constant(const Nodes& nodes) {
  return nodes.empty() ||
         (nodes.size() == 1 && std::holds_alternative<std::vector<TokenTree>>(nodes[0].value));
}

class Reader {
 public:
  Reader(std::string_view text, std::span<const std::string> names)
      : text_(text), names_(names), used_(names.size(), false) {}

  // Besides returning the nodes, this appends to `named` the bindings met at any depth, possibly
  // repeated. A repetition learns from that which values it has to step through.
  Nodes read(const std::vector<TokenTree>& trees, std::vector<size_t>& named) {
    Nodes nodes;
    for (size_t i = 0; i < trees.size(); ++i) {
      const TokenTree& tree = trees[i];
      if (starts_hole(trees, i) && trees[i + 1].is_ident()) {
        size_t binding = binding_index(trees[i + 1].ident().text());
        named.push_back(binding);
        nodes.push_back({Hole{binding}});
        ++i;
      } else if (starts_hole(trees, i)) {
        nodes.push_back({repetition(trees, i, named)});
      } else if (tree.is_group()) {
        const Group& group = tree.group();
        Nodes body = read(group.stream().trees(), named);
        if (is_constant(body)) {
          push_token(nodes, tree);
        } else {
          // Measured first, because the initializer below moves the body away before it reaches
          // its last member.
          const size_t body_width = width(body);
          nodes.push_back({GroupTemplate{group.delimiter(), std::move(body), body_width}});
        }
      } else if (tree.is_punct() && starts_hole(trees, i + 1)) {
        // The `#` that made the lexer join this punctuation is not written.
        const Punct& punct = tree.punct();
        // In `a::#x` only the second `:` is changed; the first remains joined to it.
        push_token(nodes, Punct(punct.as_char(), Spacing::Alone, punct.span()));
      } else {
        push_token(nodes, tree);
      }
    }
    return nodes;
  }

  // Meaningful only after read() has gone through the whole template, since that is what marks
  // names as used.
  void check_all_used() const {
    for (size_t b = 0; b < names_.size(); ++b) {
      if (!used_[b]) fault(text_, "binding `" + names_[b] + "` is not used");
    }
  }

 private:
  // `#( body ) *` or `#( body ) SEP *` starting at the `#` at `i`; leaves `i`
  // on the `*`.
  Repetition repetition(const std::vector<TokenTree>& trees, size_t& i,
                        std::vector<size_t>& named) {
    Repetition rep;
    // The body reports into the repetition's own list, so that bindings named elsewhere in the
    // template do not affect its number of passes.
    rep.body = read(trees[i + 1].group().stream().trees(), rep.bindings);
    if (rep.bindings.empty()) fault(text_, "a repetition that interpolates nothing");
    rep.width = width(rep.body);
    std::sort(rep.bindings.begin(), rep.bindings.end());
    rep.bindings.erase(std::unique(rep.bindings.begin(), rep.bindings.end()), rep.bindings.end());
    // The enclosing repetition must know these too: in `#( #( #x )* )*` the outer one steps
    // through `x` although only the inner one names it.
    named.insert(named.end(), rep.bindings.begin(), rep.bindings.end());
    size_t star = i + 2;
    // A separator is one punct other than `*`. `#(#a),*` has one, `#(#a)=>*` is refused because
    // `>` stands where the `*` should be, and in `#(#a)**` the second `*` is ordinary text.
    if (star < trees.size() && trees[star].is_punct() && !trees[star].is_punct('*')) {
      rep.separator = Punct(trees[star].punct().as_char(), Spacing::Alone, Span::call_site());
      ++star;
    }
    if (star >= trees.size() || !trees[star].is_punct('*')) {
      fault(text_, "a repetition without `*`");
    }
    i = star;
    return rep;
  }

  size_t binding_index(std::string_view name) {
    for (size_t b = 0; b < names_.size(); ++b) {
      if (names_[b] == name) {
        used_[b] = true;
        return b;
      }
    }
    fault(text_, "no binding for `#" + std::string(name) + "`");
  }

  std::string_view text_;
  std::span<const std::string> names_;
  std::vector<bool> used_;
};

// Works on its own copy of the values, because a repetition overwrites them during its passes. The
// template itself is never changed by an expansion.
class Expander {
 public:
  Expander(std::string_view text, std::span<const QuoteBinding> bindings) : text_(text) {
    values_.reserve(bindings.size());
    for (const auto& binding : bindings) values_.push_back(binding.value);
  }

  void expand(const Nodes& nodes, TokenStream& out) {
    for (const Node& node : nodes) {
      std::visit([&](const auto& part) { write(part, out); }, node.value);
    }
  }

 private:
  void write(const std::vector<TokenTree>& run, TokenStream& out) {
    out.trees().insert(out.trees().end(), run.begin(), run.end());
  }

  void write(const Hole& hole, TokenStream& out) { values_[hole.binding].write(out); }

  void write(const GroupTemplate& group, TokenStream& out) {
    // The contents are collected in a stream of their own, since a group is added to `out` as one
    // finished tree.
    TokenStream body;
    body.trees().reserve(group.width);
    expand(group.body, body);
    Span site = Span::call_site();
    out.push(Group(group.delimiter, std::move(body), site, site, site));
  }

  // Lists take their i-th element for the i-th pass and are put back after.
  void write(const Repetition& rep, TokenStream& out) {
    std::vector<std::pair<size_t, QuoteValue>> lists;
    size_t count = std::numeric_limits<size_t>::max();
    for (size_t b : rep.bindings) {
      // A value that is not a list is written unchanged in every pass. In a nested repetition the
      // value may already be the element that the outer pass put there.
      if (!values_[b].is_list()) continue;
      lists.emplace_back(b, values_[b]);
      // The shortest list decides: lists of 3 and 2 elements give 2 passes, and an empty one gives
      // none.
      count = std::min(count, values_[b].size());
    }
    // Has to come before the reservation, because `count` is still the largest size_t when there
    // is no list.
    if (lists.empty()) fault(text_, "a repetition that interpolates no list");
    // Three passes of `#a: u8` with a comma reserve 3 * (3 + 1) = 12, one more than needed, as no
    // separator follows the last pass.
    reserve_more(out, count * (rep.width + (rep.separator ? 1 : 0)));
    for (size_t i = 0; i < count; ++i) {
      if (i > 0 && rep.separator) out.push(*rep.separator);
      for (const auto& [b, list] : lists) values_[b] = list.at(i);
      expand(rep.body, out);
    }
    // Without this, a later use of the same binding, or the next pass of an outer repetition,
    // would find the last element instead of the list.
    for (const auto& [b, list] : lists) values_[b] = list;
  }

  std::string_view text_;
  std::vector<QuoteValue> values_;
};

}  // namespace

// Keeps its own copy of the text because expansions long after construction still quote it in
// their errors.
struct Template::Resolved {
  std::string text;
  std::vector<std::string> names;
  Nodes nodes;
  size_t width;
};

Template::Template(std::string_view text, std::initializer_list<std::string_view> names)
    : Template(text, std::span<const std::string_view>(names.begin(), names.size())) {}

Template::Template(std::string_view text, std::span<const std::string_view> names) {
  auto resolved = std::make_unique<Resolved>();
  resolved->text = text;
  for (std::string_view name : names) {
    // A lookup by name stops at the first match, so a second entry could never be reached.
    if (std::find(resolved->names.begin(), resolved->names.end(), name) != resolved->names.end()) {
      fault(text, "binding `" + std::string(name) + "` is listed twice");
    }
    resolved->names.emplace_back(name);
  }
  auto tokens = lex(text, LexOptions{.call_site_spans = true});
  if (!tokens) {
    fault(text, "text that does not lex (" + tokens.error().messages()[0].text + ")");
  }
  Reader reader(text, resolved->names);
  std::vector<size_t> named;
  resolved->nodes = reader.read(tokens.value().trees(), named);
  reader.check_all_used();
  resolved->width = width(resolved->nodes);
  resolved_ = std::move(resolved);
}

Template::~Template() = default;

TokenStream Template::operator()(std::initializer_list<QuoteBinding> bindings) const {
  return (*this)(std::span<const QuoteBinding>(bindings.begin(), bindings.size()));
}

TokenStream Template::operator()(std::span<const QuoteBinding> bindings) const {
  TokenStream out;
  expand_into(out, bindings);
  return out;
}

void Template::expand_into(TokenStream& out, std::initializer_list<QuoteBinding> bindings) const {
  expand_into(out, std::span<const QuoteBinding>(bindings.begin(), bindings.size()));
}

void Template::expand_into(TokenStream& out, std::span<const QuoteBinding> bindings) const {
  const Resolved& resolved = *resolved_;
  bool same = bindings.size() == resolved.names.size();
  // Order counts as well as names: for a template listing `a`, `b`, the bindings `b`, `a` are
  // refused, since holes know only positions. Testing `same` first keeps the index in range when
  // the counts differ.
  for (size_t b = 0; same && b < bindings.size(); ++b) {
    same = bindings[b].name == resolved.names[b];
  }
  if (!same) {
    std::string listed;
    for (const auto& name : resolved.names) listed += " `" + name + "`";
    fault(resolved.text, "bindings other than the listed" + listed);
  }
  // The expansion is appended to what `out` already holds. If a fault is thrown while writing, the
  // trees added up to then remain.
  reserve_more(out, resolved.width);
  Expander(resolved.text, bindings).expand(resolved.nodes, out);
}

// Marks the text as a part of a name, which format_ident appends without checking each character.
// Only a named member can be raw; a position leaves the flag alone.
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
      // The scan goes on after a bad character, so the error message shows the complete text.
      valid = valid && ok;
      text.append(part.substr(pos, length));
      pos += length;
    }
  };
  auto arg = args.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    // At the last character the compared piece is one character long and cannot equal `{}`, so a
    // lone `{` is treated as text and makes the name invalid.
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
        // Position 0 in the pattern `{}` is refused, while `_{}` gives `_0`. An empty part at the
        // start is refused too.
        valid = false;
      }
      text += arg->text;
    }
    ++arg;
    // Steps over the `{`; the loop's own increment steps over the `}`.
    ++i;
  }
  if (arg != args.end()) {
    throw std::logic_error("format_ident: more arguments than `{}` in " + std::string(pattern));
  }
  // The emptiness test is needed besides `valid`: an empty pattern, or `{}` with an empty text
  // argument, has no character that could fail.
  if (!valid || text.empty()) stop("`" + text + "` is not a valid identifier");
  // Rawness carries over only from an argument that opens the name. The pattern test also ensures
  // there is a first argument, as the loop throws when one is lacking.
  const bool raw = pattern.starts_with("{}") && args.begin()->raw;
  return Ident::unchecked(std::move(text), raw, span);
}

}  // namespace zorv_syntax
