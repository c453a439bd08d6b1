// `'w: 's` passes the derive, but the engine's `Item<'w, 's>` promises no
// such bound.
use zorv_ecs::component::Components;
use zorv_ecs::system::Local;
use zorv_ecs_macros::SystemParam;

#[derive(SystemParam)]
struct Outlives<'w: 's, 's> {
    components: &'w Components,
    local: Local<'s, u8>,
}

fn main() {}
