use zorv_ecs_macros::{ScheduleLabel, SystemSet};

#[derive(ScheduleLabel)]
union Label {
    a: u32,
    b: f32,
}

#[derive(SystemSet)]
#[repr(C)]
pub union Set {
    a: u32,
}

fn main() {}
