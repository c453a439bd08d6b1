use zorv_ecs::entity::Entity;
use zorv_ecs_macros::EntityEvent;

#[derive(EntityEvent)]
enum NotAStruct {
    A(Entity),
}

#[derive(EntityEvent)]
struct NoEntityField {
    target: Entity,
}

#[derive(EntityEvent)]
struct TwoUnmarked(Entity, Entity);

#[derive(EntityEvent)]
struct NoFields();

#[derive(EntityEvent)]
struct Unit;

fn main() {}
