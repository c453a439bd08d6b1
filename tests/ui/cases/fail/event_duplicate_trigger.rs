use zorv_ecs_macros::Event;

struct A;
struct B;

#[derive(Event)]
#[event(trigger = A)]
#[event(trigger = B)]
struct InTwoAttributes;

#[derive(Event)]
#[event(trigger = A, trigger = B)]
struct InOneAttribute;

fn main() {}
