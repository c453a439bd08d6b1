// Each derive's helper attributes and the keys they read, for the item
// generator to decorate items with.
#pragma once

#include <span>
#include <string_view>

namespace zorv_fuzz {

struct AttributeWords {
  std::string_view name;
  std::span<const std::string_view> keys;
};

struct Vocabulary {
  std::span<const AttributeWords> on_item;
  std::span<const AttributeWords> on_field;
  std::span<const AttributeWords> on_variant;
};

// The vocabulary of the derive called `derive`; empty for an unknown name.
Vocabulary vocabulary_of(std::string_view derive);

// Every helper attribute of every derive, to mix in where it does not belong.
std::span<const AttributeWords> all_attributes();

}  // namespace zorv_fuzz
