use zorv_ecs::entity::Entity;
use zorv_ecs_macros::Component;

#[derive(Component)]
#[relationship(allow_self_referential)]
struct NoTarget(Entity);

#[derive(Component)]
#[relationship_target(linked_spawn)]
struct NoRelationship(Vec<Entity>);

#[derive(Component)]
#[relationship(target = Targets)]
struct WrongKey(Entity);

#[derive(Component)]
#[relationship_target(relationship_target = Sources)]
struct WrongTargetKey(Vec<Entity>);

#[derive(Component)]
#[relationship(relationship_target = Children)]
struct TwoFields {
    parent: Entity,
    other: Entity,
}

#[derive(Component)]
#[relationship(relationship_target = Children)]
struct TwoTupleFields(Entity, Entity);

#[derive(Component)]
#[relationship(relationship_target = Children)]
struct Unit;

#[derive(Component)]
#[relationship(relationship_target = Children)]
enum Choice {
    A(Entity),
}

#[derive(Component)]
#[relationship_target(relationship = ChildOf)]
struct Children(pub Vec<Entity>);

#[derive(Component)]
#[relationship_target(relationship = ChildOf)]
union Bits {
    a: u32,
}

fn main() {}
