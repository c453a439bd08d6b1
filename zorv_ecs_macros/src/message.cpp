#include "zorv_ecs_macros/src/message.h"

#include "zorv_ecs_macros/src/engine_path.h"
#include "zorv_macro_utils/src/send_sync.h"
#include "zorv_syntax/src/quote.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macros::message {

using zorv_syntax::TokenStream;

TokenStream derive_message(const TokenStream& tokens) {
  auto parsed = zorv_syntax::parse_derive_input(tokens);
  if (!parsed) return parsed.error().to_compile_error();
  zorv_syntax::DeriveInput& input = parsed.value();
  const zorv_syntax::Path path = zorv_ecs_path();
  zorv_macro_utils::send_sync::add_send_sync_predicate(input.generics);
  const auto split = input.generics.split_for_impl();
  static const zorv_syntax::Template tmpl("impl #IG #P::message::Message for #Name #TG #WC { }",
                                          {"IG", "P", "Name", "TG", "WC"});
  return tmpl({{"IG", split.impl_generics},
               {"P", path},
               {"Name", input.ident},
               {"TG", split.type_generics},
               {"WC", split.where_clause}});
}

}  // namespace zorv_ecs_macros::message
