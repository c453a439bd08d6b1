use zorv_ecs_macros::{Bundle, Component};

#[derive(Component)]
struct A;

#[derive(Bundle)]
#[bundle(ignore)]
struct FieldKeyOnStruct {
    a: A,
}

#[derive(Bundle)]
struct ContainerKeyOnField {
    #[bundle(ignore_from_components)]
    a: A,
}

#[derive(Bundle)]
#[bundle]
struct NoList {
    a: A,
}

#[derive(Bundle)]
struct NameValue {
    #[bundle = "ignore"]
    a: A,
}

#[derive(Bundle)]
struct IgnoreValue {
    #[bundle(ignore = true)]
    a: A,
}

#[derive(Bundle)]
#[bundle(ignore)]
enum EnumWithAttribute {
    A,
}

#[derive(Bundle)]
enum Enum {
    A,
}

#[derive(Bundle)]
union Union {
    a: u8,
}

fn main() {}
