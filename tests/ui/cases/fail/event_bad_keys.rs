use zorv_ecs_macros::Event;

struct A;

#[derive(Event)]
#[event(Trigger = A)]
struct WrongCase;

#[derive(Event)]
#[event(a::b = A)]
struct PathKey;

#[derive(Event)]
#[event(::trigger = A)]
struct LeadingColons;

fn main() {}
