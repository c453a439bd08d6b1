// Generated code that names `::zorv::ecs` checks the user's field types
// with the engine's traits: without `mutable`, a `&mut` field is refused.
use zorv::ecs::component::{Component, Mutable, StorageType};
use zorv_ecs_macros::QueryData;

struct Health(u32);
impl Component for Health {
    const STORAGE_TYPE: StorageType = StorageType::Table;
    type Mutability = Mutable;
}

#[derive(QueryData)]
#[query_data(contiguous(all))]
struct Damage<'a> {
    health: &'a mut Health,
}

fn main() {}
