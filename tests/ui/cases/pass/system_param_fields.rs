// A SystemParam struct of more than sixteen fields: its state comes from the
// builder or from init_state, and get_param builds the struct in field order.
use zorv_ecs::change_detection::Tick;
use zorv_ecs::component::Components;
use zorv_ecs::system::{
    Local, LocalBuilder, ParamBuilder, ReadOnlySystemParam, SystemAccess, SystemChangeTick,
    SystemMeta, SystemParam, SystemParamBuilder,
};
use zorv_ecs::world::World;
use zorv_ecs_macros::SystemParam;

#[derive(SystemParam)]
#[system_param(builder)]
struct Many<'w, 's> {
    f0: Local<'s, u32>,
    f1: Local<'s, u32>,
    f2: Local<'s, u32>,
    f3: Local<'s, u32>,
    f4: Local<'s, u32>,
    f5: Local<'s, u32>,
    f6: Local<'s, u32>,
    f7: Local<'s, u32>,
    f8: Local<'s, u32>,
    f9: Local<'s, u32>,
    f10: Local<'s, u32>,
    f11: Local<'s, u32>,
    f12: Local<'s, u32>,
    f13: Local<'s, u32>,
    f14: Local<'s, u32>,
    f15: Local<'s, u32>,
    f16: Local<'s, u32>,
    tick: SystemChangeTick,
    components: &'w Components,
}

impl Many<'_, '_> {
    fn locals(&self) -> Vec<u32> {
        vec![
            *self.f0.0,
            *self.f1.0,
            *self.f2.0,
            *self.f3.0,
            *self.f4.0,
            *self.f5.0,
            *self.f6.0,
            *self.f7.0,
            *self.f8.0,
            *self.f9.0,
            *self.f10.0,
            *self.f11.0,
            *self.f12.0,
            *self.f13.0,
            *self.f14.0,
            *self.f15.0,
            *self.f16.0,
        ]
    }
}

// A tuple struct gets a tuple builder; a generic one keeps its parameters.
#[derive(SystemParam)]
#[system_param(builder)]
struct Pair<'s, T: Default + Send + Sync + 'static = u8>(Local<'s, u32>, Local<'s, T>);

struct Grid<const N: usize>([u8; N]);

impl<const N: usize> Default for Grid<N> {
    fn default() -> Self {
        Grid([0; N])
    }
}

#[derive(SystemParam)]
struct WithConst<'s, const N: usize>
where
    Grid<N>: Default,
{
    grid: Local<'s, Grid<N>>,
}

// An attribute on a lifetime stays in the builder's generics only.
#[derive(SystemParam)]
#[system_param(builder)]
struct Attributed<#[cfg(all())] 'w, 's> {
    components: &'w Components,
    local: Local<'s, i64>,
}

#[derive(SystemParam)]
struct Unit;

#[derive(SystemParam)]
struct ReadsOnly<'w> {
    components: &'w Components,
    tick: SystemChangeTick,
}

fn read_only<P: ReadOnlySystemParam>() {}

fn fetch<'w, 's, P: SystemParam>(
    state: &'s mut P::State,
    world: &'w mut World,
    tick: u32,
) -> P::Item<'w, 's> {
    let meta = SystemMeta::new("test");
    // SAFETY: nothing else touches the world meanwhile.
    unsafe { P::get_param(state, &meta, world.as_unsafe_world_cell(), Tick::new(tick)) }
        .unwrap_or_else(|err| panic!("{err:?}"))
}

fn main() {
    let mut world = World::new();

    let mut state = <Many as SystemParam>::init_state(&mut world);
    let mut access = SystemAccess::default();
    let mut meta = SystemMeta::new("test");
    <Many as SystemParam>::init_access(&state, &mut meta, &mut access, &mut world);
    assert_eq!(access.declared.len(), 18);
    <Many as SystemParam>::apply(&mut state, &meta, &mut world);
    let many = fetch::<Many>(&mut state, &mut world, 6);
    assert_eq!(many.locals(), vec![0; 17]);
    assert_eq!(many.tick.this_run, Tick::new(6));

    let builder = ManyBuilder {
        f0: LocalBuilder(0),
        f1: LocalBuilder(1),
        f2: LocalBuilder(2),
        f3: LocalBuilder(3),
        f4: LocalBuilder(4),
        f5: LocalBuilder(5),
        f6: LocalBuilder(6),
        f7: LocalBuilder(7),
        f8: LocalBuilder(8),
        f9: LocalBuilder(9),
        f10: LocalBuilder(10),
        f11: LocalBuilder(11),
        f12: LocalBuilder(12),
        f13: LocalBuilder(13),
        f14: LocalBuilder(14),
        f15: LocalBuilder(15),
        f16: LocalBuilder(16),
        tick: ParamBuilder,
        components: ParamBuilder,
    };
    let mut state: <Many as SystemParam>::State = builder.build(&mut world);
    let many = fetch::<Many>(&mut state, &mut world, 2);
    assert_eq!(many.locals(), (0..17).collect::<Vec<u32>>());
    *many.f16.0 = 100;
    let _ = many.components;
    let many = fetch::<Many>(&mut state, &mut world, 2);
    assert_eq!(*many.f16.0, 100);

    let mut state: <Pair as SystemParam>::State =
        PairBuilder(LocalBuilder(7), LocalBuilder(9u8)).build(&mut world);
    let pair = fetch::<Pair>(&mut state, &mut world, 0);
    assert_eq!((*pair.0 .0, *pair.1 .0), (7, 9));

    let mut state = <WithConst<3> as SystemParam>::init_state(&mut world);
    assert_eq!(
        fetch::<WithConst<3>>(&mut state, &mut world, 0).grid.0 .0,
        [0; 3]
    );

    let mut state: <Attributed as SystemParam>::State = AttributedBuilder {
        components: ParamBuilder,
        local: LocalBuilder(-5),
    }
    .build(&mut world);
    assert_eq!(*fetch::<Attributed>(&mut state, &mut world, 0).local.0, -5);

    let mut state = <Unit as SystemParam>::init_state(&mut world);
    let Unit = fetch::<Unit>(&mut state, &mut world, 0);

    read_only::<ReadsOnly>();
    read_only::<Unit>();
    read_only::<Many>();
}
