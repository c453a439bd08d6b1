/*
 * Builds, checks, prints and compares Rust tokens. Identifier text is validated against the
 * Unicode identifier classes on construction, unless the caller uses the unchecked route, and a
 * lookup table fixed at compile time answers whether a name is a keyword. The to_tokens methods
 * append a copy of the token to a stream. Printing and comparison both walk a stream tree by tree
 * and recurse into groups, and neither looks at spans.
 */
#include "zorv_syntax/src/token.h"

#include <array>
#include <iterator>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/lexer_xid.h"

namespace zorv_syntax {

namespace {

constexpr std::string_view kKeywords[] = {
    "_",        "abstract", "as",     "async",    "await", "become", "box",    "break",  "const",
    "continue", "crate",    "do",     "dyn",      "else",  "enum",   "extern", "false",  "final",
    "fn",       "for",      "if",     "impl",     "in",    "let",    "loop",   "macro",  "match",
    "mod",      "move",     "mut",    "override", "priv",  "pub",    "ref",    "return", "self",
    "Self",     "static",   "struct", "super",    "trait", "true",   "try",    "type",   "typeof",
    "unsafe",   "unsized",  "use",    "virtual",  "where", "while",  "yield",
};

// `_` is tested apart because it isn't in XID_Start, though it may begin a Rust identifier. The
// position moves by the decoded length, so a multi-byte character is judged once: `x2` passes,
// `2x` fails on its first character.
bool is_plain_ident(std::string_view text) {
  if (text.empty()) return false;
  for (size_t pos = 0; pos < text.size();) {
    auto [ch, length] = lexer::decode_utf8(text, pos);
    bool ok = pos == 0 ? (ch == '_' || lexer::is_xid_start(ch)) : lexer::is_xid_continue(ch);
    if (!ok) return false;
    pos += length;
  }
  return true;
}

// rustc refuses these as raw identifiers: they name path roots, not items.
bool can_be_raw(std::string_view text) {
  return text != "self" && text != "Self" && text != "super" && text != "crate" && text != "_";
}

}  // namespace

// `$crate` is what a `macro_rules!` expansion hands over for its crate: a
// path root like `crate`.
constexpr std::string_view kMacroCrate = "$crate";

// The keywords in an open-addressed table: the parser asks of every
// identifier it reads, and most miss on the first, empty slot.
constexpr size_t kKeywordSlots = 256;

// Reads the first and last byte, so `text` must not be empty. For "as": 2 * 61 + 97 * 7 + 115 * 3
// = 1146, and 1146 % 256 gives slot 122.
constexpr size_t keyword_slot(std::string_view text) {
  const auto first = static_cast<unsigned char>(text.front());
  const auto last = static_cast<unsigned char>(text.back());
  return (text.size() * 61 + first * 7 + last * 3) % kKeywordSlots;
}

// Collisions move on to the next free slot, wrapping at the end. The entries must stay well below
// 256: an empty slot is what ends both this search and the one in is_keyword.
constexpr auto kKeywordTable = [] {
  std::array<std::string_view, kKeywordSlots> table{};
  auto place = [&](std::string_view keyword) {
    size_t slot = keyword_slot(keyword);
    while (!table[slot].empty()) slot = (slot + 1) % kKeywordSlots;
    table[slot] = keyword;
  };
  for (std::string_view keyword : kKeywords) place(keyword);
  place(kMacroCrate);
  return table;
}();

// Lookup has to probe in the same order as the insertion above. Reaching an empty slot proves the
// word absent, since insertion would have used that slot.
bool is_keyword(std::string_view text) {
  if (text.empty()) return false;
  for (size_t slot = keyword_slot(text); !kKeywordTable[slot].empty();
       slot = (slot + 1) % kKeywordSlots) {
    if (kKeywordTable[slot] == text) return true;
  }
  return false;
}

// The prefix is stored as a flag, not as text: `r#type` becomes text_ "type" with raw_ set.
Ident::Ident(std::string_view text, Span span) : span_(span) {
  if (!is_valid(text)) stop("`" + std::string(text) + "` is not a valid identifier");
  raw_ = text.starts_with("r#");
  text_ = std::string(raw_ ? text.substr(2) : text);
}

// `text` comes without the prefix. Passing "r#type" would yield "r#r#type", which is_valid rejects
// because of the inner `#`.
Ident Ident::new_raw(std::string_view text, Span span) {
  return Ident("r#" + std::string(text), span);
}

// Skips is_valid, so the caller vouches for the text, which must not carry `r#`: to_string adds it
// when `raw` is set. It also admits names the checking constructor rejects, such as `$crate`.
Ident Ident::unchecked(std::string text, bool raw, Span span) {
  Ident ident;
  ident.text_ = std::move(text);
  ident.raw_ = raw;
  ident.span_ = span;
  return ident;
}

bool Ident::is_valid(std::string_view text) {
  if (text.starts_with("r#")) {
    auto bare = text.substr(2);
    return is_plain_ident(bare) && can_be_raw(bare);
  }
  return is_plain_ident(text);
}

std::string Ident::to_string() const { return raw_ ? "r#" + text_ : text_; }

// A raw identifier is never a keyword: `r#type` is an ordinary name, `type` is not.
bool Ident::is_keyword() const { return !raw_ && zorv_syntax::is_keyword(text_); }

void Ident::to_tokens(TokenStream& out) const { out.push(*this); }

void Punct::to_tokens(TokenStream& out) const { out.push(*this); }

void Literal::to_tokens(TokenStream& out) const { out.push(*this); }

Group::Group(Delimiter delimiter, TokenStream stream, Span span)
    : Group(delimiter, std::move(stream), span, span, span) {}

// Changes the group's own spans only; the tokens inside keep theirs.
void Group::set_span(Span span) { span_ = span_open_ = span_close_ = span; }

void Group::to_tokens(TokenStream& out) const { out.push(*this); }

Span TokenTree::span() const {
  return std::visit([](const auto& tree) { return tree.span(); }, v_);
}

void TokenTree::set_span(Span span) {
  std::visit([span](auto& tree) { tree.set_span(span); }, v_);
}

TokenStream::TokenStream(std::vector<TokenTree> trees) : trees_(std::move(trees)) {}

void TokenStream::extend(const TokenStream& other) {
  trees_.insert(trees_.end(), other.trees_.begin(), other.trees_.end());
}

// An empty target takes over the whole buffer. Otherwise the trees are moved one by one, and
// `other` keeps its length but holds moved-from trees, so it shouldn't be read afterwards.
void TokenStream::extend(TokenStream&& other) {
  if (trees_.empty()) {
    trees_ = std::move(other.trees_);
    return;
  }
  trees_.insert(trees_.end(), std::make_move_iterator(other.trees_.begin()),
                std::make_move_iterator(other.trees_.end()));
}

namespace {

void write_stream(const TokenStream& stream, std::string& out);

void write_tree(const TokenTree& tree, std::string& out) {
  if (tree.is_ident()) {
    out += tree.ident().to_string();
  } else if (tree.is_punct()) {
    out += tree.punct().as_char();
  } else if (tree.is_literal()) {
    out += tree.literal().repr();
  } else {
    // Indexed by the numeric value of Delimiter, so both arrays must follow that enum's order. The
    // last entry is the invisible group, which prints its contents alone.
    static constexpr std::array<std::string_view, 4> kOpen = {"(", "{", "[", ""};
    static constexpr std::array<std::string_view, 4> kClose = {")", "}", "]", ""};
    auto delimiter = static_cast<size_t>(tree.group().delimiter());
    out += kOpen[delimiter];
    write_stream(tree.group().stream(), out);
    out += kClose[delimiter];
  }
}

// A joint `/` right before `/` or `*` would print as the start of a comment.
bool glues(const TokenTree& tree, const TokenTree* next) {
  if (!tree.is_punct() || tree.punct().spacing() != Spacing::Joint) return false;
  if (tree.punct().as_char() != '/' || next == nullptr) return true;
  return !next->is_punct('/') && !next->is_punct('*');
}

// Puts a space between neighbours unless the left one is a joint punct, so the path `a::b` prints
// as `a :: b`. Nothing follows the last tree.
void write_stream(const TokenStream& stream, std::string& out) {
  const auto& trees = stream.trees();
  for (size_t i = 0; i < trees.size(); ++i) {
    write_tree(trees[i], out);
    const TokenTree* next = i + 1 < trees.size() ? &trees[i + 1] : nullptr;
    if (next != nullptr && !glues(trees[i], next)) out += ' ';
  }
}

bool same_tree(const TokenTree& a, const TokenTree& b);

bool same_stream(const TokenStream& a, const TokenStream& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!same_tree(a[i], b[i])) return false;
  }
  return true;
}

// The kinds must match first, because the accessors below read both sides as the same kind.
// Literals compare by spelling, so `1` and `0x1` differ, and a joint punct differs from a lone
// one.
bool same_tree(const TokenTree& a, const TokenTree& b) {
  if (a.variant().index() != b.variant().index()) return false;
  if (a.is_ident()) return a.ident() == b.ident();
  if (a.is_literal()) return a.literal().repr() == b.literal().repr();
  if (a.is_punct()) {
    return a.punct().as_char() == b.punct().as_char() && a.punct().spacing() == b.punct().spacing();
  }
  return a.group().delimiter() == b.group().delimiter() &&
         same_stream(a.group().stream(), b.group().stream());
}

}  // namespace

std::string TokenStream::to_string() const {
  std::string out;
  write_stream(*this, out);
  return out;
}

bool same_tokens(const TokenStream& a, const TokenStream& b) { return same_stream(a, b); }

}  // namespace zorv_syntax
