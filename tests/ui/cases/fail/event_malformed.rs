use zorv_ecs_macros::Event;

struct A;

#[derive(Event)]
#[event]
struct NoList;

#[derive(Event)]
#[event = "x"]
struct NameValue;

#[derive(Event)]
#[event(trigger)]
struct NoValue;

#[derive(Event)]
#[event(trigger = A B)]
struct NoComma;

#[derive(Event)]
#[event(trigger = 1)]
struct NotAType;

fn main() {}
