/*
 * Gives derives access to a struct's fields and turns other items into an error at their keyword.
 */
#include "zorv_macro_utils/src/shape.h"

#include <string>

namespace zorv_macro_utils::shape {

using zorv_syntax::Error;
using zorv_syntax::Fields;
using zorv_syntax::Result;

Result<const Fields*> get_struct_fields(const zorv_syntax::Data& data,
                                        std::string_view derive_text) {
  // Points into `data`, so it is valid only while `data` lives.
  if (const auto* data_struct = data.as_struct()) return &data_struct->fields;
  const std::string derive(derive_text);
  if (const auto* data_enum = data.as_enum()) {
    return Error(data_enum->enum_token.span(),
                 "#[" + derive + "] only supports structs, not enums");
  }
  // Must be a union by now: as_union() is dereferenced without a check.
  return Error(data.as_union()->union_token.span(),
               "#[" + derive + "] only supports structs, not unions");
}

}  // namespace zorv_macro_utils::shape
