//! Calls the C++ core for one derive and turns its reply into tokens or a
//! panic, which the compiler reports as the derive's failure.

use crate::codec;
use proc_macro::TokenStream;

const NAMES: [&str; 15] = [
    "Bundle",
    "MapEntities",
    "SystemParam",
    "QueryData",
    "QueryFilter",
    "ScheduleLabel",
    "SystemSet",
    "Event",
    "EntityEvent",
    "Message",
    "Resource",
    "SettingsGroup",
    "Component",
    "FromWorld",
    "FromTemplate",
];

const STATUS_TOKENS: i32 = 0;
const STATUS_STOP: i32 = 1;

extern "C" {
    fn zorv_ecs_macros_derive(
        slot: u32,
        input: *const u8,
        input_len: usize,
        output: *mut *mut u8,
        output_len: *mut usize,
    ) -> i32;
    fn zorv_ecs_macros_free(output: *mut u8);
}

/// Runs the derive of `slot` (1-based, in the order of the table in lib.rs).
pub fn derive(slot: u32, input: TokenStream) -> TokenStream {
    let name = NAMES[slot as usize - 1];
    let input = codec::encode(input);
    let (status, reply) = call(slot, &input.bytes);
    match (status, reply) {
        (STATUS_TOKENS, Some(reply)) => codec::decode(&reply, &input),
        (STATUS_STOP, Some(reply)) => panic!("{}", String::from_utf8_lossy(&reply)),
        _ => panic!("derive({name}) failed: the C++ core could not allocate its output"),
    }
}

// The status and a copy of the reply buffer, which is freed at once.
fn call(slot: u32, input: &[u8]) -> (i32, Option<Vec<u8>>) {
    let mut data: *mut u8 = std::ptr::null_mut();
    let mut len: usize = 0;
    // SAFETY: the input slice outlives the call; on return `data` is null or
    // points at `len` bytes that stay valid until they are freed below.
    unsafe {
        let status = zorv_ecs_macros_derive(slot, input.as_ptr(), input.len(), &mut data, &mut len);
        if data.is_null() {
            return (status, None);
        }
        let reply = std::slice::from_raw_parts(data, len).to_vec();
        zorv_ecs_macros_free(data);
        (status, Some(reply))
    }
}
