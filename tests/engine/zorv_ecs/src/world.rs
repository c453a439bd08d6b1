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
