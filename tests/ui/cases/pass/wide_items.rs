// A query and a bundle of 130 fields: both compile, and their iterators
// yield every field's access and component id in field order.
use zorv_ecs::bundle::Bundle;
use zorv_ecs::component::{Component, ComponentId, Mutable, StorageType};
use zorv_ecs::query::{EcsAccessType, QueryData, WorldQuery};
use zorv_ecs::world::World;
use zorv_ecs_macros::{Bundle, QueryData};

#[derive(Default)]
struct C<const N: usize>;
impl<const N: usize> Component for C<N> {
    const STORAGE_TYPE: StorageType = StorageType::Table;
    type Mutability = Mutable;
}

#[derive(Bundle, Default)]
#[rustfmt::skip]
struct WideBundle(
    C<0>, C<1>, C<2>, C<3>, C<4>, C<5>, C<6>, C<7>, C<8>, C<9>, C<10>, C<11>, C<12>, C<13>,
    C<14>, C<15>, C<16>, C<17>, C<18>, C<19>, C<20>, C<21>, C<22>, C<23>, C<24>, C<25>, C<26>,
    C<27>, C<28>, C<29>, C<30>, C<31>, C<32>, C<33>, C<34>, C<35>, C<36>, C<37>, C<38>, C<39>,
    C<40>, C<41>, C<42>, C<43>, C<44>, C<45>, C<46>, C<47>, C<48>, C<49>, C<50>, C<51>, C<52>,
    C<53>, C<54>, C<55>, C<56>, C<57>, C<58>, C<59>, C<60>, C<61>, C<62>, C<63>, C<64>, C<65>,
    C<66>, C<67>, C<68>, C<69>, C<70>, C<71>, C<72>, C<73>, C<74>, C<75>, C<76>, C<77>, C<78>,
    C<79>, C<80>, C<81>, C<82>, C<83>, C<84>, C<85>, C<86>, C<87>, C<88>, C<89>, C<90>, C<91>,
    C<92>, C<93>, C<94>, C<95>, C<96>, C<97>, C<98>, C<99>, C<100>, C<101>, C<102>, C<103>,
    C<104>, C<105>, C<106>, C<107>, C<108>, C<109>, C<110>, C<111>, C<112>, C<113>, C<114>,
    C<115>, C<116>, C<117>, C<118>, C<119>, C<120>, C<121>, C<122>, C<123>, C<124>, C<125>,
    C<126>, C<127>, C<128>, C<129>,
);

// The fields in the reverse order of the bundle's; every seventh writes.
#[derive(QueryData)]
#[query_data(mutable)]
#[rustfmt::skip]
struct WideQuery<'a>(
    &'a C<129>, &'a C<128>, &'a C<127>, &'a mut C<126>, &'a C<125>, &'a C<124>, &'a C<123>,
    &'a C<122>, &'a C<121>, &'a C<120>, &'a mut C<119>, &'a C<118>, &'a C<117>, &'a C<116>,
    &'a C<115>, &'a C<114>, &'a C<113>, &'a mut C<112>, &'a C<111>, &'a C<110>, &'a C<109>,
    &'a C<108>, &'a C<107>, &'a C<106>, &'a mut C<105>, &'a C<104>, &'a C<103>, &'a C<102>,
    &'a C<101>, &'a C<100>, &'a C<99>, &'a mut C<98>, &'a C<97>, &'a C<96>, &'a C<95>,
    &'a C<94>, &'a C<93>, &'a C<92>, &'a mut C<91>, &'a C<90>, &'a C<89>, &'a C<88>, &'a C<87>,
    &'a C<86>, &'a C<85>, &'a mut C<84>, &'a C<83>, &'a C<82>, &'a C<81>, &'a C<80>, &'a C<79>,
    &'a C<78>, &'a mut C<77>, &'a C<76>, &'a C<75>, &'a C<74>, &'a C<73>, &'a C<72>, &'a C<71>,
    &'a mut C<70>, &'a C<69>, &'a C<68>, &'a C<67>, &'a C<66>, &'a C<65>, &'a C<64>,
    &'a mut C<63>, &'a C<62>, &'a C<61>, &'a C<60>, &'a C<59>, &'a C<58>, &'a C<57>,
    &'a mut C<56>, &'a C<55>, &'a C<54>, &'a C<53>, &'a C<52>, &'a C<51>, &'a C<50>,
    &'a mut C<49>, &'a C<48>, &'a C<47>, &'a C<46>, &'a C<45>, &'a C<44>, &'a C<43>,
    &'a mut C<42>, &'a C<41>, &'a C<40>, &'a C<39>, &'a C<38>, &'a C<37>, &'a C<36>,
    &'a mut C<35>, &'a C<34>, &'a C<33>, &'a C<32>, &'a C<31>, &'a C<30>, &'a C<29>,
    &'a mut C<28>, &'a C<27>, &'a C<26>, &'a C<25>, &'a C<24>, &'a C<23>, &'a C<22>,
    &'a mut C<21>, &'a C<20>, &'a C<19>, &'a C<18>, &'a C<17>, &'a C<16>, &'a C<15>,
    &'a mut C<14>, &'a C<13>, &'a C<12>, &'a C<11>, &'a C<10>, &'a C<9>, &'a C<8>,
    &'a mut C<7>, &'a C<6>, &'a C<5>, &'a C<4>, &'a C<3>, &'a C<2>, &'a C<1>, &'a mut C<0>,
);

fn main() {
    let mut world = World::new();
    // Registers the query's components in field order: C<129> gets id 0.
    let state = <WideQuery as WorldQuery>::init_state(&mut world);
    let expected: Vec<_> = (0..130)
        .map(|field| {
            let id = ComponentId::new(field);
            if (129 - field) % 7 == 0 {
                EcsAccessType::Write(id)
            } else {
                EcsAccessType::Read(id)
            }
        })
        .collect();
    let accesses: Vec<_> = <WideQuery as QueryData>::iter_access(&state).collect();
    assert_eq!(accesses, expected);
    let read_only: Vec<_> = <WideQueryReadOnly as QueryData>::iter_access(&state).collect();
    assert_eq!(read_only, expected);

    let ids: Vec<_> = (0..130).rev().map(ComponentId::new).collect();
    let known: Vec<_> = <WideBundle as Bundle>::get_component_ids(world.components()).collect();
    assert_eq!(known, ids.iter().copied().map(Some).collect::<Vec<_>>());
    let entity = world.spawn(WideBundle::default());
    assert_eq!(entity.component_ids(), ids);
}
