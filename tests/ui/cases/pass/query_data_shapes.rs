// QueryData on every struct shape: the constants fold over the fields, and
// the state exists only once every field's component is registered.
use zorv_ecs::component::{Component, Mutable, StorageType};
use zorv_ecs::entity::Entity;
use zorv_ecs::query::{QueryData, ReadOnlyQueryData, WorldQuery};
use zorv_ecs::world::World;
use zorv_ecs_macros::QueryData;

#[derive(Debug)]
struct Position(f32);
impl Component for Position {
    const STORAGE_TYPE: StorageType = StorageType::Table;
    type Mutability = Mutable;
}

#[derive(Debug)]
struct Marker;
impl Component for Marker {
    const STORAGE_TYPE: StorageType = StorageType::SparseSet;
    type Mutability = Mutable;
}

/// Doc comments on the struct and its fields are fine.
#[derive(QueryData)]
#[query_data(derive(Debug))]
pub struct Named<'a> {
    /// The entity itself.
    pub entity: Entity,
    position: &'a Position,
}

#[derive(QueryData)]
struct Tuple<'a>(Entity, &'a Marker);

#[derive(QueryData)]
struct Unit;

#[derive(QueryData)]
struct Empty {}

#[derive(QueryData)]
struct Generic<'a, T: ReadOnlyQueryData, const N: usize>
where
    T: 'static,
{
    inner: T,
    position: &'a Position,
}

// A field named like the generated helpers still gets distinct ones.
#[derive(QueryData)]
struct Clash<'a> {
    _world_query_derive_marker: &'a Position,
    r#type: Entity,
}

fn read_only<Q: ReadOnlyQueryData>() -> bool {
    Q::IS_READ_ONLY
}

fn main() {
    assert!(<Named as WorldQuery>::IS_DENSE);
    assert!(
        !<Tuple as WorldQuery>::IS_DENSE,
        "a sparse-set field is not dense"
    );
    assert!(<Unit as WorldQuery>::IS_DENSE && <Empty as WorldQuery>::IS_DENSE);
    assert!(!<Generic<Tuple, 3> as WorldQuery>::IS_DENSE);
    assert!(<Named as QueryData>::IS_ARCHETYPAL && <Unit as QueryData>::IS_ARCHETYPAL);
    assert!(read_only::<Named>() && read_only::<Tuple>() && read_only::<Unit>());
    assert!(read_only::<Generic<Named, 1>>() && read_only::<Clash>());

    let mut world = World::new();
    assert!(<Named as WorldQuery>::get_state(world.components()).is_none());
    assert!(<Unit as WorldQuery>::get_state(world.components()).is_some());
    assert!(<Empty as WorldQuery>::get_state(world.components()).is_some());

    let position = world.register_component::<Position>();
    let state = <Named as WorldQuery>::get_state(world.components()).expect("all registered");
    assert!(<Named as WorldQuery>::matches_component_set(
        &state,
        &|id| id == position
    ));
    assert!(!<Named as WorldQuery>::matches_component_set(
        &state,
        &|_| false
    ));
    assert!(<Unit as WorldQuery>::matches_component_set(
        &Unit::init_state(&mut world),
        &|_| false
    ));

    assert!(
        <Tuple as WorldQuery>::get_state(world.components()).is_none(),
        "Marker is missing"
    );
    let tuple_state = <Tuple as WorldQuery>::init_state(&mut world);
    let marker = world.register_component::<Marker>();
    assert!(<Tuple as WorldQuery>::matches_component_set(
        &tuple_state,
        &|id| id == marker
    ));
    assert!(!<Tuple as WorldQuery>::matches_component_set(
        &tuple_state,
        &|id| id == position
    ));

    let generic = <Generic<Tuple, 2> as WorldQuery>::get_state(world.components());
    assert!(generic.is_some());
    assert!(<Clash as WorldQuery>::get_state(world.components()).is_some());
}
