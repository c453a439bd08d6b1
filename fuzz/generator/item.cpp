/*
 * Builds the source text of one Rust item by concatenating strings, top down from the item to its
 * attributes, generics, fields and variants. Decisions are drawn from one shared Choices, so each
 * draw moves the position that later draws read from. The text has to lex but need not be valid
 * Rust: names may repeat, and attribute lists may hold stray tokens. Nodes wrapped in markers here
 * become groups only when invisible_groups runs on the lexed text.
 */
#include "fuzz/generator/item.h"

#include <string_view>

#include "fuzz/generator/invisible.h"

namespace zorv_fuzz {

namespace {

// The first entry of each table is what exhausted choices pick. An entry has to lex wherever it is
// placed, with its brackets balanced and quotes closed, because the fuzz target treats an item
// that does not lex as a finding.
constexpr std::string_view kTypes[] = {
    "u32",
    "Entity",
    "T",
    "Vec<Entity>",
    "Option<Entity>",
    "&'a T",
    "&'static mut U",
    "Res<'w, Time>",
    "Query<'w, 's, (&'static A, Option<&'static mut B>), With<C>>",
    "Local<'s, usize>",
    "PhantomData<fn() -> T>",
    "[Entity; N]",
    "(A, B)",
    "()",
    "Box<dyn Fn(u8) -> u8 + Send + 'static>",
    "<T as Trait>::Assoc",
    "Self",
    "crate::a::B<T>",
    "::std::collections::HashMap<K, V>",
    "impl Trait",
    "!",
    "_",
    "r#type",
    "Mut<'a, FetchState>",
    "SmallVec<[Entity; 8]>",
};

constexpr std::string_view kPaths[] = {
    "A",
    "Self",
    "crate::A",
    "a::b::C<T>",
    "::zorv::ecs::B",
    "Self::on_add",
    "super::f",
    "some_function::<Self>",
    "Children",
    "ChildOf",
    "built_in",
    "r#struct",
    "Foo<'a>",
    "self::mutable",
    "T",
};

constexpr std::string_view kExpressions[] = {
    "1",
    "-1",
    "\"SparseSet\"",
    "\"Table\"",
    "\"x\"",
    "\"\"",
    "r#\"raw\"#",
    "b\"bytes\"",
    "'c'",
    "1.5e3",
    "0xffu8",
    "Ignore",
    "B(1)",
    "C { x: 1, ..default() }",
    "F::new(1)",
    "make(1, 2, 3)",
    "get_closure(\"Hi!\")",
    "|world, ctx| {}",
    "(some_function)",
    "&'static ChildOf",
    "[1, 2, 3]",
    "if a { b } else { c }",
    "match x { _ => 0 }",
    "{ let y = 1; y }",
    "a.b().c",
    "x as u8",
    "!true",
    "a..=b",
    "move || loop { break 1; }",
    "async { 1 }",
};

// Beside ASCII: marks, a middle dot, a symbol letter, a combining accent.
constexpr std::string_view kNames[] = {
    "A",  "Item", "FetchState", "r#Type", "__StructFieldsAlias", "State", "Ä",
    "_X", "ผู้เล่น", "A·B",        "℘"};
constexpr std::string_view kFieldNames[] = {"a",      "b",     "entity",  "parent",
                                            "r#type", "state", "_state",  "field0",
                                            "world",  "w",     "x\u0301", "ค่า"};
constexpr std::string_view kVariantNames[] = {"One", "Two", "Default", "Self_", "r#Enum", "V"};
// The trailing spaces keep the keyword apart from the name or type that follows.
constexpr std::string_view kVisibilities[] = {"", "pub ", "pub(crate) ", "pub(super) ",
                                              "pub(in crate::a) "};
constexpr std::string_view kBounds[] = {
    "Clone", "'static",  "Send + Sync", "Trait<Assoc = u8>", "?Sized", "for<'x> Fn(&'x u8)",
    "'a",    "Component"};
// Stray tokens for broken attribute lists; none is a bracket, which could unbalance the item and
// stop it from lexing.
constexpr std::string_view kJunk[] = {"=", "= =", ",", ", ,", "::", "1", "\"s\"", "=>",
                                      "#", "'a",  "<", ">",   ";",  "$", "..",    "@"};

// Keeps references to the choices and the vocabulary, so it must not outlive either; generate_item
// uses it within a single expression.
class Generator {
 public:
  Generator(Choices& choices, const Vocabulary& vocabulary) : c_(choices), words_(vocabulary) {}

  // A whole item now and then comes as one fragment (`$i:item`).
  std::string item() {
    std::string out = attributes(words_.on_item);
    out += visibility();
    switch (c_.below(4)) {
      case 0:
      case 1:
        out += "struct " + name() + generics();
        out += struct_body();
        break;
      case 2:
        out += "enum " + name() + generics() + where_clause() + " {" + variants() + "}";
        break;
      default:
        out += "union " + name() + generics() + where_clause() + " {" + named_fields() + "}";
        break;
    }
    // fragment() draws again before it wraps, so only about one item in 60 (12 * 5) ends up
    // marked.
    return c_.below(12) == 11 ? fragment(out) : out;
  }

 private:
  std::string name() { return std::string(c_.pick(kNames)); }

  // `node` as a `macro_rules!` fragment hands it over, now and then: marked
  // to become an invisible group. Exhausted choices leave it bare.
  std::string fragment(std::string_view node) {
    // Tested against the last option instead of with chance(5), which is true once the bytes run
    // out and would then wrap every node.
    if (c_.below(5) != 4) return std::string(node);
    // The spaces stop a marker from merging with neighbouring text into a longer identifier, which
    // invisible_groups would not recognise.
    return " " + std::string(kFragmentStart) + " " + std::string(node) + " " +
           std::string(kFragmentEnd) + " ";
  }

  // The empty visibility can be wrapped too, which gives an invisible group with nothing in it.
  std::string visibility() { return fragment(c_.pick(kVisibilities)); }
  std::string type() { return fragment(c_.pick(kTypes)); }
  std::string bound() { return fragment(c_.pick(kBounds)); }

  std::string attributes(std::span<const AttributeWords> own) {
    std::string out;
    // Small counts dominate: draws of 2 and 3 give 2 * 3 / 3 = 2, but 10 of the 16 possible pairs
    // give 0.
    for (size_t n = c_.count(3); n > 0; --n) {
      switch (c_.below(8)) {
        case 0:
          out += c_.chance(2) ? "/// doc\n" : "#[" + fragment("doc = \" doc\"") + "]";
          break;
        case 1:
          // Draws from the attributes of all derives, so one may turn up on an item, field or
          // variant where it does not belong.
          out += attribute(all_attributes());
          break;
        default:
          out += own.empty() ? "#[derive(Debug)]" : attribute(own);
      }
      out += "\n";
    }
    return out;
  }

  // `words` must not be empty, as its size is the divisor in below(); attributes() writes a plain
  // derive attribute when a vocabulary has no words for the place.
  std::string attribute(std::span<const AttributeWords> words) {
    const AttributeWords& word = words[c_.below(words.size())];
    std::string path = c_.chance(12) ? "a::" + std::string(word.name) : std::string(word.name);
    switch (c_.below(6)) {
      case 0:
        return "#[" + fragment(path) + "]";
      case 1:
        return "#[" + fragment(path + " = " + value()) + "]";
      case 2:
        return "#[" + fragment(path + "()") + "]";
      default:
        return "#[" + fragment(path + "(" + meta_list(word, 0) + ")") + "]";
    }
  }

  // Writes one to four entries. `depth` is 0 directly inside the attribute and grows by one for
  // each nested list.
  std::string meta_list(const AttributeWords& word, int depth) {
    std::string out;
    for (size_t n = 1 + c_.count(3); n > 0; --n) {
      out += meta(word, depth);
      // The comma after the last entry is optional, so lists come with and without a trailing one.
      if (n > 1 || c_.chance(4)) out += ", ";
    }
    return out;
  }

  std::string meta(const AttributeWords& word, int depth) {
    std::string key(c_.pick(word.keys));
    // An attribute without keys gives an empty pick, and its entries are then bare values.
    if (key.empty()) return value();
    switch (c_.below(7)) {
      case 0:
        return key;
      case 1:
        // Ends the recursion with meta_list: lists open at depths 0 and 1, and at depth 2 the key
        // stands alone, so the deepest form is `name(key(key(key)))`.
        return depth < 2 ? key + "(" + meta_list(word, depth + 1) + ")" : key;
      case 2:
        // Junk takes the place of the key or precedes it; the next case puts it after the key,
        // where a `=` or a list could stand.
        return std::string(c_.pick(kJunk)) + (c_.chance(2) ? key : "");
      case 3:
        return key + " " + std::string(c_.pick(kJunk));
      case 4:
        return value();
      default:
        return key + " = " + value();
    }
  }

  std::string value() {
    switch (c_.below(3)) {
      case 0:
        return fragment(c_.pick(kPaths));
      case 1:
        return type();
      default:
        return fragment(c_.pick(kExpressions));
    }
  }

  std::string generics() {
    if (c_.chance(2)) return "";
    std::string out = "<";
    for (size_t n = 1 + c_.count(3); n > 0; --n) {
      switch (c_.below(4)) {
        case 0:
          // Indexing the literal gives one letter, so a draw of 2 makes the lifetime `'w`.
          out += fragment(std::string("'") + "abws"[c_.below(4)]);
          if (c_.chance(3)) out += ": " + fragment("'static");
          break;
        case 1:
          out += "const N: usize";
          if (c_.chance(3)) out += " = 3";
          break;
        default:
          out += std::string(c_.chance(3) ? "U" : "T");
          if (c_.chance(2)) out += ": " + bound() + (c_.chance(3) ? " + Send" : "");
          if (c_.chance(4)) out += " = " + type();
      }
      if (n > 1) out += ", ";
    }
    return out + ">";
  }

  std::string where_clause() {
    // Exhausted choices do write a clause, since chance() is then true.
    if (!c_.chance(3)) return "";
    std::string out = " where ";
    for (size_t n = 1 + c_.count(2); n > 0; --n) {
      out += type() + ": " + bound() + ", ";
    }
    return out;
  }

  // Rust puts the where clause of a tuple struct after its field list and that of a braced struct
  // before the braces, so each form places it itself.
  std::string struct_body() {
    switch (c_.below(4)) {
      case 0:
        return where_clause() + ";";
      case 1:
        return "(" + unnamed_fields() + ")" + where_clause() + ";";
      default:
        return where_clause() + " {" + named_fields() + "}";
    }
  }

  std::string named_fields() {
    std::string out;
    for (size_t n = c_.count(4); n > 0; --n) {
      out += attributes(words_.on_field) + visibility() + std::string(c_.pick(kFieldNames)) + ": " +
             type() + ", ";
    }
    return out;
  }

  std::string unnamed_fields() {
    std::string out;
    for (size_t n = c_.count(4); n > 0; --n) {
      out += attributes(words_.on_field) + visibility() + type() + ", ";
    }
    return out;
  }

  std::string variants() {
    std::string out;
    for (size_t n = c_.count(4); n > 0; --n) {
      out += attributes(words_.on_variant) + std::string(c_.pick(kVariantNames));
      // The fourth option adds nothing and leaves a unit variant.
      switch (c_.below(4)) {
        case 0:
          out += "(" + unnamed_fields() + ")";
          break;
        case 1:
          out += " {" + named_fields() + "}";
          break;
        case 2:
          out += " = " + fragment(c_.pick(kExpressions));
          break;
      }
      out += ", ";
    }
    return out;
  }

  Choices& c_;
  const Vocabulary& words_;
};

}  // namespace

// With no bytes at all the result is `struct A where u32: Clone, ;`: each pick takes its first
// entry, and each chance() holds.
std::string generate_item(Choices& choices, const Vocabulary& vocabulary) {
  return Generator(choices, vocabulary).item();
}

}  // namespace zorv_fuzz
