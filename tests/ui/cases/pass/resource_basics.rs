// Resources: sparse-set storage, the IsResource requirement, the Resource trait.
use zorv_ecs::component::{
    Component, ComponentId, ComponentMutability, RequiredComponentsRegistrator, StorageType,
};
use zorv_ecs::lifecycle::{ComponentHook, HookContext};
use zorv_ecs::resource::{IsResource, Resource};
use zorv_ecs::world::DeferredWorld;
use zorv_ecs_macros::{Component, Resource};

#[derive(Resource)]
struct MyResource;

#[derive(Component, Default, Debug, PartialEq)]
struct A(u8);

#[derive(Resource)]
#[require(A)]
#[component(immutable, on_add = added)]
struct WithRequire;

#[derive(Resource)]
struct Generic<T: Send + Sync + 'static>(T);

fn added(mut world: DeferredWorld, _context: HookContext) {
    world.log("added");
}

fn is_resource<R: Resource>() {}

fn registered<T: Component>() -> RequiredComponentsRegistrator {
    let mut registrator = RequiredComponentsRegistrator::default();
    T::register_required_components(ComponentId::new(0), &mut registrator);
    registrator
}

fn main() {
    is_resource::<MyResource>();
    is_resource::<Generic<u8>>();
    assert_eq!(MyResource::STORAGE_TYPE, StorageType::SparseSet);
    assert_eq!(Generic::<u8>::STORAGE_TYPE, StorageType::SparseSet);
    assert!(<<MyResource as Component>::Mutability as ComponentMutability>::MUTABLE);
    assert!(!<<WithRequire as Component>::Mutability as ComponentMutability>::MUTABLE);

    // IsResource names the resource's own component id.
    let mut registrator = registered::<MyResource>();
    let own_id = registrator
        .components_registrator()
        .component_id::<MyResource>()
        .unwrap();
    let required = registrator.required();
    assert_eq!(required.len(), 1);
    assert_eq!(
        required[0].construct::<IsResource>(),
        Some(IsResource::new(own_id))
    );

    let registrator = registered::<WithRequire>();
    let names: Vec<&str> = registrator.required().iter().map(|r| r.type_name).collect();
    assert!(names[0].ends_with("::A") && names[1].ends_with("::IsResource"));
    assert_eq!(registrator.required()[0].construct::<A>(), Some(A(0)));

    let hook: ComponentHook = WithRequire::on_add().unwrap();
    let mut log = Vec::new();
    hook(
        DeferredWorld::new(&mut log),
        HookContext {
            entity: zorv_ecs::entity::Entity::from_raw(0),
            component_id: own_id,
        },
    );
    assert_eq!(log, ["added"]);
    let _ = Generic(0u8).0;
}
