#[derive(Component)]
#[component(storage = "SparseSet")]
#[require(Health(100), Name::new("player"))]
pub struct Player {
    pub speed: f32,
}
