#pragma once

#include <string>
#include <vector>

#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/meta.h"
#include "zorv_syntax/src/token.h"

namespace zorv_ecs_macros::event {

zorv_syntax::TokenStream derive_event(const zorv_syntax::TokenStream& input);
zorv_syntax::TokenStream derive_entity_event(const zorv_syntax::TokenStream& input);

// The key of one `#[event(...)]` or `#[entity_event(...)]` item: a single
// identifier not among `seen`, or the error for it, at the key.
zorv_syntax::Result<std::string> unseen_key(const zorv_syntax::ParseNestedMeta& meta,
                                            const std::vector<std::string>& seen);

// The member that holds an entity event's target: the first named field
// called `entity` or marked `#[event_target]`, the only field of a tuple
// struct, or its first marked field.
zorv_syntax::Result<zorv_syntax::Member> get_event_target_field(
    const zorv_syntax::DeriveInput& input);

}  // namespace zorv_ecs_macros::event
