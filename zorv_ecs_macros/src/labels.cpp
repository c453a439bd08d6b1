// The `ScheduleLabel` and `SystemSet` derives: the trait's path, then the
// shared label-trait derive.
#include <string_view>

#include "zorv_ecs_macros/src/engine_path.h"
#include "zorv_ecs_macros/src/lib.h"
#include "zorv_macro_utils/src/label.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macros {

namespace {

zorv_syntax::Path label_trait_path(std::string_view trait_name) {
  zorv_syntax::Path path = zorv_ecs_path();
  path.push_segment(zorv_syntax::Ident("schedule", zorv_syntax::Span::call_site()));
  path.push_segment(zorv_syntax::Ident(trait_name, zorv_syntax::Span::call_site()));
  return path;
}

TokenStream derive_label_trait(const TokenStream& tokens, std::string_view trait_name) {
  auto input = zorv_syntax::parse_derive_input(tokens);
  if (!input) return input.error().to_compile_error();
  // Before the union test inside derive_label: a union still needs a manifest.
  const zorv_syntax::Path trait_path = label_trait_path(trait_name);
  return zorv_macro_utils::label::derive_label(std::move(input).value(), trait_name, trait_path);
}

}  // namespace

TokenStream derive_schedule_label(const TokenStream& input) {
  return derive_label_trait(input, "ScheduleLabel");
}

TokenStream derive_system_set(const TokenStream& input) {
  return derive_label_trait(input, "SystemSet");
}

}  // namespace zorv_ecs_macros
