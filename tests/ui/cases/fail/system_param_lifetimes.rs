use zorv_ecs::system::{Local, SystemChangeTick};
use zorv_ecs_macros::SystemParam;

#[derive(SystemParam)]
struct Other<'a> {
    tick: SystemChangeTick,
    _marker: core::marker::PhantomData<&'a ()>,
}

#[derive(SystemParam)]
struct Second<'w, 'a: 'w> {
    local: Local<'w, u8>,
    _marker: core::marker::PhantomData<&'a ()>,
}

fn main() {}
