/*
 * Builds the source text of the benchmark items from one table and measures token streams.
 * derive_inputs walks the table in order: for each row it copies the hand-written items, then has
 * listed spell out a large struct and, where the row gives an enum head, a large enum. listed
 * repeats a pattern between braces and leaves the index to numbered. The table is built on the
 * first call and shared by later ones, while the returned inputs own their strings. count_tokens
 * supplies the token counts that the benchmarks report and divide their times by.
 */
#include "bench/micro/inputs.h"

#include <string_view>

namespace zorv_bench {

namespace {

// How a derive's large inputs are spelled. In `field` and `variant`, "{}"
// stands for the index; `first_*` prefixes the first one only.
struct Shapes {
  std::string_view derive;
  // Pairs of shape name and complete item source. The shape name ends up in the benchmark's name,
  // so it must differ within one derive.
  std::vector<std::pair<std::string_view, std::string_view>> typical;
  std::string_view struct_head;
  std::string_view field;
  std::string_view first_field = "";
  // A row that leaves this empty gets no enum input, as the Bundle and SystemParam rows do; the
  // variant fields are then not read.
  std::string_view enum_head = "";
  std::string_view variant = "";
  std::string_view first_variant = "";
};

// Puts the same index in place of each "{}" in the pattern: "f{}: C{}" with 7 gives "f7: C7".
std::string numbered(std::string_view pattern, int i) {
  std::string out;
  const std::string index = std::to_string(i);
  for (size_t at = 0; at < pattern.size(); ++at) {
    // compare cuts the length 2 down to what is left of the pattern, so a single "{" as the last
    // character compares unequal and is copied as it is.
    if (pattern.compare(at, 2, "{}") == 0) {
      out += index;
      // Steps onto the closing brace; the loop's own increment then moves past it.
      ++at;
    } else {
      out += pattern[at];
    }
  }
  return out;
}

// Joins head, braces and `count` numbered members. With head "enum Large", pattern "V{}", first
// "#[default] " and count 2, the members are "#[default] V0," and "V1,", one to a line.
std::string listed(std::string_view head, std::string_view pattern, std::string_view first,
                   int count) {
  std::string out(head);
  out += " {\n";
  for (int i = 0; i < count; ++i) {
    out += "    ";
    // A marker such as #[event_target] goes on member 0 alone, in front of its numbered text.
    if (i == 0) out += first;
    out += numbered(pattern, i);
    // The last member gets its comma too; Rust accepts a trailing comma there, so the loop needs
    // no special case.
    out += ",\n";
  }
  out += "}\n";
  return out;
}

// The views in the rows point at string literals, which live as long as the program, so the table
// can be returned by reference and kept without copying text.
const std::vector<Shapes>& shapes() {
  static const std::vector<Shapes> table = {
      {"Bundle",
       {{"typical",
         "struct PlayerBundle { position: Position, velocity: Velocity, #[bundle(ignore)] name: "
         "Name }"}},
       "struct Large",
       "f{}: C{}"},
      {"MapEntities",
       {{"typical",
         "struct Targets { #[entities] target: Entity, count: u32, #[entities] others: "
         "Vec<Entity> }"}},
       "struct Large",
       "#[entities] f{}: Entity",
       "",
       "enum Large",
       "V{}(#[entities] Entity)"},
      {"SystemParam",
       {{"typical",
         "struct Params<'w, 's> { time: Res<'w, Time>, players: Query<'w, 's, &'static Player>, "
         "commands: Commands<'w, 's> }"}},
       "struct Large<'w, 's>",
       "f{}: Res<'w, R{}>"},
      {"QueryData",
       {{"typical",
         "#[query_data(mutable)] struct PlayerQuery<'w> { entity: Entity, position: &'w mut "
         "Position, velocity: &'w Velocity }"}},
       "struct Large<'w>",
       "f{}: &'w C{}"},
      {"QueryFilter",
       {{"typical",
         "struct Moving { player: With<Player>, moved: Changed<Position>, awake: "
         "Without<Asleep> }"}},
       "struct Large",
       "f{}: With<C{}>"},
      {"ScheduleLabel",
       {{"typical", "struct Update;"}},
       "struct Large",
       "f{}: u32",
       "",
       "enum Large",
       "V{}"},
      {"SystemSet",
       {{"typical", "enum PhysicsSet { Input, Simulate, Sync }"}},
       "struct Large",
       "f{}: u32",
       "",
       "enum Large",
       "V{}"},
      {"Event",
       {{"typical", "struct Hit { damage: u32, source: Entity }"}},
       "struct Large",
       "f{}: u32",
       "",
       "enum Large",
       "V{}"},
      {"EntityEvent",
       {{"typical", "#[entity_event(propagate)] struct Clicked { entity: Entity, button: u8 }"}},
       "#[entity_event(propagate)] struct Large",
       "f{}: Entity",
       "#[event_target] "},
      {"Message",
       {{"typical", "struct Scored { points: u32 }"}},
       "struct Large",
       "f{}: u32",
       "",
       "enum Large",
       "V{}"},
      {"Resource",
       {{"typical", "#[require(Timer)] struct Score { value: u32 }"}},
       "struct Large",
       "f{}: u32",
       "",
       "enum Large",
       "V{}"},
      {"SettingsGroup",
       {{"typical",
         "#[settings_group(group = \"audio\")] struct Audio { volume: f32, muted: bool }"}},
       "struct Large",
       "f{}: u32",
       "",
       "enum Large",
       "V{}"},
      {"Component",
       {{"typical",
         "#[require(Transform, Health(100))] #[component(storage = \"SparseSet\", on_add = "
         "Self::added)] struct Player { name: String, #[entities] target: Entity }"},
        {"relationship",
         "#[relationship(relationship_target = Children)] struct ChildOf { #[relationship] "
         "parent: Entity }"}},
       "struct Large",
       "f{}: u32",
       "",
       "enum Large",
       "V{}"},
      {"FromWorld",
       {{"typical", "struct Cache { map: Vec<u32>, size: usize }"}},
       "struct Large",
       "f{}: u32",
       "",
       "enum Large",
       "V{}",
       "#[from_world] "},
      {"FromTemplate",
       {{"typical", "struct Enemy { health: u32, name: String }"}},
       "struct Large",
       "f{}: u32",
       "",
       "enum Large",
       "V{}(u32)",
       "#[default] "},
  };
  return table;
}

}  // namespace

// The order follows the table. The Component row yields four inputs (two hand-written, one struct,
// one enum), the Bundle row two.
std::vector<BenchInput> derive_inputs() {
  std::vector<BenchInput> out;
  for (const Shapes& s : shapes()) {
    const std::string derive(s.derive);
    for (const auto& [shape, source] : s.typical) {
      out.push_back({derive, std::string(shape), std::string(source)});
    }
    // Each row gets this struct, so struct_head and field must be filled in for a new derive.
    out.push_back(
        {derive, "struct_100_fields", listed(s.struct_head, s.field, s.first_field, kLargeFields)});
    if (!s.enum_head.empty()) {
      out.push_back({derive, "enum_1000_variants",
                     listed(s.enum_head, s.variant, s.first_variant, kLargeVariants)});
    }
  }
  return out;
}

// A group counts as one tree plus its contents, and its two delimiters are not counted apart: "(a,
// b)" is 4, for the group, a, the comma and b. The recursion goes as deep as the groups nest.
size_t count_tokens(const zorv_syntax::TokenStream& tokens) {
  size_t n = 0;
  for (const zorv_syntax::TokenTree& tree : tokens) {
    ++n;
    if (tree.is_group()) n += count_tokens(tree.group().stream());
  }
  return n;
}

}  // namespace zorv_bench
