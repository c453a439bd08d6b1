// QueryFilter on every struct shape: an entity matches when every field
// matches, and the filter is archetypal only if every field is.
use zorv_ecs::component::{Component, Mutable, StorageType};
use zorv_ecs::query::{Changed, QueryFilter, With, Without, WorldQuery};
use zorv_ecs::world::World;
use zorv_ecs_macros::QueryFilter;

struct Player;
impl Component for Player {
    const STORAGE_TYPE: StorageType = StorageType::Table;
    type Mutability = Mutable;
}

struct Frozen;
impl Component for Frozen {
    const STORAGE_TYPE: StorageType = StorageType::SparseSet;
    type Mutability = Mutable;
}

#[derive(QueryFilter)]
#[query_filter(anything = "is accepted")]
struct Active {
    #[query_filter]
    player: With<Player>,
    not_frozen: Without<Frozen>,
}

#[derive(QueryFilter)]
struct Moved(With<Player>, Changed<Player>);

#[derive(QueryFilter)]
struct Nothing;

#[derive(QueryFilter)]
pub struct Generic<T: QueryFilter> {
    pub inner: T,
}

fn main() {
    assert!(<Active as QueryFilter>::IS_ARCHETYPAL);
    assert!(!<Moved as QueryFilter>::IS_ARCHETYPAL);
    assert!(<Nothing as QueryFilter>::IS_ARCHETYPAL && <Nothing as WorldQuery>::IS_DENSE);
    assert!(
        !<Active as WorldQuery>::IS_DENSE,
        "Frozen lives in a sparse set"
    );
    assert!(<Moved as WorldQuery>::IS_DENSE);
    assert!(!<Generic<Moved> as QueryFilter>::IS_ARCHETYPAL);

    let mut world = World::new();
    let player = world.register_component::<Player>();
    assert!(
        <Active as WorldQuery>::get_state(world.components()).is_none(),
        "no Frozen yet"
    );
    let state = <Active as WorldQuery>::init_state(&mut world);
    let frozen = world.register_component::<Frozen>();
    assert!(<Active as WorldQuery>::matches_component_set(
        &state,
        &|id| id == player
    ));
    assert!(!<Active as WorldQuery>::matches_component_set(
        &state,
        &|id| id == player || id == frozen
    ));
    assert!(!<Active as WorldQuery>::matches_component_set(
        &state,
        &|_| false
    ));
    assert!(<Nothing as WorldQuery>::matches_component_set(
        &Nothing::init_state(&mut world),
        &|_| false
    ));
    assert!(<Generic<Active> as WorldQuery>::get_state(world.components()).is_some());
}
