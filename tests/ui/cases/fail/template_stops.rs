use zorv_ecs_macros::FromTemplate;

#[derive(FromTemplate)]
union Union {
    a: u8,
}

#[derive(FromTemplate)]
enum TwoDefaults {
    #[default]
    A,
    #[default]
    B,
}

#[derive(FromTemplate)]
enum NoDefault {
    A,
}

#[derive(FromTemplate)]
enum Empty {}

fn main() {}
