use zorv_ecs_macros::Resource;

#[derive(Resource)]
#[component(storage = "SparseSet")]
struct ChosenStorage;

#[derive(Resource)]
#[component(summary_tick)]
struct Ticked;

#[derive(Resource)]
struct Borrowed<'a>(&'a str);

fn main() {}
