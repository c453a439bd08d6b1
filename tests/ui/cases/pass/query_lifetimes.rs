// Queries whose own lifetimes bear the names the derives use inside their
// implementations, and fields whose types differ only in their lifetimes:
// every trait of the family holds and the accesses come out in field order.
use zorv_ecs::component::{Component, ComponentId, Mutable, StorageType};
use zorv_ecs::query::{
    ArchetypeQueryData, EcsAccessType, IterQueryData, QueryData, ReleaseStateQueryData,
    SingleEntityQueryData,
};
use zorv_ecs::world::World;
use zorv_ecs_macros::QueryData;

struct Pos;
impl Component for Pos {
    const STORAGE_TYPE: StorageType = StorageType::Table;
    type Mutability = Mutable;
}

struct Vel;
impl Component for Vel {
    const STORAGE_TYPE: StorageType = StorageType::SparseSet;
    type Mutability = Mutable;
}

#[derive(QueryData)]
#[query_data(mutable, contiguous(all))]
struct WorldLifetime<'__w> {
    pos: &'__w mut Pos,
}

#[derive(QueryData)]
struct StateAndBinder<'__s, '__a>(&'__s Pos, &'__a Vel);

#[derive(QueryData)]
struct Shrink<'__wlong, '__wshort> {
    long: &'__wlong Pos,
    short: &'__wshort Vel,
}

// Two fields of one type but for the lifetime, and a nested query whose
// type names both.
#[derive(QueryData)]
struct Twice<'w, 's> {
    world: &'w Pos,
    state: &'s Pos,
    nested: Shrink<'w, 's>,
}

#[derive(QueryData)]
#[query_data(mutable)]
struct TwiceMut<'w, 's, T: Component<Mutability = Mutable>> {
    first: &'w mut T,
    second: &'s T,
}

fn family<Q>() -> bool
where
    Q: IterQueryData + SingleEntityQueryData + ReleaseStateQueryData + ArchetypeQueryData,
{
    Q::IS_ARCHETYPAL
}

fn accesses<Q: QueryData>(world: &mut World) -> Vec<EcsAccessType<'static>> {
    let state = Q::init_state(world);
    Q::iter_access(&state)
        .map(|access| match access {
            EcsAccessType::Read(id) => EcsAccessType::Read(id),
            EcsAccessType::Write(id) => EcsAccessType::Write(id),
            EcsAccessType::Access(_) => panic!("no field grants a whole access set"),
        })
        .collect()
}

fn main() {
    assert!(family::<WorldLifetime>() && family::<StateAndBinder>() && family::<Shrink>());
    assert!(family::<Twice>() && family::<TwiceMut<Vel>>());

    let mut world = World::new();
    let pos: ComponentId = world.register_component::<Pos>();
    let vel: ComponentId = world.register_component::<Vel>();
    use EcsAccessType::{Read, Write};
    assert_eq!(accesses::<WorldLifetime>(&mut world), [Write(pos)]);
    assert_eq!(
        accesses::<StateAndBinder>(&mut world),
        [Read(pos), Read(vel)]
    );
    assert_eq!(
        accesses::<Twice>(&mut world),
        [Read(pos), Read(pos), Read(pos), Read(vel)]
    );
    assert_eq!(
        accesses::<TwiceMut<Vel>>(&mut world),
        [Write(vel), Read(vel)]
    );
}
