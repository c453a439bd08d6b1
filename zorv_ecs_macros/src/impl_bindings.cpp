/*
 * Assembles the bindings for an impl template by putting the header values first and the caller's
 * own after them.
 */
#include "zorv_ecs_macros/src/impl_bindings.h"

namespace zorv_ecs_macros {

std::vector<zorv_syntax::QuoteBinding> impl_bindings(
    const zorv_syntax::SplitGenerics& split, const zorv_syntax::Path& path,
    const zorv_syntax::Ident& name, std::initializer_list<zorv_syntax::QuoteBinding> more) {
  std::vector<zorv_syntax::QuoteBinding> bindings{{"IG", split.impl_generics},
                                                  {"P", path},
                                                  {"Name", name},
                                                  {"TG", split.type_generics},
                                                  {"WC", split.where_clause}};
  // Appending keeps the header in the first five places; an empty `more` leaves just those five.
  bindings.insert(bindings.end(), more);
  return bindings;
}

}  // namespace zorv_ecs_macros
