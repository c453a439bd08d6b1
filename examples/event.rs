#[derive(Event)]
#[event(trigger = RoundTrigger<Self>)]
pub enum RoundEnded {
    Won,
    Lost,
}
