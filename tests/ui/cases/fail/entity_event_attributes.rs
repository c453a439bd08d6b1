use zorv_ecs::entity::Entity;
use zorv_ecs_macros::EntityEvent;

struct T;

#[derive(EntityEvent)]
#[entity_event(propagate, propagate)]
struct Twice(Entity);

#[derive(EntityEvent)]
#[entity_event(trigger = T)]
#[entity_event(trigger = T)]
struct TwiceAcross(Entity);

#[derive(EntityEvent)]
#[entity_event(Propagate)]
struct WrongCase(Entity);

#[derive(EntityEvent)]
#[entity_event(a::propagate)]
struct PathKey(Entity);

#[derive(EntityEvent)]
#[entity_event(auto_propagate = true)]
struct AutoWithValue(Entity);

#[derive(EntityEvent)]
#[entity_event(trigger)]
struct TriggerWithoutType(Entity);

#[derive(EntityEvent)]
#[entity_event]
struct NoList(Entity);

#[derive(EntityEvent)]
#[entity_event(propagate)]
#[entity_event(trigger = T)]
struct Conflict(Entity);

#[derive(EntityEvent)]
#[entity_event(auto_propagate, trigger = T)]
enum ConflictBeforeShape {
    A,
}

fn main() {}
