#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/unit/robustness/package.h"
#include "zorv_ecs_macros/src/entry_table.h"
#include "zorv_syntax/src/lexer.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_robustness {
namespace {

using derive_test::Package;
using zorv_syntax::lex;
using zorv_syntax::TokenStream;

// One line per token, groups flattened, so that a difference shows where.
// A joint punctuation that no punctuation follows counts as alone: user
// tokens keep the spacing of their source, which printing cannot show once
// they stand elsewhere, and which means nothing there.
void describe(const TokenStream& tokens, std::string& out) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    const auto& tree = tokens[i];
    if (tree.is_group()) {
      out += "group " + std::to_string(static_cast<int>(tree.group().delimiter())) + "\n";
      describe(tree.group().stream(), out);
      out += "end\n";
    } else if (tree.is_punct()) {
      const bool joint = tree.punct().spacing() == zorv_syntax::Spacing::Joint &&
                         i + 1 < tokens.size() && tokens[i + 1].is_punct();
      out += std::string("punct ") + tree.punct().as_char() + (joint ? " joint\n" : "\n");
    } else {
      out += to_token_stream(tree).to_string() + "\n";
    }
  }
}

// The printed stream lexes back to the same tokens, spacing included.
testing::AssertionResult round_trips(const TokenStream& tokens) {
  auto again = lex(tokens.to_string());
  if (!again) return testing::AssertionFailure() << "does not lex: " << tokens.to_string();
  std::string before, after;
  describe(tokens, before);
  describe(*again, after);
  if (before != after) {
    const size_t at =
        std::mismatch(before.begin(), before.end(), after.begin()).first - before.begin();
    const size_t line =
        before.rfind('\n', at) == std::string::npos ? 0 : before.rfind('\n', at) + 1;
    return testing::AssertionFailure() << "lexes to other tokens at `" << before.substr(line, 40)
                                       << "` in: " << tokens.to_string();
  }
  return testing::AssertionSuccess();
}

TEST(QuoteRoundTrip, PunctuationBeforeAnInterpolationStandsAlone) {
  const zorv_syntax::Ident name("Table", zorv_syntax::Span::call_site());
  const std::vector<zorv_syntax::Ident> list = {name, name};
  const zorv_syntax::QuoteBinding by_name = {"name", name};
  const zorv_syntax::QuoteBinding by_list = {"list", list};
  struct Case {
    const char* tmpl;
    const zorv_syntax::QuoteBinding& binding;
    const char* expected;
  };
  const Case cases[] = {
      {"StorageType::#name", by_name, "StorageType::Table"},
      {"x = &#name", by_name, "x = &Table"},
      {"a -> #name", by_name, "a -> Table"},
      {"#(#list)+*", by_list, "Table + Table"},
      {"f(&#(#list),*)", by_list, "f(&Table, Table)"},
      {"<#name as T>::#name", by_name, "<Table as T>::Table"},
  };
  for (const auto& c : cases) {
    const zorv_syntax::Template tmpl(c.tmpl, {c.binding.name});
    const TokenStream out = tmpl({c.binding});
    EXPECT_EQ(out.to_string(), lex(c.expected)->to_string()) << c.tmpl;
  }
}

// Items on which every derive reaches its code generation or a compile
// error; either way the output must print and lex back unchanged.
const std::vector<std::string> kItems = {
    "struct A;",
    "#[component(storage = \"SparseSet\")] struct A { #[entities] e: Entity }",
    "enum E { One, Two(u8) }",
    "struct A<'w, T: Clone> where T: 'static { a: Res<'w, T> }",
    "#[component(on_add = f::<Self>, clone_behavior = Ignore)] #[require(B(1))] struct A(u8);",
};

TEST(DeriveRoundTrip, EveryDeriveOutputPrintsAndLexesBack) {
  Package package;
  package.write("[dependencies]\nzorv_ecs = \"1\"\nzorv-settings = \"1\"\n");
  for (const auto& entry : zorv_ecs_macros::derive_entries()) {
    for (const std::string& item : kItems) {
      const TokenStream input = lex(item).value();
      TokenStream out;
      try {
        out = entry.function(input);
      } catch (const zorv_syntax::Stop&) {
        continue;
      }
      EXPECT_TRUE(round_trips(out)) << entry.name << " on " << item;
    }
  }
}

}  // namespace
}  // namespace zorv_robustness
