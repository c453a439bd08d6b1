//! `#[derive(Replay)]`: looks the item up by name in `replay.txt` and returns
//! the code recorded for it through `TokenStream::from_str`.

use proc_macro::{TokenStream, TokenTree};
use std::collections::HashMap;
use std::str::FromStr;
use std::sync::OnceLock;

// Records of a name, a unit separator, the code and a record separator.
static RECORDS: &str = include_str!("../replay.txt");

fn code_of(name: &str) -> Option<&'static str> {
    static TABLE: OnceLock<HashMap<&str, &str>> = OnceLock::new();
    let table = TABLE.get_or_init(|| {
        RECORDS
            .split_terminator('\u{1e}')
            .filter_map(|record| record.split_once('\u{1f}'))
            .collect()
    });
    table.get(name).copied()
}

#[proc_macro_derive(
    Replay,
    attributes(
        bundle,
        component,
        default,
        entities,
        entity_event,
        event,
        event_target,
        from_world,
        query_data,
        query_filter,
        relationship,
        relationship_target,
        require,
        settings_group,
        system_param,
        template
    )
)]
pub fn derive_replay(input: TokenStream) -> TokenStream {
    let name = item_name(input).expect("derive(Replay) on an item with a name");
    let code = code_of(&name).unwrap_or_else(|| panic!("derive(Replay) has no code for {name}"));
    TokenStream::from_str(code).expect("derive(Replay) recorded code that lexes")
}

// The identifier after `struct`, `enum` or `union`.
fn item_name(input: TokenStream) -> Option<String> {
    let mut keyword = false;
    for tree in input {
        if let TokenTree::Ident(ident) = tree {
            let text = ident.to_string();
            if keyword {
                return Some(text);
            }
            keyword = matches!(text.as_str(), "struct" | "enum" | "union");
        }
    }
    None
}
