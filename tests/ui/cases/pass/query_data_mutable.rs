// QueryData with `mutable` and `contiguous(all)`: the read-only variant
// shares the state, and fetches (one row or a run of rows) read and write
// the table through the generated fetch structs.
use zorv_ecs::change_detection::Tick;
use zorv_ecs::component::{Component, Mutable, StorageType};
use zorv_ecs::entity::Entity;
use zorv_ecs::query::{ContiguousQueryData, QueryData, ReadOnlyQueryData, WorldQuery};
use zorv_ecs::storage::{Table, TableRow};
use zorv_ecs::world::World;
use zorv_ecs_macros::QueryData;

#[derive(Debug, PartialEq)]
struct Health(u32);
impl Component for Health {
    const STORAGE_TYPE: StorageType = StorageType::Table;
    type Mutability = Mutable;
}

#[derive(QueryData)]
#[query_data(mutable, derive(Debug), contiguous(all))]
struct Damage<'a> {
    entity: Entity,
    health: &'a mut Health,
}

#[derive(QueryData)]
#[query_data(mutable, contiguous(mutable))]
struct Pair<'a>(Entity, &'a mut Health);

fn read_only<Q: ReadOnlyQueryData>() -> bool {
    Q::IS_READ_ONLY
}

fn main() {
    assert!(!<Damage as QueryData>::IS_READ_ONLY);
    assert!(read_only::<DamageReadOnly>() && read_only::<PairReadOnly>());
    assert!(<DamageReadOnly as WorldQuery>::IS_DENSE);

    let mut world = World::new();
    let state = <Damage as WorldQuery>::init_state(&mut world);
    let health = world.register_component::<Health>();
    let entities = vec![Entity::from_raw(7), Entity::from_raw(8)];
    let table = Table::new(entities.clone()).with_column(health, vec![Health(10), Health(20)]);

    let cell = world.as_unsafe_world_cell();
    let tick = Tick::new(1);
    // SAFETY: the state comes from this world, and nothing else fetches.
    unsafe {
        let mut fetch = <Damage as WorldQuery>::init_fetch(cell, &state, tick, tick);
        <Damage as WorldQuery>::set_table(&mut fetch, &state, &table);
        let item: DamageItem = Damage::fetch(&state, &mut fetch, entities[1], TableRow::new(1))
            .expect("the column is set");
        assert_eq!(item.entity, entities[1]);
        item.health.0 -= 5;

        let mut fetch = <DamageReadOnly as WorldQuery>::init_fetch(cell, &state, tick, tick);
        <DamageReadOnly as WorldQuery>::set_table(&mut fetch, &state, &table);
        let item: DamageReadOnlyItem =
            DamageReadOnly::fetch(&state, &mut fetch, entities[1], TableRow::new(1)).unwrap();
        assert_eq!(*item.health, Health(15));
        assert!(format!("{item:?}").contains("Health(15)"));

        let mut fetch = <Damage as WorldQuery>::init_fetch(cell, &state, tick, tick);
        <Damage as WorldQuery>::set_table(&mut fetch, &state, &table);
        let run: DamageContiguousItem =
            Damage::fetch_contiguous(&state, &mut fetch, table.entities(), 0..2);
        assert_eq!(run.entity, &entities[..]);
        run.health[0].0 += 1;

        let mut fetch = <DamageReadOnly as WorldQuery>::init_fetch(cell, &state, tick, tick);
        <DamageReadOnly as WorldQuery>::set_table(&mut fetch, &state, &table);
        let run: DamageReadOnlyContiguousItem =
            DamageReadOnly::fetch_contiguous(&state, &mut fetch, table.entities(), 0..2);
        assert_eq!(run.health, &[Health(11), Health(15)]);

        let pair_state = <Pair as WorldQuery>::init_state(&mut world);
        let mut fetch =
            <Pair as WorldQuery>::init_fetch(world.as_unsafe_world_cell(), &pair_state, tick, tick);
        <Pair as WorldQuery>::set_table(&mut fetch, &pair_state, &table);
        let PairContiguousItem(run_entities, run_health) =
            Pair::fetch_contiguous(&pair_state, &mut fetch, table.entities(), 1..2);
        assert_eq!(run_entities, &entities[1..]);
        assert_eq!(run_health, &[Health(15)]);
    }
}
