#[derive(Event)]
#[event(trigger = A, trigger = B)]
pub struct Twice;
