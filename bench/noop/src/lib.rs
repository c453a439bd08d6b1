//! `#[derive(Noop)]`: accepts the helper attributes of the ECS derives and
//! generates nothing.

use proc_macro::TokenStream;

#[proc_macro_derive(
    Noop,
    attributes(
        bundle,
        component,
        entities,
        event,
        query_data,
        query_filter,
        relationship,
        relationship_target,
        require,
        system_param,
        template
    )
)]
pub fn derive_noop(_input: TokenStream) -> TokenStream {
    TokenStream::new()
}
