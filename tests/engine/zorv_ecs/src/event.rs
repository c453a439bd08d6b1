//! Events, observed as they are triggered.

use core::marker::PhantomData;

use crate::entity::Entity;

/// A type that can be triggered as an event; `Trigger` decides which
/// observers run.
pub trait Event: Send + Sync + 'static {
    type Trigger<'a>;
}

/// The trigger that runs every observer of the event.
#[derive(Debug, Default, Clone, Copy, PartialEq, Eq)]
pub struct GlobalTrigger;

/// An event aimed at one entity.
pub trait EntityEvent: Event {
    fn event_target(&self) -> Entity;
}

/// An entity event whose target can move, as propagation needs.
pub trait SetEntityEventTarget: EntityEvent {
    fn set_event_target(&mut self, entity: Entity);
}

/// The trigger that runs the observers of the event's target entity.
#[derive(Debug, Default, Clone, Copy, PartialEq, Eq)]
pub struct EntityTrigger;

/// The trigger that runs the observers of the target, then walks the
/// traversal `T` up from it; with `AUTO` it always does.
pub struct PropagateEntityTrigger<const AUTO: bool, E, T> {
    marker: PhantomData<fn() -> (E, T)>,
}

impl<const AUTO: bool, E: SetEntityEventTarget, T> PropagateEntityTrigger<AUTO, E, T> {
    pub const AUTO_PROPAGATE: bool = AUTO;

    /// Moves the event on to the next entity of the traversal.
    pub fn propagate_to(event: &mut E, next: Entity) {
        event.set_event_target(next);
    }
}
