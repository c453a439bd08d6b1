//! Items of the engine's `lifecycle` module that generated code names.

use crate::component::ComponentId;
use crate::entity::Entity;
use crate::world::DeferredWorld;

/// A function the engine runs at one event of a component's lifecycle.
pub type ComponentHook = for<'w> fn(DeferredWorld<'w>, HookContext);

/// What a hook is told about the event.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub struct HookContext {
    pub entity: Entity,
    pub component_id: ComponentId,
}
