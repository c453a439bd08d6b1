// QueryFilter admits structs only, and names the world-query derive.
use zorv_ecs_macros::QueryFilter;

#[derive(QueryFilter)]
enum Choice {
    A,
}

#[derive(QueryFilter)]
union Bits {
    a: u32,
}

fn main() {}
