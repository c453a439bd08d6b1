// Relationships and their targets, on named and tuple structs.
use zorv_ecs::component::{Component, ComponentCloneBehavior, ComponentId, ComponentMutability};
use zorv_ecs::entity::{Entity, EntityMapper};
use zorv_ecs::lifecycle::{ComponentHook, HookContext};
use zorv_ecs::relationship::{Relationship, RelationshipTarget};
use zorv_ecs::world::DeferredWorld;
use zorv_ecs_macros::Component;

#[derive(Component, Debug, PartialEq, Clone)]
#[relationship(relationship_target = Children)]
#[component(on_insert = user_insert)]
struct ChildOf {
    internal: u32,
    #[relationship]
    parent: Entity,
}

#[derive(Component, Debug, PartialEq)]
#[relationship_target(relationship = ChildOf, linked_spawn)]
struct Children(Vec<Entity>);

#[derive(Component, Debug, PartialEq)]
#[relationship(relationship_target = LikedBy, allow_self_referential)]
struct Likes(bool, #[relationship] Entity);

#[derive(Component, Debug, PartialEq)]
#[relationship_target(relationship = Likes)]
struct LikedBy {
    count: u8,
    #[relationship]
    likers: Vec<Entity>,
}

fn user_insert(mut world: DeferredWorld, _context: HookContext) {
    world.log("user on_insert");
}

struct Shift;

impl EntityMapper for Shift {
    fn get_mapped(&mut self, source: Entity) -> Entity {
        Entity::from_raw(source.index() + 100)
    }
}

fn run(hook: Option<ComponentHook>) -> Vec<String> {
    let mut log = Vec::new();
    let context = HookContext {
        entity: Entity::from_raw(1),
        component_id: ComponentId::new(0),
    };
    (hook.expect("a hook"))(DeferredWorld::new(&mut log), context);
    log
}

fn mutable<C: Component>() -> bool {
    <C::Mutability as ComponentMutability>::MUTABLE
}

fn main() {
    let e = Entity::from_raw;

    let mut child = <ChildOf as Relationship>::from(e(1));
    assert_eq!(
        child,
        ChildOf {
            internal: 0,
            parent: e(1)
        }
    );
    child.set_risky(e(2));
    assert_eq!(child.get(), e(2));
    assert!(!ChildOf::ALLOW_SELF_REFERENTIAL);
    assert!(Likes::ALLOW_SELF_REFERENTIAL);
    let mut likes = <Likes as Relationship>::from(e(5));
    assert_eq!(likes, Likes(false, e(5)));
    likes.set_risky(e(6));
    assert_eq!(likes.get(), e(6));

    let mut children = Children::from_collection_risky(vec![e(1)]);
    children.collection_mut_risky().push(e(2));
    assert_eq!(children.collection(), &vec![e(1), e(2)]);
    assert!(Children::LINKED_SPAWN && !LikedBy::LINKED_SPAWN);
    let liked = LikedBy::from_collection_risky(vec![e(3)]);
    assert_eq!(
        liked,
        LikedBy {
            count: 0,
            likers: vec![e(3)]
        }
    );

    // The accessor's offset is the entity field's.
    let accessor = ChildOf::relationship_accessor().unwrap();
    assert_eq!(accessor.related_entity(&child), Some(e(2)));
    match accessor {
        zorv_ecs::relationship::ComponentRelationshipAccessor::Relationship {
            entity_field_offset,
            ..
        } => assert_eq!(entity_field_offset, core::mem::offset_of!(ChildOf, parent)),
        _ => panic!("a relationship accessor"),
    }
    assert_eq!(
        Likes::relationship_accessor()
            .unwrap()
            .related_entity(&likes),
        Some(e(6))
    );
    assert!(matches!(
        Children::relationship_accessor(),
        Some(zorv_ecs::relationship::ComponentRelationshipAccessor::RelationshipTarget { .. })
    ));

    // Relationships are immutable; targets are not.
    assert!(!mutable::<ChildOf>() && !mutable::<Likes>());
    assert!(mutable::<Children>());

    // The engine's hooks come after the user's.
    assert_eq!(
        run(<ChildOf as Component>::on_insert()),
        ["user on_insert", "Relationship::on_insert Entity(1)"]
    );
    assert_eq!(
        run(<ChildOf as Component>::on_discard()),
        ["Relationship::on_discard Entity(1)"]
    );
    assert_eq!(
        run(<Children as Component>::on_discard()),
        ["RelationshipTarget::on_discard Entity(1)"]
    );
    assert_eq!(
        run(<Children as Component>::on_despawn()),
        ["RelationshipTarget::on_despawn Entity(1)"]
    );
    assert!(<LikedBy as Component>::on_despawn().is_none());

    // Relationship fields map without markers.
    let mut mapped = ChildOf {
        internal: 7,
        parent: e(1),
    };
    ChildOf::map_entities(&mut mapped, &mut Shift);
    assert_eq!(
        mapped,
        ChildOf {
            internal: 7,
            parent: e(101)
        }
    );
    let mut mapped = Children(vec![e(1), e(2)]);
    Children::map_entities(&mut mapped, &mut Shift);
    assert_eq!(mapped, Children(vec![e(101), e(102)]));

    // A Clone relationship clones through Clone.
    let clone = ChildOf::clone_behavior();
    assert_eq!(clone.clone_value(&child), Some(child.clone()));
    assert!(matches!(
        Likes::clone_behavior(),
        ComponentCloneBehavior::Default
    ));
}
