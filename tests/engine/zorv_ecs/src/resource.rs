//! Items of the engine's `resource` module that generated code names.

use crate::component::{Component, ComponentId, Mutable, StorageType};

/// A value the world holds once.
pub trait Resource: Component {}

/// Marks the entity that holds a resource, naming the resource's component.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub struct IsResource {
    resource_component_id: ComponentId,
}

impl IsResource {
    pub fn new(resource_component_id: ComponentId) -> Self {
        IsResource {
            resource_component_id,
        }
    }

    pub fn resource_component_id(&self) -> ComponentId {
        self.resource_component_id
    }
}

impl Component for IsResource {
    const STORAGE_TYPE: StorageType = StorageType::Table;
    type Mutability = Mutable;
}
