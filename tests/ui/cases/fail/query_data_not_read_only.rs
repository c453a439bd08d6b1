// Without `mutable`, every field must be read-only query data.
use zorv_ecs::component::{Component, Mutable, StorageType};
use zorv_ecs_macros::QueryData;

struct Health(u32);
impl Component for Health {
    const STORAGE_TYPE: StorageType = StorageType::Table;
    type Mutability = Mutable;
}

#[derive(QueryData)]
struct Damage<'a> {
    health: &'a mut Health,
}

fn main() {}
