// Event on every item shape, with the global trigger or one of the user's.
use std::marker::PhantomData;
use zorv_ecs::event::{Event, GlobalTrigger};
use zorv_ecs_macros::Event;

struct MyTrigger<E>(PhantomData<E>);

#[derive(Event)]
struct Global;

#[derive(Event)]
#[event(trigger = MyTrigger<Self>)]
struct Custom {
    amount: u32,
}

#[derive(Event)]
#[event()]
#[event(trigger = MyTrigger<Self>,)]
enum Generic<T>
where
    T: Clone,
{
    One(T),
    Two,
}

#[derive(Event)]
union Both<T: Copy> {
    value: T,
    raw: u64,
}

// Its own `'a` must not clash with the lifetime of `Trigger<'a>`.
#[derive(Event)]
struct Borrowed<'a> {
    name: &'a str,
}

fn trigger_of<E: Event>() -> &'static str {
    std::any::type_name::<E::Trigger<'static>>()
}

fn main() {
    let _: <Global as Event>::Trigger<'static> = GlobalTrigger;
    let _: <Borrowed<'static> as Event>::Trigger<'static> = GlobalTrigger;
    assert_eq!(
        trigger_of::<Global>(),
        std::any::type_name::<GlobalTrigger>()
    );
    assert_eq!(
        trigger_of::<Custom>(),
        std::any::type_name::<MyTrigger<Custom>>()
    );
    assert_eq!(
        trigger_of::<Generic<u8>>(),
        std::any::type_name::<MyTrigger<Generic<u8>>>()
    );
    assert_eq!(
        trigger_of::<Both<u8>>(),
        std::any::type_name::<GlobalTrigger>()
    );
}
