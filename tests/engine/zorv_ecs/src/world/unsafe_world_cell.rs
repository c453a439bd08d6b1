//! Items of the engine's `world::unsafe_world_cell` module that generated code names.

use core::marker::PhantomData;

use crate::component::Components;
use crate::world::World;

/// A world that several queries may reach at once, each keeping to the
/// access it declared.
#[derive(Clone, Copy)]
pub struct UnsafeWorldCell<'w>(*mut World, PhantomData<&'w World>);

// SAFETY: the cell hands out only what the access sets of its users allow.
unsafe impl Send for UnsafeWorldCell<'_> {}
unsafe impl Sync for UnsafeWorldCell<'_> {}

impl<'w> UnsafeWorldCell<'w> {
    pub(crate) fn new(world: &'w mut World) -> Self {
        UnsafeWorldCell(world, PhantomData)
    }

    pub fn components(self) -> &'w Components {
        // SAFETY: the pointer came from a live `&'w mut World`; components
        // are only read through the cell.
        unsafe { (*self.0).components() }
    }
}
