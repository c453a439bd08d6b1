/*
 * Generates an empty Message implementation for the item, with one more predicate in its where
 * clause.
 */
#include "zorv_ecs_macros/src/message.h"

#include "zorv_ecs_macros/src/engine_path.h"
#include "zorv_ecs_macros/src/entry.h"
#include "zorv_macro_utils/src/send_sync.h"
#include "zorv_syntax/src/quote.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macros::message {

using zorv_syntax::TokenStream;

namespace {

TokenStream message_expansion(const DeriveCall& call) {
  const zorv_syntax::DeriveInput& input = call.input;
  const zorv_syntax::Path& path = call.path;
  // A copy, because the call is const and the added predicate belongs to this impl alone, not to
  // the parsed input.
  zorv_syntax::Generics generics = input.generics;
  zorv_macro_utils::send_sync::add_send_sync_predicate(generics);
  // The split has to follow the added predicate, or the emitted where clause could lack it.
  const auto split = generics.split_for_impl();
  // The fields are never looked at here, so the output depends only on the name, the generics and
  // the path.
  static const zorv_syntax::Template tmpl("impl #IG #P::message::Message for #Name #TG #WC { }",
                                          {"IG", "P", "Name", "TG", "WC"});
  return tmpl({{"IG", split.impl_generics},
               {"P", path},
               {"Name", input.ident},
               {"TG", split.type_generics},
               {"WC", split.where_clause}});
}

}  // namespace

TokenStream derive_message(const TokenStream& tokens) {
  return derive(tokens, {zorv_ecs_path, PathAt::after_parse}, message_expansion);
}

}  // namespace zorv_ecs_macros::message
