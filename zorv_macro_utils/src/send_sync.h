// The where-clause predicate that component-like and event-like traits need.
#pragma once

#include "zorv_syntax/src/syntax.h"

namespace zorv_macro_utils::send_sync {

// Appends `Self: ::core::marker::Send + ::core::marker::Sync + 'static` as
// the last predicate of the item's where clause, creating it if absent.
void add_send_sync_predicate(zorv_syntax::Generics& generics);

}  // namespace zorv_macro_utils::send_sync
