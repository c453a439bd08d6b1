// Message on every item shape, with generics and where clauses.
use zorv_ecs::message::Message;
use zorv_ecs_macros::Message;

#[derive(Message)]
struct Unit;

#[derive(Message)]
struct Tuple(u32, String);

#[derive(Message)]
struct Named<T: Clone>
where
    T: Default,
{
    t: T,
}

#[derive(Message)]
enum Choice<'a, T> {
    Borrowed(&'a str),
    Owned(T),
}

#[derive(Message)]
union Bits<T: Copy> {
    value: T,
    raw: u64,
}

#[derive(Message)]
struct Array<const N: usize>([u8; N]);

// Texts longer than a one-byte length, and a raw name, cross intact.
/// A message whose documentation runs past a hundred and twenty-seven bytes, so that its literal crosses with a length of two bytes. A message whose documentation runs past a hundred and twenty-seven bytes, so that its literal crosses with a length of two bytes. A message whose documentation runs past a hundred and twenty-seven bytes, so that its literal crosses with a length of two bytes.
#[derive(Message)]
struct r#Raw {
    r#type: u32,
}

fn is_message<M: Message>() {}

fn main() {
    is_message::<r#Raw>();
    is_message::<Unit>();
    is_message::<Tuple>();
    is_message::<Named<u8>>();
    is_message::<Choice<'static, String>>();
    is_message::<Bits<u32>>();
    is_message::<Array<4>>();
}
