// The entry functions of the fifteen derives, in the order of the
// declaration table. Each takes the item's tokens and returns the generated
// code or compile-error output; a derive that stops throws zorv_syntax::Stop.
#pragma once

#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros {

zorv_syntax::TokenStream derive_bundle(const zorv_syntax::TokenStream& input);
zorv_syntax::TokenStream derive_map_entities(const zorv_syntax::TokenStream& input);
zorv_syntax::TokenStream derive_system_param(const zorv_syntax::TokenStream& input);
zorv_syntax::TokenStream derive_query_data(const zorv_syntax::TokenStream& input);
zorv_syntax::TokenStream derive_query_filter(const zorv_syntax::TokenStream& input);
zorv_syntax::TokenStream derive_schedule_label(const zorv_syntax::TokenStream& input);
zorv_syntax::TokenStream derive_system_set(const zorv_syntax::TokenStream& input);
zorv_syntax::TokenStream derive_event(const zorv_syntax::TokenStream& input);
zorv_syntax::TokenStream derive_entity_event(const zorv_syntax::TokenStream& input);
zorv_syntax::TokenStream derive_message(const zorv_syntax::TokenStream& input);
zorv_syntax::TokenStream derive_resource(const zorv_syntax::TokenStream& input);
zorv_syntax::TokenStream derive_settings_group(const zorv_syntax::TokenStream& input);
zorv_syntax::TokenStream derive_component(const zorv_syntax::TokenStream& input);
zorv_syntax::TokenStream derive_from_world(const zorv_syntax::TokenStream& input);
zorv_syntax::TokenStream derive_from_template(const zorv_syntax::TokenStream& input);

}  // namespace zorv_ecs_macros
