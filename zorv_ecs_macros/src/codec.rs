//! The byte encoding of token streams shared with the C++ core (bridge.cpp).
//!
//! ```text
//! stream := count tree*
//! tree   := GROUP delimiter span span span stream   (whole, open, close)
//!         | IDENT span text | RAW_IDENT span text     (text without `r#`)
//!         | PUNCT_ALONE span char | PUNCT_JOINT span char
//!         | LITERAL span text                         (as written in source)
//!         | TEXT text                                 (source of call-site tokens)
//! ```
//!
//! Numbers are LEB128, a text is its length followed by its UTF-8 bytes, a
//! delimiter or char one byte. Span 0 is the call site; span n is the n-th
//! span met while encoding the input. Only the core writes TEXT: a run of
//! tokens that all have the call-site span, which `TokenStream::from_str`
//! builds at a fraction of the cost of building them one by one.
//!
//! The Rust face is compiled in the user's dev profile, unoptimised: the
//! loops below index bytes directly and trust what the core wrote, which
//! checks every identifier it emits.

use proc_macro::{
    token_stream, Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree,
};
use std::fmt::Write;

const GROUP: u8 = 0;
const IDENT: u8 = 1;
const RAW_IDENT: u8 = 2;
const PUNCT_ALONE: u8 = 3;
const PUNCT_JOINT: u8 = 4;
const LITERAL: u8 = 5;
const TEXT: u8 = 6;

const DELIMITERS: [Delimiter; 4] = [
    Delimiter::Parenthesis,
    Delimiter::Brace,
    Delimiter::Bracket,
    Delimiter::None,
];

/// An encoded input and what its output refers back to.
pub struct Input {
    pub bytes: Vec<u8>,
    /// By span id; id 0 is the call site.
    spans: Vec<Span>,
    /// The `$crate` identifiers of the input by span id. A proc macro cannot
    /// make one, so the output's `$crate` is the input's token itself.
    crates: Vec<(usize, Ident)>,
}

/// The encoded stream, and the spans that its ids number.
pub fn encode(input: TokenStream) -> Input {
    let mut out = Writer {
        buf: vec![0; 1024].into_boxed_slice(),
        len: 0,
        spans: Vec::with_capacity(128),
        crates: Vec::new(),
    };
    out.spans.push(Span::call_site());
    // Iterative, so that deeply nested input cannot exhaust the stack here;
    // the C++ side refuses it with a compile error instead.
    let mut levels: Vec<token_stream::IntoIter> = vec![out.open(input)];
    while let Some(level) = levels.last_mut() {
        let tree = match level.next() {
            Some(tree) => tree,
            None => {
                levels.pop();
                continue;
            }
        };
        match tree {
            TokenTree::Group(group) => {
                out.byte(GROUP);
                out.byte(match group.delimiter() {
                    Delimiter::Parenthesis => 0,
                    Delimiter::Brace => 1,
                    Delimiter::Bracket => 2,
                    Delimiter::None => 3,
                });
                out.span(group.span());
                out.span(group.span_open());
                out.span(group.span_close());
                let inner = out.open(group.stream());
                levels.push(inner);
            }
            TokenTree::Ident(ident) => {
                let tag_at = out.len;
                out.byte(IDENT);
                let id = out.span(ident.span());
                let at = out.text(&ident);
                if out.buf[at] == b'r' && out.len - at > 2 && out.buf[at + 1] == b'#' {
                    // Written again without its `r#`, the id and the length
                    // being one byte shorter at most.
                    let name = at + 2..out.len;
                    out.len = tag_at;
                    out.byte(RAW_IDENT);
                    out.number(id);
                    out.number(name.len());
                    out.buf.copy_within(name.clone(), out.len);
                    out.len += name.len();
                } else if out.buf[at] == b'$' {
                    out.crates.push((id, ident));
                }
            }
            TokenTree::Punct(punct) => {
                out.byte(match punct.spacing() {
                    Spacing::Alone => PUNCT_ALONE,
                    Spacing::Joint => PUNCT_JOINT,
                });
                out.span(punct.span());
                out.byte(punct.as_char() as u8);
            }
            TokenTree::Literal(literal) => {
                out.byte(LITERAL);
                out.span(literal.span());
                out.text(&literal);
            }
        }
    }
    let mut bytes = out.buf.into_vec();
    bytes.truncate(out.len);
    Input {
        bytes,
        spans: out.spans,
        crates: out.crates,
    }
}

// The input being encoded. Unoptimised, `Vec::push` and `extend_from_slice`
// cost tens to hundreds of instructions a call, so bytes go into a buffer
// by plain indexing.
struct Writer {
    buf: Box<[u8]>,
    len: usize,
    spans: Vec<Span>,
    crates: Vec<(usize, Ident)>,
}

impl Writer {
    // The trees of a stream after their count, which the compiler's
    // iterator knows exactly.
    fn open(&mut self, stream: TokenStream) -> token_stream::IntoIter {
        let trees = stream.into_iter();
        if let (count, Some(upper)) = trees.size_hint() {
            if count == upper {
                self.number(count);
                return trees;
            }
        }
        let trees: Vec<TokenTree> = trees.collect();
        self.number(trees.len());
        TokenStream::from_iter(trees).into_iter()
    }

    #[inline(always)]
    fn span(&mut self, span: Span) -> usize {
        let id = self.spans.len();
        self.spans.push(span);
        self.number(id);
        id
    }

    // Writes the token's text after a one-byte length, and returns where
    // the text starts. Identifiers are short: a longer text moves once.
    fn text(&mut self, token: &dyn std::fmt::Display) -> usize {
        let len_at = self.len;
        self.byte(0);
        let _ = write!(self, "{token}");
        let len = self.len - len_at - 1;
        if len < 0x80 {
            self.buf[len_at] = len as u8;
            return len_at + 1;
        }
        let mut digits = 0;
        let mut n = len;
        while n >= 0x80 {
            digits += 1;
            n >>= 7;
        }
        self.reserve(digits);
        self.buf
            .copy_within(len_at + 1..self.len, len_at + 1 + digits);
        self.len = len_at;
        self.number(len);
        self.len += len;
        self.len - len
    }

    #[inline(always)]
    fn number(&mut self, mut n: usize) {
        while n >= 0x80 {
            self.byte(n as u8 | 0x80);
            n >>= 7;
        }
        self.byte(n as u8);
    }

    #[inline(always)]
    fn byte(&mut self, byte: u8) {
        if self.len == self.buf.len() {
            self.reserve(1);
        }
        self.buf[self.len] = byte;
        self.len += 1;
    }

    fn reserve(&mut self, more: usize) {
        if self.len + more <= self.buf.len() {
            return;
        }
        let mut buf = vec![0; (self.len + more).max(2 * self.buf.len())].into_boxed_slice();
        buf[..self.len].copy_from_slice(&self.buf[..self.len]);
        self.buf = buf;
    }
}

impl Write for Writer {
    fn write_str(&mut self, s: &str) -> std::fmt::Result {
        let s = s.as_bytes();
        self.reserve(s.len());
        let end = self.len + s.len();
        self.buf[self.len..end].copy_from_slice(s);
        self.len = end;
        Ok(())
    }
}

// A group being rebuilt: what it holds so far and where it resumes.
struct Level {
    trees: Vec<TokenTree>,
    // Runs already made into streams, text runs among them.
    parts: Vec<TokenStream>,
    left: usize,
    delimiter: Delimiter,
    span: Span,
}

impl Level {
    fn new(left: usize, delimiter: Delimiter, span: Span) -> Level {
        Level {
            trees: Vec::with_capacity(left),
            parts: Vec::new(),
            left,
            delimiter,
            span,
        }
    }

    fn finish(mut self) -> TokenStream {
        if self.parts.is_empty() {
            return self.trees.into_iter().collect();
        }
        if !self.trees.is_empty() {
            self.parts.push(self.trees.into_iter().collect());
        }
        self.parts.into_iter().collect()
    }
}

/// The tokens of a stream that the core encoded. A buffer the core cannot
/// have written panics with the reason.
pub fn decode(bytes: &[u8], input: &Input) -> TokenStream {
    let spans = &input.spans[..];
    let mut pos = 0;
    let mut stack: Vec<Level> = Vec::new();
    let mut level = Level::new(number(bytes, &mut pos), Delimiter::None, spans[0]);
    loop {
        if level.left == 0 {
            let Some(outer) = stack.pop() else {
                break;
            };
            let inner = std::mem::replace(&mut level, outer);
            let (delimiter, span) = (inner.delimiter, inner.span);
            let mut group = Group::new(delimiter, inner.finish());
            group.set_span(span);
            level.trees.push(TokenTree::Group(group));
            continue;
        }
        level.left -= 1;
        let tag = bytes[pos];
        pos += 1;
        if tag == TEXT {
            let run = text(bytes, &mut pos);
            let run: TokenStream = run.parse().unwrap_or_else(|_| malformed(run));
            if !level.trees.is_empty() {
                let trees = std::mem::take(&mut level.trees);
                level.parts.push(trees.into_iter().collect());
            }
            level.parts.push(run);
            continue;
        }
        if tag == GROUP {
            let delimiter = DELIMITERS[bytes[pos] as usize];
            pos += 1;
            let span = spans[number(bytes, &mut pos)];
            number(bytes, &mut pos);
            number(bytes, &mut pos);
            let inner = Level::new(number(bytes, &mut pos), delimiter, span);
            stack.push(std::mem::replace(&mut level, inner));
            continue;
        }
        let id = number(bytes, &mut pos);
        let span = spans[id];
        let tree = match tag {
            IDENT => {
                let name = text(bytes, &mut pos);
                if name.as_bytes()[0] == b'$' {
                    TokenTree::Ident(input_crate(input, id, name))
                } else {
                    TokenTree::Ident(Ident::new(name, span))
                }
            }
            RAW_IDENT => TokenTree::Ident(Ident::new_raw(text(bytes, &mut pos), span)),
            PUNCT_ALONE | PUNCT_JOINT => {
                let spacing = if tag == PUNCT_JOINT {
                    Spacing::Joint
                } else {
                    Spacing::Alone
                };
                let mut punct = Punct::new(bytes[pos] as char, spacing);
                pos += 1;
                punct.set_span(span);
                TokenTree::Punct(punct)
            }
            LITERAL => {
                let repr = text(bytes, &mut pos);
                let mut literal: Literal = repr.parse().unwrap_or_else(|_| malformed(repr));
                literal.set_span(span);
                TokenTree::Literal(literal)
            }
            _ => malformed(&format!("token kind {tag}")),
        };
        level.trees.push(tree);
    }
    if pos != bytes.len() {
        malformed("trailing bytes");
    }
    level.finish()
}

// The input's own `$crate` token where the core carried one out; any
// other `$` name is built as the core wrote it.
fn input_crate(input: &Input, id: usize, name: &str) -> Ident {
    for (at, ident) in &input.crates {
        if *at == id {
            return ident.clone();
        }
    }
    Ident::new(name, input.spans[id])
}

#[inline(always)]
fn number(bytes: &[u8], pos: &mut usize) -> usize {
    let mut byte = bytes[*pos];
    *pos += 1;
    let mut n = (byte & 0x7f) as usize;
    let mut shift = 7;
    while byte & 0x80 != 0 {
        byte = bytes[*pos];
        *pos += 1;
        n |= ((byte & 0x7f) as usize) << shift;
        shift += 7;
    }
    n
}

#[inline(always)]
fn text<'a>(bytes: &'a [u8], pos: &mut usize) -> &'a str {
    let len = number(bytes, pos);
    let start = *pos;
    *pos += len;
    std::str::from_utf8(&bytes[start..*pos]).unwrap_or_else(|_| malformed("text"))
}

fn malformed(what: &str) -> ! {
    panic!("malformed token buffer at {what}")
}
