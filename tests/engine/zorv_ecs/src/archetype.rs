//! Items of the engine's `archetype` module that generated code names.

use crate::component::ComponentId;

/// The set of components that some entities share.
#[derive(Debug, Default)]
pub struct Archetype {
    components: Vec<ComponentId>,
}

impl Archetype {
    pub fn new(components: Vec<ComponentId>) -> Self {
        Archetype { components }
    }

    pub fn contains(&self, id: ComponentId) -> bool {
        self.components.contains(&id)
    }
}
