use zorv_ecs::entity::Entity;
use zorv_ecs_macros::Component;

#[derive(Component)]
#[component(storage = "table")]
struct BadStorage;

#[derive(Component)]
#[component(immutable, on_added)]
struct UnknownKey;

#[derive(Component)]
#[component(clone_behavior)]
struct MissingValue;

#[derive(Component)]
#[component]
struct NoArguments;

#[derive(Component)]
#[require(A, A)]
struct DuplicateRequire;

#[derive(Component)]
#[require(D::One, D::Two)]
struct DuplicateVariant;

#[derive(Component)]
#[component(on_add = |world, ctx| {})]
struct ClosureHook;

#[derive(Component)]
#[component(map_entities = get_mapper("x"))]
struct CallMapper;

#[derive(Component)]
#[component(summary_tick)]
#[component(storage = "SparseSet")]
struct SparseTick;

#[derive(Component)]
#[relationship_target(relationship = Owner)]
#[component(clone_behavior = Ignore)]
struct Owned(Vec<Entity>);

#[derive(Component)]
struct R<'a, 'b>(&'a str, &'b str);

fn main() {}
