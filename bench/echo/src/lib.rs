//! `#[derive(Echo)]`: the token transport of `zorv_ecs_macros` without a
//! derive. The input is encoded, decoded and encoded again by the C++ core,
//! and the reply rebuilt into compiler tokens with their spans, as
//! `zorv_ecs_macros` does. The rebuilt item is then dropped: generating it
//! would define the item twice.

#[path = "../../../zorv_ecs_macros/src/codec.rs"]
mod codec;

use proc_macro::TokenStream;

extern "C" {
    fn zorv_bench_echo(
        input: *const u8,
        input_len: usize,
        output: *mut *mut u8,
        output_len: *mut usize,
    ) -> i32;
    fn zorv_ecs_macros_free(output: *mut u8);
}

#[proc_macro_derive(
    Echo,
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
pub fn derive_echo(input: TokenStream) -> TokenStream {
    let input = codec::encode(input);
    let reply = echo(&input.bytes);
    drop(codec::decode(&reply, &input));
    TokenStream::new()
}

fn echo(input: &[u8]) -> Vec<u8> {
    let mut data: *mut u8 = std::ptr::null_mut();
    let mut len: usize = 0;
    // SAFETY: the input slice outlives the call; on return `data` is null or
    // points at `len` bytes that stay valid until they are freed below.
    unsafe {
        let status = zorv_bench_echo(input.as_ptr(), input.len(), &mut data, &mut len);
        if data.is_null() {
            panic!("derive(Echo) failed in the C++ core (status {status})");
        }
        let reply = std::slice::from_raw_parts(data, len).to_vec();
        zorv_ecs_macros_free(data);
        reply
    }
}
