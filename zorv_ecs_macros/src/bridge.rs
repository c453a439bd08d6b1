//! Calls the C++ core for one derive and turns its reply into tokens or a
//! panic, which the compiler reports as the derive's failure.

use crate::codec;
use proc_macro::TokenStream;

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
    fn zorv_ecs_macros_derive_name(slot: u32, len: *mut usize) -> *const u8;
}

/// Runs the derive of `slot`: entry `slot - 1` of the C++ derive table, whose
/// order the declarations in lib.rs follow.
pub fn derive(slot: u32, input: TokenStream) -> TokenStream {
    let input = codec::encode(input);
    let (status, reply) = call(slot, &input.bytes);
    match (status, reply) {
        (STATUS_TOKENS, Some(reply)) => codec::decode(&reply, &input),
        (STATUS_STOP, Some(reply)) => panic!("{}", String::from_utf8_lossy(&reply)),
        _ => panic!(
            "derive({}) failed: the C++ core could not allocate its output",
            name(slot)
        ),
    }
}

// The name in the C++ table, which alone holds the names of the slots.
fn name(slot: u32) -> String {
    let mut len: usize = 0;
    // SAFETY: a non-null result points at `len` bytes that live as long as
    // the library.
    unsafe {
        let data = zorv_ecs_macros_derive_name(slot, &mut len);
        if data.is_null() {
            return String::new();
        }
        String::from_utf8_lossy(std::slice::from_raw_parts(data, len)).into_owned()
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
