use zorv_ecs_macros::FromWorld;

#[derive(FromWorld)]
enum Unmarked {
    A,
    #[from_world_not]
    B,
}

#[derive(FromWorld)]
enum Empty {}

#[derive(FromWorld)]
union Union {
    a: u8,
}

fn main() {}
