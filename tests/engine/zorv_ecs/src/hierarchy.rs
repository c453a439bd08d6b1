//! Items of the engine's `hierarchy` module that generated code names.

use crate::entity::Entity;

/// Points a child at its parent; the default traversal of propagating events.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub struct ChildOf(pub Entity);

impl ChildOf {
    pub fn parent(&self) -> Entity {
        self.0
    }
}
