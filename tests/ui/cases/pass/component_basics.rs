// Storage, mutability, summary ticks and clone behaviour, as the engine sees them.
use zorv_ecs::component::{Component, ComponentCloneBehavior, ComponentMutability, StorageType};
use zorv_ecs_macros::Component;

#[derive(Component)]
struct Plain;

#[derive(Component, Clone, Debug, PartialEq)]
#[component(storage = "SparseSet", immutable)]
struct Sparse(u32);

#[derive(Component)]
#[component(summary_tick)]
#[component(storage = "Table")]
struct Ticked;

#[derive(Component)]
#[component(clone_behavior = Ignore)]
struct Ignored;

#[derive(Component)]
struct Generic<T: Send + Sync + 'static>(T)
where
    T: Default;

#[derive(Component)]
struct Borrowed<'a: 'static>(&'a str);

#[derive(Component)]
union Bits {
    value: u32,
}

#[derive(Component)]
enum Choice {
    Left,
    Right(u8),
}

fn mutable<C: Component>() -> bool {
    <C::Mutability as ComponentMutability>::MUTABLE
}

fn main() {
    assert_eq!(Plain::STORAGE_TYPE, StorageType::Table);
    assert_eq!(Sparse::STORAGE_TYPE, StorageType::SparseSet);
    assert_eq!(Ticked::STORAGE_TYPE, StorageType::Table);
    assert!(mutable::<Plain>());
    assert!(!mutable::<Sparse>());
    assert!(!Plain::HAS_SUMMARY_TICK);
    assert!(Ticked::HAS_SUMMARY_TICK);
    assert!(Plain::relationship_accessor().is_none());

    // A Clone component clones through Clone; others keep the default.
    let clone = Sparse::clone_behavior();
    assert!(matches!(clone, ComponentCloneBehavior::Custom(_)));
    assert_eq!(clone.clone_value(&Sparse(7)), Some(Sparse(7)));
    assert!(matches!(
        Plain::clone_behavior(),
        ComponentCloneBehavior::Default
    ));
    assert!(matches!(
        Ignored::clone_behavior(),
        ComponentCloneBehavior::Ignore
    ));

    assert_eq!(Generic::<u8>::STORAGE_TYPE, StorageType::Table);
    assert_eq!(Borrowed::STORAGE_TYPE, StorageType::Table);
    assert_eq!(Bits::STORAGE_TYPE, StorageType::Table);
    assert_eq!(Choice::STORAGE_TYPE, StorageType::Table);
    let _ = (
        Generic(0u8).0,
        Borrowed("x").0,
        Bits { value: 1 },
        Choice::Left,
        Choice::Right(1),
    );
}
