/*
 * Tests the helpers that turn struct fields into members and that look up attributes by name.
 * Tuple positions have no token of their own in the source, so the chosen rule decides their span,
 * whereas named fields bring theirs along.
 */
#include "zorv_macro_utils/src/item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"

namespace zorv_macro_utils::item {
namespace {

using derive_test::derive_input;
using zorv_syntax::Span;

// Returns a reference into input, which must be a struct and must outlive the result.
const zorv_syntax::Fields& fields_of(const zorv_syntax::DeriveInput& input) {
  return input.data.as_struct()->fields;
}

TEST(ItemModel, TuplePositionsTakeTheSpanOfTheirRule) {
  const auto input = derive_input("struct Pair(u8, ::std::vec::Vec<u8>);");
  const auto& fields = fields_of(input);
  // The second type begins with `::`, so the expected span is that of its first colon, not of a
  // name.
  const Span type_start = fields.fields[1].type.tokens[0].span();
  // If the two spans were equal, the checks below could not tell the two rules apart.
  ASSERT_NE(type_start, Span::call_site());

  const auto at_type = member_at_type(fields.fields[1], 1);
  EXPECT_EQ(at_type.text(), "1");
  EXPECT_EQ(at_type.span, type_start);
  const auto at_call_site = member_at_call_site(fields.fields[1], 1);
  EXPECT_EQ(at_call_site.text(), "1");
  EXPECT_EQ(at_call_site.span, Span::call_site());

  const auto members = members_at_type(fields);
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].span, fields.fields[0].type.tokens[0].span());
  EXPECT_EQ(members[1].span, type_start);
}

TEST(ItemModel, NamedFieldsKeepTheirNameWhateverTheRule) {
  const auto input = derive_input("struct Named { r#type: u8, value: u16 }");
  const auto& fields = fields_of(input);
  for (size_t i = 0; i < fields.size(); ++i) {
    const auto& field = fields.fields[i];
    EXPECT_EQ(member_at_type(field, i).span, field.ident->span());
    EXPECT_EQ(member_at_call_site(field, i).span, field.ident->span());
  }
  const auto views = fields_at_type(fields);
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(views[0].member.text(), "r#type");
  // Compares addresses: a view refers to the original field rather than to a copy, so the parsed
  // input has to outlive the views.
  EXPECT_EQ(&views[1].field, &fields.fields[1]);
  EXPECT_EQ(views[1].type().to_string(), "u16");
}

TEST(ItemModel, AnAttributeIsFoundByItsWholeSingleName) {
  const auto input = derive_input(
      "#[doc = \"x\"] #[markers] #[tool::marker] #[marker(first)] #[marker(second)] struct S;");
  const zorv_syntax::Attribute* found = find_attribute(input.attrs, "marker");
  ASSERT_NE(found, nullptr);
  // Index 3 is the first of two matching attributes. `markers` at index 1 and `tool::marker` at
  // index 2 come earlier but must be passed over, since neither a longer name nor the last segment
  // of a path counts.
  EXPECT_EQ(found, &input.attrs[3]);
  EXPECT_TRUE(has_attribute(input.attrs, "doc"));
  EXPECT_FALSE(has_attribute(input.attrs, "mark"));
  EXPECT_FALSE(has_attribute(input.attrs, "tool"));
  EXPECT_FALSE(has_attribute({}, "marker"));
}

}  // namespace
}  // namespace zorv_macro_utils::item
