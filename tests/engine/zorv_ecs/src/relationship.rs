//! Items of the engine's `relationship` module that generated code names.

use core::marker::PhantomData;

use crate::component::{component_clone_via_clone, Component, ComponentCloneBehavior};
use crate::entity::Entity;
use crate::lifecycle::HookContext;
use crate::world::DeferredWorld;

/// The component on the source entity of a relationship: it holds the
/// related entity.
pub trait Relationship: Component {
    type RelationshipTarget: RelationshipTarget<Relationship = Self>;
    const ALLOW_SELF_REFERENTIAL: bool;

    fn get(&self) -> Entity;
    fn from(entity: Entity) -> Self;
    fn set_risky(&mut self, entity: Entity);

    fn on_insert(mut world: DeferredWorld, context: HookContext) {
        world.log(format!("Relationship::on_insert {:?}", context.entity));
    }
    fn on_discard(mut world: DeferredWorld, context: HookContext) {
        world.log(format!("Relationship::on_discard {:?}", context.entity));
    }
}

/// The component on the related entity: the collection of its sources.
pub trait RelationshipTarget: Component {
    const LINKED_SPAWN: bool;
    type Relationship: Relationship<RelationshipTarget = Self>;
    type Collection;

    fn collection(&self) -> &Self::Collection;
    fn collection_mut_risky(&mut self) -> &mut Self::Collection;
    fn from_collection_risky(collection: Self::Collection) -> Self;

    fn on_discard(mut world: DeferredWorld, context: HookContext) {
        world.log(format!(
            "RelationshipTarget::on_discard {:?}",
            context.entity
        ));
    }
    fn on_despawn(mut world: DeferredWorld, context: HookContext) {
        world.log(format!(
            "RelationshipTarget::on_despawn {:?}",
            context.entity
        ));
    }
}

/// Where the engine finds a component's side of a relationship.
pub enum ComponentRelationshipAccessor<C: Component> {
    Relationship {
        entity_field_offset: usize,
        marker: PhantomData<C>,
    },
    RelationshipTarget {
        marker: PhantomData<C>,
    },
}

impl<C: Component> ComponentRelationshipAccessor<C> {
    /// # Safety
    /// `entity_field_offset` is the offset of the `Entity` field of `C`.
    pub unsafe fn relationship(entity_field_offset: usize) -> Self {
        ComponentRelationshipAccessor::Relationship {
            entity_field_offset,
            marker: PhantomData,
        }
    }

    pub fn relationship_target() -> Self {
        ComponentRelationshipAccessor::RelationshipTarget {
            marker: PhantomData,
        }
    }

    /// The related entity that `component` holds, read through the offset.
    pub fn related_entity(&self, component: &C) -> Option<Entity> {
        match self {
            ComponentRelationshipAccessor::Relationship {
                entity_field_offset,
                ..
            } => {
                let base = component as *const C as *const u8;
                // SAFETY: the constructor's contract puts an Entity there.
                Some(unsafe { *(base.add(*entity_field_offset) as *const Entity) })
            }
            ComponentRelationshipAccessor::RelationshipTarget { .. } => None,
        }
    }
}

/// Picks a relationship component's clone behaviour by auto-ref, like
/// `DefaultCloneBehaviorSpecialization`: lookup on `&&&&&&&Specialization<C>`
/// meets the deeper-referenced impls first. The reflection and hierarchy
/// paths exist for the engine's own types; the test engine gives them no
/// impls, so test types take the clone paths or the base.
pub struct RelationshipCloneBehaviorSpecialization<C>(PhantomData<C>);

impl<C> Default for RelationshipCloneBehaviorSpecialization<C> {
    fn default() -> Self {
        RelationshipCloneBehaviorSpecialization(PhantomData)
    }
}

pub trait RelationshipCloneBehaviorBase {
    fn default_clone_behavior(&self) -> ComponentCloneBehavior;
}

impl<C> RelationshipCloneBehaviorBase for RelationshipCloneBehaviorSpecialization<C> {
    fn default_clone_behavior(&self) -> ComponentCloneBehavior {
        ComponentCloneBehavior::Default
    }
}

pub trait RelationshipCloneBehaviorViaReflect {
    fn default_clone_behavior(&self) -> ComponentCloneBehavior;
}

pub trait RelationshipCloneBehaviorViaClone {
    fn default_clone_behavior(&self) -> ComponentCloneBehavior;
}

impl<C: Relationship + Clone> RelationshipCloneBehaviorViaClone
    for &&RelationshipCloneBehaviorSpecialization<C>
{
    fn default_clone_behavior(&self) -> ComponentCloneBehavior {
        ComponentCloneBehavior::Custom(component_clone_via_clone::<C>)
    }
}

pub trait RelationshipTargetCloneBehaviorViaReflect {
    fn default_clone_behavior(&self) -> ComponentCloneBehavior;
}

pub trait RelationshipTargetCloneBehaviorViaClone {
    fn default_clone_behavior(&self) -> ComponentCloneBehavior;
}

impl<C: RelationshipTarget + Clone> RelationshipTargetCloneBehaviorViaClone
    for &&&&RelationshipCloneBehaviorSpecialization<C>
{
    fn default_clone_behavior(&self) -> ComponentCloneBehavior {
        ComponentCloneBehavior::Custom(component_clone_via_clone::<C>)
    }
}

pub trait RelationshipTargetCloneBehaviorHierarchy {
    fn default_clone_behavior(&self) -> ComponentCloneBehavior;
}
