// SystemParam, Bundle and FromWorld reached through the umbrella crate.
use zorv::ecs::change_detection::Tick;
use zorv::ecs::component::ComponentsRegistrator;
use zorv::ecs::system::{Local, LocalBuilder, SystemMeta, SystemParam, SystemParamBuilder};
use zorv::ecs::world::{FromWorld, World};
use zorv_ecs_macros::{Bundle, Component, FromWorld, SystemParam};

#[derive(SystemParam)]
#[system_param(builder)]
struct Counter<'s> {
    #[system_param(validation_message = "never fails")]
    count: Local<'s, u32>,
}

#[derive(Component, Debug, PartialEq)]
struct A(u8);

#[derive(Bundle, Debug, PartialEq)]
struct Pack {
    a: A,
    #[bundle(ignore)]
    note: u8,
}

#[derive(FromWorld, Debug, PartialEq)]
enum Mode {
    #[from_world]
    Idle { ticks: u32 },
}

fn main() {
    let mut world = World::new();
    let mut state: <Counter as SystemParam>::State = CounterBuilder {
        count: LocalBuilder(3),
    }
    .build(&mut world);
    let meta = SystemMeta::new("umbrella");
    // SAFETY: nothing else touches the world meanwhile.
    let counter = unsafe {
        Counter::get_param(
            &mut state,
            &meta,
            world.as_unsafe_world_cell(),
            Tick::new(0),
        )
    }
    .unwrap();
    assert_eq!(*counter.count.0, 3);

    let mut registrator = ComponentsRegistrator::default();
    let a = registrator.register_component::<A>();
    let ids: Vec<_> =
        <Pack as zorv::ecs::bundle::Bundle>::component_ids(&mut registrator).collect();
    assert_eq!(ids, vec![a]);
    let back = world.spawn(Pack { a: A(1), note: 5 }).take::<Pack>();
    assert_eq!(back, Pack { a: A(1), note: 0 });

    assert_eq!(Mode::from_world(&mut world), Mode::Idle { ticks: 0 });
}
