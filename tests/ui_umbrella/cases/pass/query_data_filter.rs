// Reached through the umbrella crate only: the query derives name
// `::zorv::ecs` throughout, read-only variant and contiguous items included.
use zorv::ecs::component::{Component, Mutable, StorageType};
use zorv::ecs::entity::Entity;
use zorv::ecs::query::{QueryData, QueryFilter, With, WorldQuery};
use zorv::ecs::world::World;
use zorv_ecs_macros::{QueryData, QueryFilter};

struct Speed(f32);
impl Component for Speed {
    const STORAGE_TYPE: StorageType = StorageType::Table;
    type Mutability = Mutable;
}

#[derive(QueryData)]
#[query_data(mutable, contiguous(all))]
struct Movement<'a> {
    entity: Entity,
    speed: &'a mut Speed,
}

#[derive(QueryFilter)]
struct Moving {
    speed: With<Speed>,
}

fn main() {
    assert!(!<Movement as QueryData>::IS_READ_ONLY);
    assert!(<MovementReadOnly as QueryData>::IS_READ_ONLY);
    assert!(<Moving as QueryFilter>::IS_ARCHETYPAL);
    let mut world = World::new();
    assert!(<Movement as WorldQuery>::get_state(world.components()).is_none());
    let speed = world.register_component::<Speed>();
    let state = <Moving as WorldQuery>::get_state(world.components()).unwrap();
    assert!(<Moving as WorldQuery>::matches_component_set(
        &state,
        &|id| id == speed
    ));
}
