//! The byte encoding of token streams shared with the C++ core (bridge.cpp).
//!
//! ```text
//! stream := count tree*
//! tree   := GROUP delimiter span span span stream   (whole, open, close)
//!         | IDENT span text | RAW_IDENT span text     (text without `r#`)
//!         | PUNCT_ALONE span char | PUNCT_JOINT span char
//!         | LITERAL span text                         (as written in source)
//! ```
//!
//! Numbers are LEB128, a text is its length followed by its UTF-8 bytes, a
//! delimiter or char one byte. Span 0 is the call site; span n is the n-th
//! span met while encoding the input.

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

const GROUP: u8 = 0;
const IDENT: u8 = 1;
const RAW_IDENT: u8 = 2;
const PUNCT_ALONE: u8 = 3;
const PUNCT_JOINT: u8 = 4;
const LITERAL: u8 = 5;

// Generated code nests a few levels deeper than its input, whose depth the
// C++ core bounds; anything far beyond is a corrupt buffer.
const MAX_DEPTH: usize = 4096;

/// The encoded stream and the spans that its ids number.
pub fn encode(input: TokenStream) -> (Vec<u8>, Vec<Span>) {
    let mut encoder = Encoder {
        bytes: Vec::new(),
        spans: Vec::new(),
    };
    // Iterative, so that deeply nested input cannot exhaust the stack here;
    // the C++ side refuses it with a compile error instead.
    let mut levels = vec![encoder.open_stream(input)];
    while let Some(level) = levels.last_mut() {
        match level.next() {
            Some(tree) => {
                if let Some(inner) = encoder.tree(tree) {
                    let inner = encoder.open_stream(inner);
                    levels.push(inner);
                }
            }
            None => {
                levels.pop();
            }
        }
    }
    (encoder.bytes, encoder.spans)
}

struct Encoder {
    bytes: Vec<u8>,
    spans: Vec<Span>,
}

impl Encoder {
    fn open_stream(&mut self, stream: TokenStream) -> std::vec::IntoIter<TokenTree> {
        let trees: Vec<TokenTree> = stream.into_iter().collect();
        self.number(trees.len());
        trees.into_iter()
    }

    // Writes the tree; a group's contents are returned for the caller to
    // write next.
    fn tree(&mut self, tree: TokenTree) -> Option<TokenStream> {
        match tree {
            TokenTree::Group(group) => {
                self.bytes.push(GROUP);
                self.bytes.push(match group.delimiter() {
                    Delimiter::Parenthesis => 0,
                    Delimiter::Brace => 1,
                    Delimiter::Bracket => 2,
                    Delimiter::None => 3,
                });
                self.span(group.span());
                self.span(group.span_open());
                self.span(group.span_close());
                return Some(group.stream());
            }
            TokenTree::Ident(ident) => {
                let text = ident.to_string();
                match text.strip_prefix("r#") {
                    Some(raw) => self.text_token(RAW_IDENT, ident.span(), raw),
                    None => self.text_token(IDENT, ident.span(), &text),
                }
            }
            TokenTree::Punct(punct) => {
                self.bytes.push(match punct.spacing() {
                    Spacing::Alone => PUNCT_ALONE,
                    Spacing::Joint => PUNCT_JOINT,
                });
                self.span(punct.span());
                self.bytes.push(punct.as_char() as u8);
            }
            TokenTree::Literal(literal) => {
                self.text_token(LITERAL, literal.span(), &literal.to_string());
            }
        }
        None
    }

    fn text_token(&mut self, tag: u8, span: Span, text: &str) {
        self.bytes.push(tag);
        self.span(span);
        self.number(text.len());
        self.bytes.extend_from_slice(text.as_bytes());
    }

    fn span(&mut self, span: Span) {
        self.spans.push(span);
        self.number(self.spans.len());
    }

    fn number(&mut self, mut n: usize) {
        loop {
            let byte = (n & 0x7f) as u8;
            n >>= 7;
            if n == 0 {
                self.bytes.push(byte);
                return;
            }
            self.bytes.push(byte | 0x80);
        }
    }
}

/// The tokens of an encoded stream, or why they cannot be built.
pub fn decode(bytes: &[u8], spans: &[Span]) -> Result<TokenStream, String> {
    let mut decoder = Decoder {
        bytes,
        pos: 0,
        spans,
    };
    let stream = decoder.stream(0)?;
    if decoder.pos != bytes.len() {
        return Err("trailing bytes after the token stream".to_string());
    }
    Ok(stream)
}

struct Decoder<'a> {
    bytes: &'a [u8],
    pos: usize,
    spans: &'a [Span],
}

impl Decoder<'_> {
    fn stream(&mut self, depth: usize) -> Result<TokenStream, String> {
        if depth > MAX_DEPTH {
            return Err("groups nested too deeply".to_string());
        }
        let count = self.number()?;
        let mut trees = Vec::with_capacity(count.min(self.bytes.len()));
        for _ in 0..count {
            trees.push(self.tree(depth)?);
        }
        Ok(trees.into_iter().collect())
    }

    fn tree(&mut self, depth: usize) -> Result<TokenTree, String> {
        let tag = self.byte()?;
        match tag {
            GROUP => {
                let delimiter = match self.byte()? {
                    0 => Delimiter::Parenthesis,
                    1 => Delimiter::Brace,
                    2 => Delimiter::Bracket,
                    3 => Delimiter::None,
                    other => return Err(format!("unknown delimiter {other}")),
                };
                let span = self.span()?;
                self.span()?;
                self.span()?;
                let mut group = Group::new(delimiter, self.stream(depth + 1)?);
                group.set_span(span);
                Ok(group.into())
            }
            IDENT | RAW_IDENT => {
                let span = self.span()?;
                let text = self.text()?;
                let raw = tag == RAW_IDENT;
                if !is_ident(text) || (raw && !can_be_raw(text)) {
                    let prefix = if raw { "r#" } else { "" };
                    return Err(format!("`{prefix}{text}` is not a valid identifier"));
                }
                let ident = if raw {
                    Ident::new_raw(text, span)
                } else {
                    Ident::new(text, span)
                };
                Ok(ident.into())
            }
            PUNCT_ALONE | PUNCT_JOINT => {
                let span = self.span()?;
                let ch = self.byte()? as char;
                if !"=<>!~+-*/%^&|@.,;:#$?'".contains(ch) {
                    return Err(format!("{ch:?} is not a punctuation character"));
                }
                let spacing = if tag == PUNCT_JOINT {
                    Spacing::Joint
                } else {
                    Spacing::Alone
                };
                let mut punct = Punct::new(ch, spacing);
                punct.set_span(span);
                Ok(punct.into())
            }
            LITERAL => {
                let span = self.span()?;
                let text = self.text()?;
                let mut literal: Literal = text
                    .parse()
                    .map_err(|_| format!("`{text}` is not a valid literal"))?;
                literal.set_span(span);
                Ok(literal.into())
            }
            other => Err(format!("unknown token kind {other}")),
        }
    }

    fn span(&mut self) -> Result<Span, String> {
        match self.number()? {
            0 => Ok(Span::call_site()),
            n => self
                .spans
                .get(n - 1)
                .copied()
                .ok_or_else(|| format!("unknown span {n}")),
        }
    }

    fn text(&mut self) -> Result<&str, String> {
        let len = self.number()?;
        let end = self
            .pos
            .checked_add(len)
            .filter(|&end| end <= self.bytes.len());
        let end = end.ok_or_else(|| "text runs past the end of the buffer".to_string())?;
        let text = std::str::from_utf8(&self.bytes[self.pos..end])
            .map_err(|_| "text is not UTF-8".to_string())?;
        self.pos = end;
        Ok(text)
    }

    fn number(&mut self) -> Result<usize, String> {
        let mut n: usize = 0;
        for shift in (0..64).step_by(7) {
            let byte = self.byte()?;
            n |= usize::from(byte & 0x7f) << shift;
            if byte & 0x80 == 0 {
                return Ok(n);
            }
        }
        Err("number too long".to_string())
    }

    fn byte(&mut self) -> Result<u8, String> {
        let byte = *self.bytes.get(self.pos).ok_or("buffer ends early")?;
        self.pos += 1;
        Ok(byte)
    }
}

fn is_ident(text: &str) -> bool {
    let mut chars = text.chars();
    match chars.next() {
        Some(first) if first == '_' || first.is_alphabetic() => {
            chars.all(|c| c == '_' || c.is_alphanumeric())
        }
        _ => false,
    }
}

fn can_be_raw(text: &str) -> bool {
    !matches!(text, "_" | "crate" | "self" | "Self" | "super")
}
