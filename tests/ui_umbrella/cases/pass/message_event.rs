// Reached through the umbrella crate only: generated code names
// `::zorv::ecs`, which resolves although `zorv_ecs` is no dependency here.
use std::marker::PhantomData;
use zorv::ecs::event::{Event, GlobalTrigger};
use zorv::ecs::message::Message;
use zorv_ecs_macros::{Event, Message};

struct MyTrigger<E>(PhantomData<E>);

#[derive(Message)]
struct Ping<T: Send + Sync + 'static>(T);

#[derive(Event)]
enum Global {
    A,
}

#[derive(Event)]
#[event(trigger = MyTrigger<Self>)]
struct Custom;

fn is_message<M: Message>() {}

fn main() {
    is_message::<Ping<u8>>();
    let _: <Global as Event>::Trigger<'static> = GlobalTrigger;
    let _: <Custom as Event>::Trigger<'static> = MyTrigger(PhantomData);
}
