// The per-field half of the FromTemplate derive: the template field of each
// field of a struct or enum variant, and the expressions that build, default
// and clone it.
#pragma once

#include <optional>
#include <vector>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/syntax.h"
#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros::template_ {

// The template type that a field's `#[template(...)]` attribute chooses.
struct TemplateType {
  enum class Kind {
    Inferred,  // no attribute: the field type's FromTemplate template
    BuiltIn,   // `built_in`: the field type's BuiltInTemplate template
    Explicit,  // a path: that type itself
  };
  Kind kind = Kind::Inferred;
  std::optional<zorv_syntax::Path> path;  // Kind::Explicit
};

// One entry per field in each list, in declaration order.
struct StructImpl {
  std::vector<zorv_syntax::TokenStream> field_decls;
  std::vector<zorv_syntax::TokenStream> build_exprs;
  std::vector<zorv_syntax::TokenStream> default_exprs;
  std::vector<zorv_syntax::TokenStream> clone_exprs;
};

// The arguments of one `#[template(...)]` attribute: `built_in` or a path.
zorv_syntax::Result<TemplateType> parse_template_type(const zorv_syntax::Attribute& attr);

// Lowers the fields of a struct (reached through `self`) or of an enum
// variant (`is_variant`: reached through the bindings of a match pattern,
// named fields by name and tuple fields by `field_binding`).
zorv_syntax::Result<StructImpl> struct_impl(const zorv_syntax::Fields& fields,
                                            const zorv_syntax::Path& path, bool is_variant);

// `t0`, `t1`, ...: what a variant's tuple field at `index` is bound to.
zorv_syntax::Ident field_binding(size_t index);

}  // namespace zorv_ecs_macros::template_
