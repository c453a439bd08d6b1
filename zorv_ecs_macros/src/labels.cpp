// The `ScheduleLabel` and `SystemSet` derives: the trait's path, then the
// shared label-trait derive.
#include <string_view>

#include "zorv_ecs_macros/src/engine_path.h"
#include "zorv_ecs_macros/src/entry.h"
#include "zorv_ecs_macros/src/lib.h"
#include "zorv_macro_utils/src/label.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macros {

using zorv_syntax::TokenStream;

namespace {

// The path is asked for before the union test inside derive_label: a union
// still needs a manifest.
TokenStream label_expansion(const DeriveCall& call, std::string_view trait_name) {
  zorv_syntax::Path trait_path = call.path;
  trait_path.push_segment(zorv_syntax::Ident("schedule", zorv_syntax::Span::call_site()));
  trait_path.push_segment(zorv_syntax::Ident(trait_name, zorv_syntax::Span::call_site()));
  return zorv_macro_utils::label::derive_label(call.input, trait_name, trait_path);
}

TokenStream schedule_label_expansion(const DeriveCall& call) {
  return label_expansion(call, "ScheduleLabel");
}

TokenStream system_set_expansion(const DeriveCall& call) {
  return label_expansion(call, "SystemSet");
}

}  // namespace

TokenStream derive_schedule_label(const TokenStream& tokens) {
  return derive(tokens, {zorv_ecs_path, PathAt::after_parse}, schedule_label_expansion);
}

TokenStream derive_system_set(const TokenStream& tokens) {
  return derive(tokens, {zorv_ecs_path, PathAt::after_parse}, system_set_expansion);
}

}  // namespace zorv_ecs_macros
