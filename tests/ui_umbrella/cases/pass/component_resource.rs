// Components, relationships, resources and mapping through `::zorv::ecs`.
use zorv::ecs::component::{Component, ComponentId, RequiredComponentsRegistrator, StorageType};
use zorv::ecs::entity::{Entity, EntityMapper, MapEntities};
use zorv::ecs::lifecycle::HookContext;
use zorv::ecs::relationship::Relationship;
use zorv::ecs::resource::{IsResource, Resource};
use zorv::ecs::world::DeferredWorld;
use zorv_ecs_macros::{Component, MapEntities, Resource};

fn hook(mut world: DeferredWorld, _context: HookContext) {
    world.log("hook");
}

#[derive(Component, Default, Debug, PartialEq)]
#[component(storage = "SparseSet", on_add = hook)]
struct Marker(u8);

#[derive(Component)]
#[require(Marker(3))]
#[relationship(relationship_target = Owned)]
struct Owner(Entity);

#[derive(Component)]
#[relationship_target(relationship = Owner, linked_spawn)]
struct Owned(Vec<Entity>);

#[derive(Resource)]
struct Settings;

#[derive(MapEntities)]
struct Pair(#[entities] Entity, u8);

fn is_resource<R: Resource>() {}

struct Shift;

impl EntityMapper for Shift {
    fn get_mapped(&mut self, source: Entity) -> Entity {
        Entity::from_raw(source.index() + 1)
    }
}

fn main() {
    assert_eq!(Marker::STORAGE_TYPE, StorageType::SparseSet);
    let mut registrator = RequiredComponentsRegistrator::default();
    Owner::register_required_components(ComponentId::new(0), &mut registrator);
    assert_eq!(
        registrator.required()[0].construct::<Marker>(),
        Some(Marker(3))
    );

    let owner = <Owner as Relationship>::from(Entity::from_raw(4));
    let accessor = Owner::relationship_accessor().unwrap();
    assert_eq!(accessor.related_entity(&owner), Some(Entity::from_raw(4)));

    is_resource::<Settings>();
    let mut registrator = RequiredComponentsRegistrator::default();
    Settings::register_required_components(ComponentId::new(0), &mut registrator);
    assert!(registrator.required()[0]
        .construct::<IsResource>()
        .is_some());

    let mut pair = Pair(Entity::from_raw(1), 9);
    pair.map_entities(&mut Shift);
    assert_eq!((pair.0, pair.1), (Entity::from_raw(2), 9));
    let _ = Owned(Vec::new());
}
