/*
 * Tests the QueryData derive at three depths: the reader of its `query_data` attributes, the
 * choice of helper names, and the complete output of derive_query_data_impl. Expected code is
 * lexed and compared as tokens, so its layout in the strings below doesn't matter. The order of
 * emitted items is checked apart from their content, by reducing the output to a one-line outline.
 * Suites that run the whole derive build on a fixture that installs a manifest first; the
 * attribute and name suites call their functions directly and do without it.
 */
#include "zorv_ecs_macros/src/query_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_ecs_macros/src/query_data_attributes.h"
#include "zorv_ecs_macros/src/query_data_model.h"

namespace {

using derive_test::contains;
using derive_test::first_compile_error;
using derive_test::lex_ok;
using derive_test::same_as;
using zorv_ecs_macros::query_data::derive_query_data_impl;
using zorv_ecs_macros::query_data::parse_query_data_attributes;
using zorv_syntax::TokenStream;
using zorv_syntax::TokenTree;

// Base for every test that calls derive_query_data_impl. The manifest is set in SetUp, before each
// test body, and the expected code then spells its paths from `zorv_ecs::`. A new parameterized
// suite that runs the derive should inherit from this class as well as from WithParamInterface, as
// the order and lifetime suites do.
class QueryDataTest : public ::testing::Test {
 protected:
  void SetUp() override { derive_test::use_zorv_ecs_manifest(); }
};

// The result is unwrapped without a check, so the source must be a well-formed item. Cases with a
// bad attribute still need a valid struct after it; input that doesn't parse at all, such as a
// lone `struct`, has to be given to derive_query_data_impl instead.
zorv_syntax::DeriveInput parse(std::string_view source) {
  return zorv_syntax::parse_derive_input(lex_ok(source)).value();
}

// --- attribute grammar ---

struct AttributeCase {
  // The derives field holds the expected paths as one comma-separated list, merged over all
  // attributes of the source, with no trailing comma.
  const char* source;
  const char* derives;
  bool is_mutable;
  bool contiguous_mutable;
  bool contiguous_immutable;
};

class QueryDataAttributesTest : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(QueryDataAttributesTest, ReadsEveryQueryDataAttribute) {
  const AttributeCase& c = GetParam();
  auto attributes = parse_query_data_attributes(parse(c.source).attrs);
  // Fatal, because the lines below read the value through attributes, which exists only on
  // success.
  ASSERT_TRUE(attributes.ok()) << c.source << ": " << attributes.error().messages()[0].text;
  EXPECT_TRUE(same_as(zorv_syntax::to_token_stream(attributes->derives), c.derives)) << c.source;
  EXPECT_EQ(attributes->mutable_, c.is_mutable) << c.source;
  EXPECT_EQ(attributes->contiguous_mutable, c.contiguous_mutable) << c.source;
  EXPECT_EQ(attributes->contiguous_immutable, c.contiguous_immutable) << c.source;
}

// Repeating a flag is accepted, and settings add up over several attributes: `derive(Debug)`
// followed by `derive(Clone, ::core::hash::Hash,)` gives three paths in source order without the
// last comma. `contiguous(all)` sets both contiguous flags, the same result as naming `mutable`
// and `immutable` separately. `contiguous(mutable)` leaves the plain mutable flag false, so the
// two are independent.
INSTANTIATE_TEST_SUITE_P(
    Grammar, QueryDataAttributesTest,
    ::testing::Values(
        AttributeCase{"struct Q;", "", false, false, false},
        AttributeCase{"#[query_data()] struct Q;", "", false, false, false},
        AttributeCase{"#[query_data(mutable, mutable,)] struct Q;", "", true, false, false},
        AttributeCase{
            "#[query_data(derive(Debug))] #[query_data(derive(Clone, ::core::hash::Hash,), "
            "mutable)] struct Q;",
            "Debug, Clone, ::core::hash::Hash", true, false, false},
        AttributeCase{"#[query_data(derive(r#type, crate::Tr))] struct Q;", "r#type, crate::Tr",
                      false, false, false},
        AttributeCase{"#[query_data(contiguous(mutable))] struct Q;", "", false, true, false},
        AttributeCase{"#[query_data(contiguous(immutable))] struct Q;", "", false, false, true},
        AttributeCase{"#[query_data(contiguous(all, all))] struct Q;", "", false, true, true},
        AttributeCase{"#[query_data(contiguous(mutable), contiguous(immutable,))] struct Q;", "",
                      false, true, true},
        // Only the exact single identifier names the attribute.
        AttributeCase{"#[zorv::query_data(foo)] #[query_datas(foo)] #[doc = \"x\"] struct Q;", "",
                      false, false, false}));

struct AttributeErrorCase {
  const char* source;
  const char* message;
  const char* at;  // the text the error starts at
  // Counted from 1, for text that appears more than once. In `#[query_data(derive(A(b)))]` the
  // third `(` is the one after `A`, at offset 21, so column 22 is expected.
  int occurrence;
};

class QueryDataAttributeErrorTest : public ::testing::TestWithParam<AttributeErrorCase> {};

TEST_P(QueryDataAttributeErrorTest, ReportsTheFirstErrorAtItsTokens) {
  const AttributeErrorCase& c = GetParam();
  auto attributes = parse_query_data_attributes(parse(c.source).attrs);
  ASSERT_FALSE(attributes.ok()) << c.source;
  const auto& message = attributes.error().messages().front();
  EXPECT_EQ(message.text, c.message) << c.source;
  std::string_view source(c.source);
  size_t at = std::string_view::npos;
  // The first round starts from npos, and npos + 1 wraps to 0, so the search begins at the start
  // of the source. Each later round begins one character past the previous match. An occurrence of
  // 0 would leave npos and make the expected column meaningless.
  for (int i = 0; i < c.occurrence; ++i) at = source.find(c.at, at + 1);
  EXPECT_EQ(message.start.line, 1u) << c.source;
  // Columns count from 1 while find counts from 0.
  EXPECT_EQ(message.start.column, at + 1) << c.source;
}

// Shared with the shape test further down, which expects the same text from the full derive.
constexpr const char* kInvalidKey =
    "invalid attribute, expected `mutable`, `derive` or `contiguous`";
constexpr const char* kInvalidTarget = "invalid target, expected `all`, `mutable` or `immutable`";

// Keys match by exact spelling and as a single identifier, so `Mutable` and `self::mutable` both
// fail, the latter at its first token. `all` is valid only inside `contiguous`. An empty
// `query_data()` is fine, but an empty `derive()` or `contiguous()` is an error placed at the
// closing parenthesis. A valid first attribute doesn't stop a bad second one from being found.
INSTANTIATE_TEST_SUITE_P(
    Grammar, QueryDataAttributeErrorTest,
    ::testing::Values(
        AttributeErrorCase{"#[query_data(foo)] struct Q;", kInvalidKey, "foo", 1},
        AttributeErrorCase{"#[query_data(Mutable)] struct Q;", kInvalidKey, "Mutable", 1},
        AttributeErrorCase{"#[query_data(self::mutable)] struct Q;", kInvalidKey, "self", 1},
        AttributeErrorCase{"#[query_data(mutable, all)] struct Q;", kInvalidKey, "all", 1},
        AttributeErrorCase{"#[query_data(contiguous(both))] struct Q;", kInvalidTarget, "both", 1},
        AttributeErrorCase{"#[query_data(contiguous(all, x::mutable))] struct Q;", kInvalidTarget,
                           "x", 1},
        AttributeErrorCase{"#[query_data(mutable)] #[query_data(bad)] struct Q;", kInvalidKey,
                           "bad", 1},
        // The first error ends the reading: `bad` is never reached.
        AttributeErrorCase{"#[query_data(foo, bad)] struct Q;", kInvalidKey, "foo", 1},
        AttributeErrorCase{"#[query_data] struct Q;",
                           "expected attribute arguments in parentheses: #[query_data(...)]",
                           "query_data", 1},
        AttributeErrorCase{"#[query_data = \"mutable\"] struct Q;",
                           "expected parentheses: #[query_data(...)]", "=", 1},
        AttributeErrorCase{"#[query_data(mutable = true)] struct Q;", "expected `,`", "=", 1},
        AttributeErrorCase{"#[query_data(mutable derive)] struct Q;", "expected `,`", "derive", 1},
        AttributeErrorCase{"#[query_data(derive(A = b))] struct Q;", "expected `,`", "=", 1},
        AttributeErrorCase{"#[query_data(derive(A(b)))] struct Q;", "expected `,`", "(", 3},
        AttributeErrorCase{"#[query_data(derive)] struct Q;",
                           "unexpected end of input, expected parentheses", ")", 1},
        AttributeErrorCase{"#[query_data(derive())] struct Q;",
                           "unexpected end of input, expected nested attribute", ")", 1},
        AttributeErrorCase{"#[query_data(contiguous())] struct Q;",
                           "unexpected end of input, expected nested attribute", ")", 1},
        AttributeErrorCase{"#[query_data(\"mutable\")] struct Q;",
                           "unexpected literal in nested attribute, expected ident", "\"", 1},
        AttributeErrorCase{"#[query_data(derive(&A))] struct Q;",
                           "unexpected token in nested attribute, expected ident", "&", 1}));

TEST_F(QueryDataTest, AttributeErrorsComeBeforeTheShapeError) {
  // The first case is wrong twice, with an unknown key on an enum, and must report the key. For a
  // wrong shape the column is that of the keyword, so `pub union` gives 5, past the visibility.
  // Column 0 marks a case whose position isn't compared.
  const struct {
    const char* source;
    const char* message;
    uint32_t column;
  } cases[] = {
      {"#[query_data(foo)] enum E {}", kInvalidKey, 14},
      {"enum E {}", "#[derive(QueryData)] only supports structs, not enums", 1},
      {"pub union U { a: u32 }", "#[derive(QueryData)] only supports structs, not unions", 5},
      {"struct", "unexpected end of input, expected identifier", 0},
  };
  for (const auto& c : cases) {
    const TokenStream out = derive_query_data_impl(lex_ok(c.source));
    const auto error = first_compile_error(out);
    EXPECT_EQ(error.message, c.message) << c.source;
    if (c.column) {
      EXPECT_EQ(error.column, c.column) << c.source;
    }
    // Size counts top-level trees only. The error by itself makes eight, so any item emitted next
    // to it would raise the number.
    EXPECT_EQ(out.size(), 8u) << "the error alone: " << out.to_string();
  }
}

// --- names ---

struct NamesCase {
  // The read_only_fetch field is compared only when is_mutable is true; the other cases leave it
  // empty.
  const char* source;
  bool is_mutable;
  const char* fetch;
  const char* read_only_fetch;
  const char* marker;
  const char* state;
};

class QueryDataNamesTest : public ::testing::TestWithParam<NamesCase> {};

TEST_P(QueryDataNamesTest, HelperNamesAvoidEveryIdentifierOfTheInput) {
  const NamesCase& c = GetParam();
  const TokenStream tokens = lex_ok(c.source);
  const auto input = zorv_syntax::parse_derive_input(tokens).value();
  // The full token stream is passed along with the struct's name because a clash can come from
  // anywhere in the item: a field name, a type nested in generics, or a lifetime.
  const auto names =
      zorv_ecs_macros::query_data::query_data_names(input.ident, c.is_mutable, tokens);
  EXPECT_EQ(names.fetch_name.to_string(), c.fetch) << c.source;
  if (c.is_mutable) {
    EXPECT_EQ(names.read_only_fetch_name.to_string(), c.read_only_fetch);
  }
  EXPECT_EQ(names.marker_name.to_string(), c.marker) << c.source;
  EXPECT_EQ(names.state_name.to_string(), c.state) << c.source;
  // The source can itself contain `QItem` or `QReadOnly`, as the last case does, and these names
  // still stay put. User code refers to them, so a changed spelling would break it; only the
  // helper names above may move.
  EXPECT_EQ(names.item_name.to_string(), "QItem") << "user-facing names never change";
  EXPECT_EQ(names.read_only_item_name.to_string(), "QReadOnlyItem");
  EXPECT_EQ(names.contiguous_item_name.to_string(), "QContiguousItem");
  EXPECT_EQ(names.read_only_contiguous_item_name.to_string(), "QReadOnlyContiguousItem");
  // A struct that isn't mutable has no separate read-only type and stands in for it itself.
  EXPECT_EQ(names.read_only_name.to_string(), c.is_mutable ? "QReadOnly" : "Q");
}

// A taken name grows by one `X` until it is free. With `QFetch` and `QFetchX` both in use, the
// fetch struct becomes `QFetchXX`. Each name moves separately: a field called `QFetch` leaves
// `QState` alone. In the fifth case the lifetime `'QState` is enough to push the state struct to
// `QStateX`.
INSTANTIATE_TEST_SUITE_P(
    Collisions, QueryDataNamesTest,
    ::testing::Values(
        NamesCase{"struct Q { a: A }", true, "QFetch", "QReadOnlyFetch",
                  "_world_query_derive_marker", "QState"},
        NamesCase{"struct Q { QFetch: A }", false, "QFetchX", "", "_world_query_derive_marker",
                  "QState"},
        NamesCase{"struct Q { a: Vec<Option<QFetch>>, b: QFetchX }", false, "QFetchXX", "",
                  "_world_query_derive_marker", "QState"},
        NamesCase{"struct Q { _world_query_derive_marker: A }", false, "QFetch", "",
                  "_world_query_derive_markerX", "QState"},
        NamesCase{"#[doc = \"QState\"] struct Q<'QState> { a: &'QState QReadOnlyFetch }", true,
                  "QFetch", "QReadOnlyFetchX", "_world_query_derive_marker", "QStateX"},
        NamesCase{"struct Q { QItem: QReadOnly, QReadOnlyItem: A }", true, "QFetch",
                  "QReadOnlyFetch", "_world_query_derive_marker", "QState"}));

// --- emission order ---

// Skips a `<...>` parameter list at `i`, if any.
void skip_angles(const std::vector<TokenTree>& trees, size_t& i) {
  // Leaves the index alone when no list starts here, so callers can use it on `impl Trait` and
  // `impl<T> Trait` alike.
  if (i >= trees.size() || !trees[i].is_punct('<')) return;
  int depth = 0;
  for (; i < trees.size(); ++i) {
    if (trees[i].is_punct('<')) ++depth;
    // Depth drops to 0 only at the outer bracket: in `<T: A<B>>` it runs 1, 2, 1, 0. The break
    // leaves the index on that bracket, and the increment after the loop steps over it.
    if (trees[i].is_punct('>') && --depth == 0) break;
  }
  ++i;
}

// One word per item: `struct X`, `type X`, `impl Trait for X`, `fn f`, and
// `{...}` for an anonymous constant block with the items inside it.
std::string outline(const TokenStream& stream) {
  // Scans the top-level trees once, moving the index past the parts it has consumed. Tokens that
  // start no known item, such as `pub`, `unsafe`, attributes or where clauses, fall through
  // unnoticed. The stream must be complete items: lookahead such as `trees[i + 1]` isn't
  // bounds-checked.
  const auto& trees = stream.trees();
  std::vector<std::string> items;
  for (size_t i = 0; i < trees.size(); ++i) {
    const TokenTree& tree = trees[i];
    if (tree.is_ident("struct") || tree.is_ident("type") || tree.is_ident("fn")) {
      // Right after `=` such a keyword is part of a type or value, as in `type F = fn()`, and
      // doesn't open an item.
      if (i > 0 && trees[i - 1].is_punct('=')) continue;
      items.push_back(tree.ident().text() + " " + trees[i + 1].ident().to_string());
      ++i;
    } else if (tree.is_ident("impl")) {
      ++i;
      // The generics are skipped first because they can hold identifiers, and even a `for<'a>`
      // bound, that the search for the trait name would take for its own.
      skip_angles(trees, i);
      std::string trait;
      for (; !trees[i].is_ident("for"); ++i) {
        // Overwritten by each identifier up to `for`, so a path like `zorv_ecs::query::QueryData`
        // ends up as its last segment, `QueryData`.
        if (trees[i].is_ident()) trait = trees[i].ident().to_string();
      }
      items.push_back("impl " + trait + " for " + trees[i + 1].ident().to_string());
    } else if (tree.is_ident("const") && trees[i + 1].is_ident("_")) {
      // Looks for a brace group in particular, since the type `()` in `const _: () = {...}` is a
      // group too. The `_` tested above keeps const generics such as `const N: usize` from being
      // taken for a block.
      for (; !trees[i].is_group() || trees[i].group().delimiter() != zorv_syntax::Delimiter::Brace;
           ++i) {
      }
      items.push_back("{" + outline(trees[i].group().stream()) + "}");
    } else if (tree.is_group() && tree.group().delimiter() == zorv_syntax::Delimiter::Brace) {
      // Bodies of structs, impls and functions stay closed, so methods and associated types don't
      // appear in the outline. Only anonymous constant blocks are opened, by the recursion above.
      continue;
    }
  }
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : "; ") + item;
  return out;
}

// The five implementations that a data type gets, in emission order, used for both `Q` and
// `QReadOnly`. ReadOnlyQueryData is left out because only one type receives it: `Q` when the
// struct is plain, `QReadOnly` when it is mutable.
std::string main_family(const char* name) {
  const std::string n(name);
  return "impl QueryData for " + n + "; impl IterQueryData for " + n +
         "; impl SingleEntityQueryData for " + n + "; impl ReleaseStateQueryData for " + n +
         "; impl ArchetypeQueryData for " + n;
}

// The fetch struct and its Clone are named after the fetch type, while WorldQuery is implemented
// for the data type itself.
std::string world_query(const char* name, const char* fetch) {
  return std::string("struct ") + fetch + "; impl Clone for " + fetch + "; impl WorldQuery for " +
         name;
}

// Two separate anonymous blocks that end the output in every case below, whatever the attributes.
const std::string kChecks =
    "{fn assert_readonly; fn assert_data; fn assert_all}; {fn dead_code_workaround}";

struct OrderCase {
  const char* name;
  const char* attribute;
  std::string expected;
};

// Takes the manifest setup from one base and the parameter from the other; plain TestWithParam
// would bring in a second copy of the test base class.
class QueryDataOrderTest : public QueryDataTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(QueryDataOrderTest, EmitsEveryItemInItsPlace) {
  const std::string source = std::string(GetParam().attribute) + " pub struct Q { a: A }";
  EXPECT_EQ(outline(derive_query_data_impl(lex_ok(source))), GetParam().expected) << source;
}

// Left without its closing brace so that a case can add the ContiguousQueryData implementations,
// which come last inside the block, before closing it.
const std::string kPlainBlock = "{struct QState; " + world_query("Q", "QFetch") + "; " +
                                main_family("Q") + "; impl ReadOnlyQueryData for Q";
// There are two fetch structs but a single `QState`, emitted once and shared by both types. All
// WorldQuery parts come before the first QueryData implementation.
const std::string kMutableBlock = "{struct QState; " + world_query("Q", "QFetch") + "; " +
                                  world_query("QReadOnly", "QReadOnlyFetch") + "; " +
                                  main_family("Q") + "; " + main_family("QReadOnly") +
                                  "; impl ReadOnlyQueryData for QReadOnly";
// These stand outside the anonymous block, where code around the derive can name them.
const std::string kMutableItems = "struct QItem; struct QReadOnly; struct QReadOnlyItem; ";

// On a plain struct `contiguous(immutable)` adds nothing and `contiguous(all)` equals
// `contiguous(mutable)`, as there is no read-only type to extend. On a mutable one, `mutable` adds
// an item struct and implementation for `Q`, `immutable` adds them for `QReadOnly`, and `all` adds
// both with `Q` first. The order of the words in the attribute has no effect.
INSTANTIATE_TEST_SUITE_P(
    Emission, QueryDataOrderTest,
    ::testing::Values(
        OrderCase{"Plain", "", "struct QItem; " + kPlainBlock + "}; " + kChecks},
        OrderCase{"ContiguousMutable", "#[query_data(contiguous(mutable))]",
                  "struct QItem; struct QContiguousItem; " + kPlainBlock +
                      "; impl ContiguousQueryData for Q}; " + kChecks},
        OrderCase{"ContiguousImmutable", "#[query_data(contiguous(immutable))]",
                  "struct QItem; " + kPlainBlock + "}; " + kChecks},
        OrderCase{"ContiguousAll", "#[query_data(contiguous(all))]",
                  "struct QItem; struct QContiguousItem; " + kPlainBlock +
                      "; impl ContiguousQueryData for Q}; " + kChecks},
        OrderCase{"Mutable", "#[query_data(mutable)]",
                  kMutableItems + kMutableBlock + "}; " + kChecks},
        OrderCase{"MutableContiguousMutable", "#[query_data(mutable, contiguous(mutable))]",
                  kMutableItems + "struct QContiguousItem; " + kMutableBlock +
                      "; impl ContiguousQueryData for Q}; " + kChecks},
        OrderCase{"MutableContiguousImmutable", "#[query_data(contiguous(immutable), mutable)]",
                  kMutableItems + "struct QReadOnlyContiguousItem; " + kMutableBlock +
                      "; impl ContiguousQueryData for QReadOnly}; " + kChecks},
        OrderCase{
            "MutableContiguousAll", "#[query_data(mutable)] #[query_data(contiguous(all))]",
            kMutableItems + "struct QContiguousItem; struct QReadOnlyContiguousItem; " +
                kMutableBlock +
                "; impl ContiguousQueryData for Q; impl ContiguousQueryData for QReadOnly}; " +
                kChecks}),
    [](const auto& info) { return info.param.name; });

// --- generated items ---

TEST_F(QueryDataTest, GenericsGoWhereEachItemNeedsThem) {
  const TokenStream out = derive_query_data_impl(
      lex_ok("#[query_data(mutable)] struct Q<'a, T: C, const N: usize> where T: D { t: &'a T }"));
  // Declarations repeat the parameters with their bounds, while uses carry bare names: `Q<'a, T,
  // N>`. Generated lifetimes go first, as Rust wants lifetimes ahead of types. Items take both
  // `'__w` and `'__s`, the fetch struct only `'__w`, the state neither. The per-field predicate
  // rewrites `&'a T` to `for<'__a> &'__a T`, and for IterQueryData it is placed on `Q` but not on
  // `QReadOnly`.
  const char* expected[] = {
      "struct QItem<'__w, '__s, 'a, T: C, const N: usize> where T: D",
      "struct QReadOnly<'a, T: C, const N: usize> where T: D",
      "struct QReadOnlyItem<'__w, '__s, 'a, T: C, const N: usize> where T: D",
      "struct QState<'a, T: C, const N: usize> where T: D",
      "struct QFetch<'__w, 'a, T: C, const N: usize> where T: D",
      "unsafe impl<'a, T: C, const N: usize> zorv_ecs::query::QueryData for Q<'a, T, N> where T: D",
      "type Item<'__w, '__s> = QItem<'__w, '__s, 'a, T, N>;",
      "type ReadOnly = QReadOnly<'a, T, N>;",
      "unsafe impl<'a, T: C, const N: usize> zorv_ecs::query::IterQueryData for Q<'a, T, N>"
      " where for<'__a> &'__a T: zorv_ecs::query::IterQueryData, T: D {}",
      "unsafe impl<'a, T: C, const N: usize> zorv_ecs::query::IterQueryData for QReadOnly<'a, T, N>"
      " where T: D {}",
      "fn assert_all<'__w, 'a, T: C, const N: usize>() where T: D",
      "fn dead_code_workaround<'a, T: C, const N: usize>(q: Q<'a, T, N>, q2: QReadOnly<'a, T, N>)"
      " where T: D { q.t; q2.t; }",
  };
  for (const char* item : expected) EXPECT_TRUE(contains(out, item));
}

TEST_F(QueryDataTest, TraitImplementationsForwardToEveryField) {
  // Tuple fields use their index in struct literals, `0:` and `1:`, but an index can't be glued
  // into `_fetch.` access of a named struct, so state and fetch call them `field0` and `field1`.
  // The expected text is one unbroken run of tokens, which also fixes the order of the traits and
  // of the calls to each field. In `fetch`, the `?` after the first field ends the row before the
  // second is tried.
  const TokenStream out = derive_query_data_impl(lex_ok("struct Q(A, B);"));
  EXPECT_TRUE(contains(out, R"(
    unsafe impl zorv_ecs::query::QueryData for Q {
      const IS_READ_ONLY: bool = true;
      const IS_ARCHETYPAL: bool = true && <A as zorv_ecs::query::QueryData>::IS_ARCHETYPAL
                                       && <B as zorv_ecs::query::QueryData>::IS_ARCHETYPAL;
      type ReadOnly = Q;
      type Item<'__w, '__s> = QItem<'__w, '__s>;
      fn shrink<'__wlong: '__wshort, '__wshort, '__s>(item: Self::Item<'__wlong, '__s>)
          -> Self::Item<'__wshort, '__s> {
        QItem { 0: <A>::shrink(item.0), 1: <B>::shrink(item.1), }
      }
      fn provide_extra_access(
        state: &mut Self::State,
        access: &mut zorv_ecs::query::Access,
        available_access: &zorv_ecs::query::Access,
      ) {
        <A>::provide_extra_access(&mut state.field0, access, available_access);
        <B>::provide_extra_access(&mut state.field1, access, available_access);
      }
      #[doc = r" SAFETY: we call `fetch` for each member that implements `Fetch`."]
      #[inline(always)]
      unsafe fn fetch<'__w, '__s>(
        _state: &'__s Self::State,
        _fetch: &mut <Self as zorv_ecs::query::WorldQuery>::Fetch<'__w>,
        _entity: zorv_ecs::entity::Entity,
        _table_row: zorv_ecs::storage::TableRow,
      ) -> ::core::option::Option<Self::Item<'__w, '__s>> {
        ::core::option::Option::Some(Self::Item {
          0: <A>::fetch(&_state.field0, &mut _fetch.field0, _entity, _table_row)?,
          1: <B>::fetch(&_state.field1, &mut _fetch.field1, _entity, _table_row)?,
        })
      }
      fn iter_access(_state: &Self::State,)
          -> impl ::core::iter::Iterator<Item = zorv_ecs::query::EcsAccessType<'_>> {
        ::core::iter::empty()
          .chain(<A>::iter_access(&_state.field0))
          .chain(<B>::iter_access(&_state.field1))
      }
    }
    unsafe impl zorv_ecs::query::IterQueryData for Q
      where for<'__a> A: zorv_ecs::query::IterQueryData,
            for<'__a> B: zorv_ecs::query::IterQueryData, {}
    unsafe impl zorv_ecs::query::SingleEntityQueryData for Q
      where for<'__a> A: zorv_ecs::query::SingleEntityQueryData,
            for<'__a> B: zorv_ecs::query::SingleEntityQueryData, {}
    impl zorv_ecs::query::ReleaseStateQueryData for Q
      where for<'__a> A: zorv_ecs::query::ReleaseStateQueryData,
            for<'__a> B: zorv_ecs::query::ReleaseStateQueryData, {
      fn release_state<'__w>(_item: Self::Item<'__w, '_>) -> Self::Item<'__w, 'static> {
        Self::Item { 0: <A>::release_state(_item.0), 1: <B>::release_state(_item.1), }
      }
    }
    impl zorv_ecs::query::ArchetypeQueryData for Q
      where for<'__a> A: zorv_ecs::query::ArchetypeQueryData,
            for<'__a> B: zorv_ecs::query::ArchetypeQueryData, {}
    unsafe impl zorv_ecs::query::ReadOnlyQueryData for Q {}
  )"));
}

TEST_F(QueryDataTest, ReadOnlyFamilyFetchesThroughReadOnlyTypesAndSharesTheState) {
  const TokenStream out =
      derive_query_data_impl(lex_ok("#[query_data(mutable)] struct Q<T: C> where T: D { t: T }"));
  // Each field is reached through `<T as QueryData>::ReadOnly` where values are shrunk, fetched or
  // released, yet both families name the same `QState<T>`. The bounds differ by trait:
  // SingleEntityQueryData and ReleaseStateQueryData are asked of the field's ReadOnly type,
  // ArchetypeQueryData of `T` directly.
  const char* expected[] = {
      "const IS_READ_ONLY: bool = false;",
      "const IS_READ_ONLY: bool = true;"
      " const IS_ARCHETYPAL: bool = true && <<T as zorv_ecs::query::QueryData>::ReadOnly as"
      " zorv_ecs::query::QueryData>::IS_ARCHETYPAL;"
      " type ReadOnly = QReadOnly<T>;"
      " type Item<'__w, '__s> = QReadOnlyItem<'__w, '__s, T>;",
      "QReadOnlyItem { t: <<T as zorv_ecs::query::QueryData>::ReadOnly>::shrink(item.t), }",
      "<T>::provide_extra_access(&mut state.fieldt, access, available_access);",
      "t: <<T as zorv_ecs::query::QueryData>::ReadOnly>::fetch(&_state.fieldt, &mut _fetch.fieldt,"
      " _entity, _table_row)?,",
      "type State = QState<T>;",
      "unsafe impl<T: C> zorv_ecs::query::SingleEntityQueryData for QReadOnly<T>"
      " where for<'__a> T: zorv_ecs::query::QueryData<ReadOnly:"
      " zorv_ecs::query::SingleEntityQueryData>, T: D {}",
      "impl<T: C> zorv_ecs::query::ReleaseStateQueryData for QReadOnly<T>"
      " where for<'__a> T: zorv_ecs::query::QueryData<ReadOnly:"
      " zorv_ecs::query::ReleaseStateQueryData>, T: D",
      "t: <<T as zorv_ecs::query::QueryData>::ReadOnly>::release_state(_item.t),",
      "impl<T: C> zorv_ecs::query::ArchetypeQueryData for QReadOnly<T>"
      " where for<'__a> T: zorv_ecs::query::ArchetypeQueryData, T: D {}",
      "unsafe impl<T: C> zorv_ecs::query::ReadOnlyQueryData for QReadOnly<T> where T: D {}",
      "assert_readonly::<<T as zorv_ecs::query::QueryData>::ReadOnly>(); assert_data::<T>();",
  };
  for (const char* item : expected) EXPECT_TRUE(contains(out, item));
  EXPECT_TRUE(
      contains(out, "unsafe impl<T: C> zorv_ecs::query::QueryData for QReadOnly<T> where T: D"));
  // A mutable `Q` must never claim to be read-only. The pattern can't match the implementation for
  // `QReadOnly<T>`, since that is a different identifier token.
  EXPECT_FALSE(contains(out, "zorv_ecs::query::ReadOnlyQueryData for Q<T>"));
}

TEST_F(QueryDataTest, ReadOnlyVariantKeepsTheShapeAndDocumentsEachField) {
  const std::string doc =
      "#[doc = ::core::concat!(\"Automatically generated [`WorldQuery`](\","
      " ::core::stringify!(zorv_ecs), \"::query::WorldQuery) type for a read-only variant of [`\","
      " ::core::stringify!(Q), \"`].\")]";
  // The field's type is stringified exactly as the user wrote it, lifetimes included, between two
  // fixed pieces of text, which makes three doc attributes per field.
  const auto field_docs = [](const char* type) {
    return std::string(
               "#[doc = \"Automatically generated read-only field for accessing `\"]"
               " #[doc = ::core::stringify!(") +
           type + ")] #[doc = \"`.\"]";
  };
  // Visibility is carried over to each field, but the user's own doc comment is replaced by the
  // generated one. `Q;` and `Q();` have no fields to keep and both come out as `QReadOnly {}`.
  const struct {
    const char* source;
    std::string expected;
  } cases[] = {
      {"#[query_data(mutable)] pub struct Q(A, pub B);",
       doc + " pub struct QReadOnly(" + field_docs("A") +
           " <A as zorv_ecs::query::QueryData>::ReadOnly, " + field_docs("B") +
           " pub <B as zorv_ecs::query::QueryData>::ReadOnly,);"},
      {"#[query_data(mutable)] struct Q {\n/// Not copied.\npub(crate) a: &'static mut A }",
       doc + " struct QReadOnly {" + field_docs("&'static mut A") +
           " pub(crate) a: <&'static mut A as zorv_ecs::query::QueryData>::ReadOnly, }"},
      {"#[query_data(mutable)] struct Q;", doc + " struct QReadOnly {}"},
      {"#[query_data(mutable)] struct Q();", doc + " struct QReadOnly {}"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(contains(derive_query_data_impl(lex_ok(c.source)), c.expected)) << c.source;
  }
}

TEST_F(QueryDataTest, EveryItemStructGetsTheDeriveList) {
  const TokenStream out = derive_query_data_impl(
      lex_ok("#[query_data(derive(Debug))] #[query_data(derive(Clone), mutable, contiguous(all))]"
             " struct Q { a: A }"));
  const std::string text = out.to_string();
  // Lexed and printed again so that it has the same spacing as the output text it is searched in.
  const std::string derive = lex_ok("#[derive(Debug, Clone)]").to_string();
  size_t count = 0;
  // Counts occurrences by hand because contains only tells whether there is at least one.
  for (size_t at = text.find(derive); at != std::string::npos; at = text.find(derive, at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 4u) << "item, read-only item and both contiguous items: " << text;
  // With no derives requested the attribute is still emitted, with an empty list.
  EXPECT_TRUE(contains(derive_query_data_impl(lex_ok("struct Q { a: A }")), "#[derive()]"));
  EXPECT_FALSE(contains(derive_query_data_impl(lex_ok("#[query_data(derive(Debug))] struct Q;")),
                        "#[derive(Debug)]"))
      << "an alias takes no derive";
}

TEST_F(QueryDataTest, NoStructOrAliasIsMarkedAutomaticallyDerived) {
  const TokenStream out =
      derive_query_data_impl(lex_ok("#[query_data(mutable, contiguous(all))] struct Q { a: A }"));
  // The unit struct goes down a different path, where the item types are aliases instead of
  // structs, so both forms are tried.
  const TokenStream unit =
      derive_query_data_impl(lex_ok("#[query_data(mutable, contiguous(all))] struct Q;"));
  EXPECT_FALSE(contains(out, "#[automatically_derived]")) << out.to_string();
  EXPECT_FALSE(contains(unit, "#[automatically_derived]")) << unit.to_string();
}

TEST_F(QueryDataTest, ContiguousItemAndImplementation) {
  // The line breaks matter here: `///` runs to the end of its line and would otherwise swallow the
  // fields. The comment on `A` must not reach the generated tuple struct, while the `pub` on `B`
  // must.
  const TokenStream out = derive_query_data_impl(
      lex_ok("#[query_data(contiguous(mutable))] struct Q(\n/// Skipped on tuples.\nA, pub B);"));
  EXPECT_TRUE(contains(out, R"(
    #[derive()]
    #[doc = ::core::concat!("Automatically generated [`ContiguousQueryData`](",
      ::core::stringify!(zorv_ecs), "::fetch::ContiguousQueryData) item type for [`",
      ::core::stringify!(Q), "`], returned when iterating over contiguous query results",)]
    struct QContiguousItem<'__w, '__s>(
      <A as zorv_ecs::query::ContiguousQueryData>::Contiguous<'__w, '__s>,
      pub <B as zorv_ecs::query::ContiguousQueryData>::Contiguous<'__w, '__s>,
    );
  )"));
  // Range isn't Copy in Rust, so handing it to the first field would move it away from the second;
  // each field gets its own clone, the last one included.
  EXPECT_TRUE(contains(out, R"(
    impl zorv_ecs::query::ContiguousQueryData for Q {
      type Contiguous<'__w, '__s> = QContiguousItem<'__w, '__s>;
      unsafe fn fetch_contiguous<'__w, '__s>(
        _state: &'__s <Self as zorv_ecs::query::WorldQuery>::State,
        _fetch: &mut <Self as zorv_ecs::query::WorldQuery>::Fetch<'__w>,
        _entities: &'__w [zorv_ecs::entity::Entity],
        _range: ::core::ops::Range<u32>,
      ) -> Self::Contiguous<'__w, '__s> {
        QContiguousItem {
          0: <A>::fetch_contiguous(&_state.field0, &mut _fetch.field0, _entities, _range.clone(),),
          1: <B>::fetch_contiguous(&_state.field1, &mut _fetch.field1, _entities, _range.clone(),),
        }
      }
    }
  )"));
  // On a tuple struct the where clause has to follow the field list, before the semicolon.
  const TokenStream unit =
      derive_query_data_impl(lex_ok("#[query_data(contiguous(all))] struct Q<T>(T) where T: C;"));
  EXPECT_TRUE(contains(unit,
                       "struct QContiguousItem<'__w, '__s, T>("
                       "<T as zorv_ecs::query::ContiguousQueryData>::Contiguous<'__w, '__s>,)"
                       " where T: C;"));
  EXPECT_TRUE(contains(derive_query_data_impl(lex_ok("#[query_data(contiguous(all))] struct Q;")),
                       "type QContiguousItem<'__w, '__s> = Q;"));
  // The alias can be built with empty braces, so the same literal form serves a struct without
  // fields.
  EXPECT_TRUE(contains(derive_query_data_impl(lex_ok("#[query_data(contiguous(all))] struct Q;")),
                       "-> Self::Contiguous<'__w, '__s> { QContiguousItem {} }"));
}

struct LifetimeCase {
  const char* name;
  const char* source;
  std::vector<const char*> expected;
};

class QueryDataLifetimesTest : public QueryDataTest,
                               public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(QueryDataLifetimesTest, GeneratedLifetimesNeverRebindTheItems) {
  const TokenStream out = derive_query_data_impl(lex_ok(GetParam().source));
  // The message carries the expected text, as one case holds several patterns.
  for (const char* item : GetParam().expected) EXPECT_TRUE(contains(out, item)) << item;
}

// Only the clashing lifetime is renamed: a user's `'__w` turns the generated one into `'__wX` and
// leaves `'__s` as it is. Binder lifetimes follow the same rule. For `Pair<'w, 's, 'w, '__a1>`
// three distinct lifetimes are bound: `'w` becomes `'__a` in both places, `'s` becomes `'__a1X`
// because `'__a1` is taken, and the user's `'__a1` becomes `'__a2`. Method calls such as `<&'w
// P>::release_state` keep the lifetimes as written.
INSTANTIATE_TEST_SUITE_P(
    Clashes, QueryDataLifetimesTest,
    ::testing::Values(
        LifetimeCase{
            "World",
            "#[query_data(mutable, contiguous(all))] struct Q<'__w> { p: &'__w P }",
            {"struct QItem<'__wX, '__s, '__w>", "struct QFetch<'__wX, '__w>",
             "type Fetch<'__wX> = QFetch<'__wX, '__w>;", "unsafe fn init_fetch<'__wX, '__s>",
             "type Item<'__wX, '__s> = QItem<'__wX, '__s, '__w>;", "unsafe fn fetch<'__wX, '__s>",
             "fn release_state<'__wX>(_item: Self::Item<'__wX, '_>)",
             "type Contiguous<'__wX, '__s> = QContiguousItem<'__wX, '__s, '__w>;",
             "fn assert_all<'__wX, '__w>()",
             "where for<'__a> &'__a P: zorv_ecs::query::IterQueryData, {}"}},
        LifetimeCase{"StateAndBinder",
                     "struct Q<'__s, '__a> { p: &'__s P, q: &'__a P }",
                     {"type Item<'__w, '__sX> = QItem<'__w, '__sX, '__s, '__a>;",
                      "fn shrink<'__wlong: '__wshort, '__wshort, '__sX>",
                      "where for<'__aX> &'__aX P: zorv_ecs::query::IterQueryData,"
                      " for<'__aX> &'__aX P: zorv_ecs::query::IterQueryData, {}"}},
        LifetimeCase{"Shrink",
                     "struct Q<'__wlong, '__wshort>(&'__wlong P, &'__wshort P);",
                     {"fn shrink<'__wlongX: '__wshortX, '__wshortX, '__s>",
                      "fn shrink_fetch<'__wlongX: '__wshortX, '__wshortX>"}},
        // Fields that differ only in lifetimes get predicates the trait
        // solver can tell apart; a type naming two lifetimes binds two.
        LifetimeCase{"FieldsApartOnlyInLifetimes",
                     "struct Q<'w, 's, '__a1> { a: &'w P, b: &'s P, c: Pair<'w, 's, 'w, '__a1> }",
                     {"where for<'__a> &'__a P: zorv_ecs::query::ArchetypeQueryData,"
                      " for<'__a> &'__a P: zorv_ecs::query::ArchetypeQueryData,"
                      " for<'__a, '__a1X, '__a2> Pair<'__a, '__a1X, '__a, '__a2>:"
                      " zorv_ecs::query::ArchetypeQueryData, {}",
                      "a: <&'w P>::release_state(_item.a),"}}),
    [](const ::testing::TestParamInfo<LifetimeCase>& info) { return info.param.name; });

TEST_F(QueryDataTest, UnitStructHasEmptyBodiesEverywhere) {
  const TokenStream out = derive_query_data_impl(lex_ok("#[query_data(mutable)] struct Q;"));
  // Everything built up from fields shrinks to its starting value: the archetypal constant to a
  // bare `true`, the access iterator to `empty()`. A `where` with no predicates after it is valid
  // Rust and stays. `QState` remains a real struct even though both item types are aliases.
  const char* expected[] = {
      "type QItem<'__w, '__s> = Q;",
      "type QReadOnlyItem<'__w, '__s> = QReadOnly;",
      "struct QState {}",
      "const IS_ARCHETYPAL: bool = true;",
      "-> Self::Item<'__wshort, '__s> { QItem {} }",
      "::core::option::Option::Some(Self::Item {})",
      "{ ::core::iter::empty() }",
      "unsafe impl zorv_ecs::query::IterQueryData for Q where {}",
      "fn assert_all<'__w>() {}",
      "fn dead_code_workaround(q: Q, q2: QReadOnly) {}",
  };
  for (const char* item : expected) EXPECT_TRUE(contains(out, item));
}

TEST_F(QueryDataTest, UserPredicatesFollowThePerFieldOnesAsWritten) {
  const TokenStream out = derive_query_data_impl(lex_ok("struct Q<T> where T: C, { t: T }"));
  // The trailing comma after `T: C` is kept because the user wrote one; a clause without it is
  // copied without it. The field's predicate is put in front, so it has to end in a comma of its
  // own.
  EXPECT_TRUE(contains(out,
                       "impl<T> zorv_ecs::query::ArchetypeQueryData for Q<T>"
                       " where for<'__a> T: zorv_ecs::query::ArchetypeQueryData, T: C, {}"));
  // Without `mutable` the second parameter has type `Q<T>` too, as there is no separate read-only
  // struct.
  EXPECT_TRUE(
      contains(out, "fn dead_code_workaround<T>(q: Q<T>, q2: Q<T>) where T: C, { q.t; q2.t; }"));
}

TEST_F(QueryDataTest, RawNamesLoseTheirPrefixInMadeUpNames) {
  const TokenStream out = derive_query_data_impl(lex_ok("struct r#Q { r#type: A }"));
  // Joining `field` with `r#type` would not form an identifier, so the prefix is dropped inside
  // the longer name. Where the field itself is named, `r#type` must stay, since `type` is a Rust
  // keyword.
  EXPECT_TRUE(contains(out, "fieldtype: <A as zorv_ecs::query::WorldQuery>::State,"));
  EXPECT_TRUE(contains(out, "r#type: <A>::shrink(item.r#type),"));
  EXPECT_TRUE(contains(out, "struct QItem<'__w, '__s>"));
}

}  // namespace
