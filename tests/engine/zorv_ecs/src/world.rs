//! Items of the engine's `world` module that generated code names.

pub mod unsafe_world_cell;

/// The world as hooks see it: entities may be touched, but not added or
/// removed. The test engine keeps a log of what hooks did.
pub struct DeferredWorld<'w> {
    log: &'w mut Vec<String>,
}

impl<'w> DeferredWorld<'w> {
    pub fn new(log: &'w mut Vec<String>) -> Self {
        DeferredWorld { log }
    }

    pub fn reborrow(&mut self) -> DeferredWorld<'_> {
        DeferredWorld { log: self.log }
    }

    pub fn log(&mut self, entry: impl Into<String>) {
        self.log.push(entry.into());
    }
}

/// The components registered so far; queries take their state from it.
#[derive(Default)]
pub struct World {
    components: crate::component::Components,
}

impl World {
    pub fn new() -> Self {
        World::default()
    }

    pub fn components(&self) -> &crate::component::Components {
        &self.components
    }

    pub fn register_component<T: crate::component::Component>(
        &mut self,
    ) -> crate::component::ComponentId {
        self.components.register_component::<T>()
    }

    pub fn as_unsafe_world_cell(&mut self) -> unsafe_world_cell::UnsafeWorldCell<'_> {
        unsafe_world_cell::UnsafeWorldCell::new(self)
    }
}
