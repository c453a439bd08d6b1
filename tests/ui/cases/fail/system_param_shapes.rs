use zorv_ecs_macros::SystemParam;

#[derive(SystemParam)]
#[system_param(unknown)]
enum Enum {
    A,
}

#[derive(SystemParam)]
union Union {
    a: u8,
}

fn main() {}
