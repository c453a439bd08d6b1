// Hooks are reachable from the implementation and run with a world and a context.
use zorv_ecs::component::{Component, ComponentId};
use zorv_ecs::entity::Entity;
use zorv_ecs::lifecycle::{ComponentHook, HookContext};
use zorv_ecs::world::DeferredWorld;
use zorv_ecs_macros::Component;

fn named(mut world: DeferredWorld, context: HookContext) {
    world.log(format!("named {}", context.entity.index()));
}

fn generic<T: Component>(mut world: DeferredWorld, _context: HookContext) {
    world.log(format!(
        "generic {}",
        core::any::type_name::<T>().rsplit("::").next().unwrap()
    ));
}

fn get_closure(text: &'static str) -> ComponentHook {
    // A hook cannot capture; the text picks one of two functions.
    match text {
        "Hi!" => |mut world, _| world.log("closure Hi!"),
        _ => |mut world, _| world.log("closure other"),
    }
}

fn make_hook<T: Component>() -> ComponentHook {
    generic::<T>
}

#[derive(Component)]
#[component(on_add, on_insert = named, on_discard = generic::<Self>)]
#[component(on_remove = get_closure("Hi!"), on_despawn = make_hook::<Self>())]
struct Hooked;

impl Hooked {
    fn on_add(mut world: DeferredWorld, _context: HookContext) {
        world.log("Self::on_add");
    }
}

#[derive(Component)]
#[component(on_insert = make_hook::<Self>())]
struct GenericHooked<T: Send + Sync + 'static>(T);

#[derive(Component)]
struct Unhooked;

fn run(hook: Option<ComponentHook>) -> Vec<String> {
    let mut log = Vec::new();
    let context = HookContext {
        entity: Entity::from_raw(3),
        component_id: ComponentId::new(0),
    };
    (hook.expect("a hook"))(DeferredWorld::new(&mut log), context);
    log
}

fn main() {
    assert_eq!(run(<Hooked as Component>::on_add()), ["Self::on_add"]);
    assert_eq!(run(Hooked::on_insert()), ["named 3"]);
    assert_eq!(run(Hooked::on_discard()), ["generic Hooked"]);
    assert_eq!(run(Hooked::on_remove()), ["closure Hi!"]);
    assert_eq!(run(Hooked::on_despawn()), ["generic Hooked"]);
    assert_eq!(
        run(GenericHooked::<u8>::on_insert()),
        ["generic GenericHooked<u8>"]
    );
    assert!(Unhooked::on_add().is_none() && Unhooked::on_despawn().is_none());
    let _ = GenericHooked(1u8).0;
}
