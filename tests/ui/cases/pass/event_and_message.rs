// Two derives of the table on one item are two independent calls.
use zorv_ecs::event::Event;
use zorv_ecs::message::Message;
use zorv_ecs_macros::{Event, Message};

#[derive(Event, Message)]
struct Both<T>(T);

fn is_both<T: Event + Message>() {}

fn main() {
    is_both::<Both<i32>>();
}
