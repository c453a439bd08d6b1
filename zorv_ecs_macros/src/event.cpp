/*
 * Expands an item into an Event impl whose trigger is either the type named in its `event`
 * attribute or GlobalTrigger. event_trigger reads the attribute and event_expansion fills the
 * template. The duplicate check, unseen_key, is shared with the EntityEvent derive.
 */
#include "zorv_ecs_macros/src/event.h"

#include <algorithm>
#include <optional>

#include "zorv_ecs_macros/src/engine_path.h"
#include "zorv_ecs_macros/src/entry.h"
#include "zorv_ecs_macros/src/impl_bindings.h"
#include "zorv_macro_utils/src/label.h"
#include "zorv_macro_utils/src/send_sync.h"
#include "zorv_syntax/src/quote.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macros::event {

using zorv_syntax::DeriveInput;
using zorv_syntax::Error;
using zorv_syntax::ParseNestedMeta;
using zorv_syntax::Result;
using zorv_syntax::TokenStream;
using zorv_syntax::Type;

// Only checks: the caller must append the returned key to `seen` once it is handled, or a repeat
// goes unnoticed. A path of more than one segment, such as `a::b`, has no single identifier and is
// an error.
Result<std::string> unseen_key(const ParseNestedMeta& meta, const std::vector<std::string>& seen) {
  const zorv_syntax::Ident* ident = meta.path.get_ident();
  if (!ident) return meta.error("expected identifier");
  std::string key = ident->to_string();
  if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
    return meta.error("duplicate attribute: " + key);
  }
  return key;
}

namespace {

// The trigger type that `#[event(trigger = Type)]` names, if any.
Result<std::optional<Type>> event_trigger(const DeriveInput& input) {
  // Kept across attributes, so `#[event(trigger = A)] #[event(trigger = B)]` fails with "duplicate
  // attribute: trigger" instead of letting B replace A.
  std::vector<std::string> seen;
  std::optional<Type> trigger;
  for (const auto& attr : input.attrs) {
    if (!attr.path().is_ident("event")) continue;
    ZORV_CHECK(zorv_syntax::parse_nested_meta(attr, [&](ParseNestedMeta& meta) -> Result<void> {
      ZORV_ASSIGN_OR_RETURN(std::string key, unseen_key(meta, seen));
      if (key != "trigger") return meta.error("unsupported attribute: " + key);
      ZORV_ASSIGN_OR_RETURN(zorv_syntax::ParseStream * value, meta.value());
      ZORV_ASSIGN_OR_RETURN(trigger, zorv_syntax::parse_type(*value));
      seen.push_back(std::move(key));
      return {};
    }));
  }
  return trigger;
}

TokenStream event_expansion(const DeriveCall& call, const std::optional<Type>& trigger) {
  const DeriveInput& input = call.input;
  const zorv_syntax::Path& path = call.path;
  zorv_syntax::Generics generics = input.generics;
  // The predicate must be in place before the split, which supplies the impl's where clause.
  zorv_macro_utils::send_sync::add_send_sync_predicate(generics);
  const auto split = generics.split_for_impl();
  static const zorv_syntax::Template global("#P::event::GlobalTrigger", {"P"});
  const TokenStream global_trigger = global({{"P", path}});
  static const zorv_syntax::Template impl(R"q(
    impl #IG #P::event::Event for #Name #TG #WC {
      type Trigger<#a> = #trigger;
    }
  )q",
                                          {"IG", "P", "Name", "TG", "WC", "a", "trigger"});
  // fresh_lifetime keeps the parameter of Trigger apart from the item's own lifetimes. The
  // template does not look at fields, so nothing here limits the item to structs.
  return impl(impl_bindings(split, path, input.ident,
                            {{"a", zorv_macro_utils::label::fresh_lifetime("a", generics)},
                             {"trigger", trigger ? to_token_stream(*trigger) : global_trigger}}));
}

}  // namespace

// The path is looked up after the item parses but before event_trigger runs, so a manifest stop
// comes ahead of an attribute error.
TokenStream derive_event(const TokenStream& tokens) {
  return derive(tokens, {zorv_ecs_path, PathAt::after_parse}, event_trigger, event_expansion);
}

}  // namespace zorv_ecs_macros::event
