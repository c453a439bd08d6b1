// The entry functions of the fifteen derives, in the order of the
// declaration table. Each takes the item's tokens and returns the generated
// code or compile-error output; a derive that stops throws zorv_syntax::Stop.
#pragma once

#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros {

using zorv_syntax::TokenStream;

TokenStream derive_bundle(const TokenStream& input);
TokenStream derive_map_entities(const TokenStream& input);
TokenStream derive_system_param(const TokenStream& input);
TokenStream derive_query_data(const TokenStream& input);
TokenStream derive_query_filter(const TokenStream& input);
TokenStream derive_schedule_label(const TokenStream& input);
TokenStream derive_system_set(const TokenStream& input);
TokenStream derive_event(const TokenStream& input);
TokenStream derive_entity_event(const TokenStream& input);
TokenStream derive_message(const TokenStream& input);
TokenStream derive_resource(const TokenStream& input);
TokenStream derive_settings_group(const TokenStream& input);
TokenStream derive_component(const TokenStream& input);
TokenStream derive_from_world(const TokenStream& input);
TokenStream derive_from_template(const TokenStream& input);

}  // namespace zorv_ecs_macros
