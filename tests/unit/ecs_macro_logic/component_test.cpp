#include "zorv_ecs_macro_logic/src/component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"

namespace {

using derive_test::column_of;
using derive_test::derive_input;
using derive_test::error_at;
using derive_test::same_as;
using zorv_ecs_macro_logic::component::DeriveComponent;
using zorv_ecs_macro_logic::component::HookAttributeKind;
using zorv_ecs_macro_logic::component::StorageTy;

// For sources that should parse. On failure it reports the source and message, then returns an
// empty record so that the caller's checks can still run on a valid object.
DeriveComponent parsed(const std::string& source, bool is_resource = false) {
  auto record = DeriveComponent::parse(derive_input(source), is_resource);
  if (!record) {
    ADD_FAILURE() << source << ": " << record.error().messages()[0].text;
    return DeriveComponent{};
  }
  return std::move(record).value();
}

TEST(DeriveComponentParse, PlainItemGivesEmptyRecord) {
  const DeriveComponent record = parsed("#[derive(Debug)] #[a::component(x)] struct A;");
  EXPECT_FALSE(record.requires_ || record.on_add || record.on_insert || record.on_discard ||
               record.on_remove || record.on_despawn || record.map_entities ||
               record.relationship || record.relationship_target || record.clone_behavior ||
               record.storage);
  EXPECT_FALSE(record.immutable || record.summary_tick);
}

// Four attributes merge into one record. `on_add` first appears bare and is then replaced by
// `some_function`, and repeating `storage` is not an error. The hook's kind follows the form of
// its value: a plain path gives FunctionPath, a call such as `get_closure("Hi!")` gives
// FunctionCall.
TEST(DeriveComponentParse, KeysAccumulateAndLastValueWins) {
  const DeriveComponent record = parsed(
      "#[component(on_add, storage = \"Table\", immutable)] #[component(summary_tick,)] "
      "#[component(on_add = some_function, storage = \"Table\", clone_behavior = Ignore)] "
      "#[component(on_remove = get_closure(\"Hi!\"), map_entities)] struct A;");
  EXPECT_EQ(record.storage, StorageTy::Table);
  EXPECT_TRUE(record.immutable);
  EXPECT_TRUE(record.summary_tick);
  ASSERT_TRUE(record.on_add);
  EXPECT_EQ(record.on_add->kind, HookAttributeKind::Kind::FunctionPath);
  EXPECT_TRUE(same_as(to_token_stream(record.on_add->expr), "some_function"));
  ASSERT_TRUE(record.on_remove);
  EXPECT_EQ(record.on_remove->kind, HookAttributeKind::Kind::FunctionCall);
  ASSERT_TRUE(record.clone_behavior);
  EXPECT_TRUE(same_as(to_token_stream(*record.clone_behavior), "Ignore"));
  ASSERT_TRUE(record.map_entities);
  EXPECT_FALSE(record.on_insert || record.on_discard || record.on_despawn);
}

// A hook key without a value stands for the associated function of the same name, so `on_add`
// becomes `Self::on_add`.
TEST(DeriveComponentParse, BareHookKeysNameTheirDefaultFunctions) {
  const DeriveComponent record =
      parsed("#[component(on_add, on_insert, on_discard, on_remove, on_despawn)] struct A;");
  // Holds pointers to the record's own members, so the record has to outlive this list. The
  // expected path also serves as the label when a hook is missing.
  const std::vector<std::pair<const std::optional<HookAttributeKind>*, std::string>> hooks = {
      {&record.on_add, "Self::on_add"},
      {&record.on_insert, "Self::on_insert"},
      {&record.on_discard, "Self::on_discard"},
      {&record.on_remove, "Self::on_remove"},
      {&record.on_despawn, "Self::on_despawn"}};
  for (const auto& [hook, path] : hooks) {
    ASSERT_TRUE(*hook) << path;
    EXPECT_EQ((*hook)->kind, HookAttributeKind::Kind::FunctionPath);
    EXPECT_TRUE(same_as(to_token_stream((*hook)->expr), path));
  }
}

// The names are matched with their exact capitals; `table` is among the refused inputs below.
TEST(DeriveComponentParse, StorageValues) {
  EXPECT_EQ(parsed("#[component(storage = \"SparseSet\")] struct A;").storage,
            StorageTy::SparseSet);
  EXPECT_EQ(parsed("#[component(storage = \"Table\")] struct A;").storage, StorageTy::Table);
}

TEST(DeriveComponentParse, RequireListsAccumulateInSourceOrder) {
  // An empty list is still recorded as present, which keeps `#[require()]` distinct from having no
  // such attribute.
  const DeriveComponent empty = parsed("#[require()] struct A;");
  ASSERT_TRUE(empty.requires_);
  EXPECT_TRUE(empty.requires_->empty());

  // The three attributes contribute 0, 2 and 1 entries, 3 in all, in source order. `A` and
  // `crate::A` may stand together: duplicates are judged by the path as written.
  const DeriveComponent record =
      parsed("#[require()] #[require(A, crate::A,)] #[require(B(1))] struct S;");
  ASSERT_TRUE(record.requires_);
  ASSERT_EQ(record.requires_->size(), 3u);
  EXPECT_TRUE(same_as(to_token_stream((*record.requires_)[0].component_path), "A"));
  EXPECT_TRUE(same_as(to_token_stream((*record.requires_)[1].component_path), "crate::A"));
  EXPECT_TRUE(same_as(to_token_stream((*record.requires_)[2].component_path), "B"));
}

// Unlike require lists, a repeated `relationship` replaces the earlier one, so `A` is dropped and
// `B` remains. One item may carry both relationship attributes.
TEST(DeriveComponentParse, RelationshipAttributesLastOneWins) {
  const DeriveComponent record = parsed(
      "#[relationship(relationship_target = A)] #[relationship(relationship_target = B)] "
      "#[relationship_target(relationship = C, linked_spawn)] struct S;");
  ASSERT_TRUE(record.relationship);
  EXPECT_TRUE(same_as(to_token_stream(record.relationship->relationship_target), "B"));
  ASSERT_TRUE(record.relationship_target);
  EXPECT_TRUE(record.relationship_target->linked_spawn);
}

// The same source is refused for a resource and accepted for a component, so the flag alone
// decides. The error is placed at column 1, the start of the item, not at the key.
TEST(DeriveComponentParse, SummaryTickOnResourceIsRefused) {
  const std::string source = "#[component(summary_tick)] struct R;";
  auto record = DeriveComponent::parse(derive_input(source), true);
  ASSERT_FALSE(record);
  EXPECT_TRUE(error_at(record.error(),
                       "Summary ticks are only supported for components with table storage.", 1));
  EXPECT_TRUE(DeriveComponent::parse(derive_input(source), false));
}

// One refused source, with the resource flag to parse it under and the place its first error must
// start.
struct ErrorCase {
  std::string source;
  bool is_resource;
  std::string message;
  std::string needle;  // where the error starts
  // Selects a later match of the needle. In `#[require(A)] #[require(A)] struct S;` the first `A`
  // is at column 11 and the second, where the duplicate is reported, at column 25.
  int occurrence = 1;
};

class DeriveComponentErrors : public ::testing::TestWithParam<ErrorCase> {};

// Only the first message is compared, so a row with several problems also fixes the order in which
// they are found.
TEST_P(DeriveComponentErrors, FirstErrorAtItsTokens) {
  const ErrorCase& c = GetParam();
  auto record = DeriveComponent::parse(derive_input(c.source), c.is_resource);
  ASSERT_FALSE(record) << c.source;
  EXPECT_TRUE(error_at(record.error(), c.message, column_of(c.source, c.needle, c.occurrence)))
      << c.source;
}

const std::string kSummary = "Summary ticks are only supported for components with table storage.";
const std::string kCloneTarget =
    "A Relationship Target already has its own clone behavior, please remove `clone_behavior = "
    "...`";
const std::string kDuplicate = "Duplicate required components are not allowed.";

// Syntax comes before meaning: `require(A, A, 5)` reports the `5`, not the duplicate. Duplicates
// go by path alone, so `D::One` and `D::Two` clash as `D`. Summary ticks and sparse storage
// conflict in either order of attributes, and a clone behavior on a relationship target is
// reported ahead of that conflict. For a resource, `storage` is refused as a key even with a valid
// value. Hooks accept a path or a call but no closure literal, while `map_entities` refuses a call
// as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeriveComponentErrors,
    ::testing::Values(
        ErrorCase{"#[component(storage = \"table\")] struct A;", false,
                  "Invalid storage type `table`, expected 'Table' or 'SparseSet'.", "storage"},
        ErrorCase{"#[component(storage = \"Table\")] struct A;", true, "Unsupported attribute",
                  "storage"},
        ErrorCase{"#[component(storage = \"SparseSet\")] struct A;", true, "Unsupported attribute",
                  "storage"},
        ErrorCase{"#[component(on_added)] struct A;", false, "Unsupported attribute", "on_added"},
        ErrorCase{"#[component(storage = Table)] struct A;", false, "expected string literal",
                  "Table"},
        ErrorCase{"#[component(clone_behavior)] struct A;", false,
                  "unexpected end of input, expected `=`", ")"},
        ErrorCase{"#[component(immutable = true)] struct A;", false, "expected `,`", "="},
        ErrorCase{"#[component] struct A;", false,
                  "expected attribute arguments in parentheses: #[component(...)]", "component"},
        ErrorCase{"#[require] struct A;", false,
                  "expected attribute arguments in parentheses: #[require(...)]", "require"},
        ErrorCase{"#[require(A)] #[require(A)] struct S;", false, kDuplicate, "A", 2},
        ErrorCase{"#[require(D::One, D::Two)] struct S;", false, kDuplicate, "D", 2},
        ErrorCase{"#[require(A, A, 5)] struct S;", false, "expected identifier", "5"},
        ErrorCase{"#[require(A B)] struct S;", false, "expected `,`", "B"},
        ErrorCase{"#[component(on_add = |world, ctx| {})] struct A;", false,
                  "Not supported in this position, please use one of the following:\n"
                  "- path to function\n- call to function yielding closure",
                  "|"},
        ErrorCase{"#[component(map_entities = get_closure(\"Hi!\"))] struct A;", false,
                  "Not supported in this position, please use one of the following:\n"
                  "- path to function\n- nothing to default to MapEntities implementation",
                  "get_closure"},
        ErrorCase{"#[relationship(target = X)] struct S;", false,
                  "expected `allow_self_referential` or `relationship_target`", "target"},
        ErrorCase{"#[component(summary_tick)] #[component(storage = \"SparseSet\")] struct A;",
                  false, kSummary, "#"},
        ErrorCase{"#[component(storage = \"SparseSet\")] #[component(summary_tick)] struct A;",
                  false, kSummary, "#"},
        ErrorCase{"#[component(clone_behavior = Ignore)] #[relationship_target(relationship = R)] "
                  "struct S;",
                  false, kCloneTarget, "Ignore"},
        ErrorCase{"#[component(clone_behavior = Ignore, summary_tick, storage = \"SparseSet\")] "
                  "#[relationship_target(relationship = R)] struct S;",
                  false, kCloneTarget, "Ignore"},
        // A bad first attribute hides every later problem.
        ErrorCase{"#[component(oops)] #[require(A, A)] #[component(summary_tick, storage = "
                  "\"SparseSet\")] struct S;",
                  false, "Unsupported attribute", "oops"}));

}  // namespace
