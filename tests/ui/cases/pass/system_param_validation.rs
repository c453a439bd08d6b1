// A field whose parameter fails gives the struct's error: the field's own
// message (or the parameter's), the field text and whether it was skipped.
use zorv_ecs::change_detection::Tick;
use zorv_ecs::system::{
    EvenTick, SystemChangeTick, SystemMeta, SystemParam, SystemParamValidationError,
};
use zorv_ecs::world::World;
use zorv_ecs_macros::SystemParam;

#[derive(SystemParam)]
struct Guarded {
    tick: SystemChangeTick,
    #[system_param(validation_message = "Wait for an even tick")]
    even: EvenTick,
}

#[derive(SystemParam)]
struct Positional(SystemChangeTick, EvenTick);

fn fetch<P: SystemParam>(world: &mut World, tick: u32) -> Result<(), SystemParamValidationError> {
    let mut state = P::init_state(world);
    let meta = SystemMeta::new("test");
    // SAFETY: nothing else touches the world meanwhile.
    unsafe {
        P::get_param(
            &mut state,
            &meta,
            world.as_unsafe_world_cell(),
            Tick::new(tick),
        )
    }
    .map(|_| ())
}

fn main() {
    let mut world = World::new();
    assert!(fetch::<Guarded>(&mut world, 2).is_ok());

    let err = fetch::<Guarded>(&mut world, 3).unwrap_err();
    assert!(err.skipped);
    assert_eq!(err.message, "Wait for an even tick");
    assert_eq!(err.field, "::even");
    assert!(err.param.ends_with("Guarded"), "{}", err.param);

    let err = fetch::<Positional>(&mut world, 1).unwrap_err();
    assert_eq!(err.message, "the tick is odd");
    assert_eq!(err.field, "::1");
    assert!(err.param.ends_with("Positional"), "{}", err.param);
}
