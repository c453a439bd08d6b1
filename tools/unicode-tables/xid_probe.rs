//! Asks the compiler which characters may start and continue an identifier:
//! `Ident::new` refuses every other text. Expands to the two tables, as the
//! C++ source of `zorv_syntax/src/lexer_xid.cpp` declares them.

extern crate proc_macro;

use proc_macro::{Ident, Literal, Span, TokenStream, TokenTree};
use std::panic;

fn accepted(text: &str) -> bool {
    panic::catch_unwind(|| {
        Ident::new(text, Span::call_site());
    })
    .is_ok()
}

// The runs of code points beyond ASCII for which `test` holds.
fn ranges(test: impl Fn(char) -> bool) -> Vec<(u32, u32)> {
    let mut out: Vec<(u32, u32)> = Vec::new();
    for c in (0x80..=0x10FFFF).filter_map(char::from_u32) {
        if !test(c) {
            continue;
        }
        let code = c as u32;
        match out.last_mut() {
            Some(last) if last.1 + 1 == code => last.1 = code,
            _ => out.push((code, code)),
        }
    }
    out
}

fn table(name: &str, property: &str, ranges: &[(u32, u32)]) -> String {
    let (major, minor, update) = char::UNICODE_VERSION;
    let mut out = format!(
        "// {property} beyond ASCII (Unicode {major}.{minor}.{update}).\nconstexpr Range {name}[] = {{\n"
    );
    for (first, last) in ranges {
        out += &format!("    {{0x{first:04X}, 0x{last:04X}}},\n");
    }
    out + "};\n"
}

#[proc_macro]
pub fn xid_tables(_: TokenStream) -> TokenStream {
    // Every refusal panics; silence them.
    panic::set_hook(Box::new(|_| {}));
    let start = ranges(|c| accepted(&c.to_string()));
    let cont = ranges(|c| accepted(&format!("a{c}")));
    let text =
        table("kStart", "XID_Start", &start) + "\n" + &table("kContinue", "XID_Continue", &cont);
    TokenStream::from(TokenTree::Literal(Literal::string(&text)))
}
