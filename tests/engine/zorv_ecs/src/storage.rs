//! Items of the engine's `storage` module that generated code names.

use core::any::Any;
use core::cell::UnsafeCell;

use crate::component::ComponentId;
use crate::entity::Entity;

/// An entity's row in its table.
#[derive(Clone, Copy, Debug, PartialEq, Eq, PartialOrd, Ord)]
pub struct TableRow(u32);

impl TableRow {
    pub const fn new(row: u32) -> Self {
        TableRow(row)
    }

    pub const fn index(self) -> usize {
        self.0 as usize
    }
}

// Queries write through a shared table reference, as the engine's own
// column storage allows; access sets keep writers apart.
struct Column<T>(UnsafeCell<Vec<T>>);

// SAFETY: the cell is only written through queries whose access the world
// has checked, so no two threads touch one column mutably at once.
unsafe impl<T: Sync> Sync for Column<T> {}

/// Entities and one column of values per component, row by row.
#[derive(Default)]
pub struct Table {
    entities: Vec<Entity>,
    columns: Vec<(ComponentId, Box<dyn Any + Send + Sync>)>,
}

impl Table {
    pub fn new(entities: Vec<Entity>) -> Self {
        Table {
            entities,
            columns: Vec::new(),
        }
    }

    /// Adds the column of `id`, one value per entity.
    pub fn with_column<T: Send + Sync + 'static>(
        mut self,
        id: ComponentId,
        values: Vec<T>,
    ) -> Self {
        assert_eq!(values.len(), self.entities.len(), "one value per entity");
        self.columns
            .push((id, Box::new(Column(UnsafeCell::new(values)))));
        self
    }

    pub fn entities(&self) -> &[Entity] {
        &self.entities
    }

    /// The start of the column of `id`, if it holds `T` values.
    pub fn column_ptr<T: 'static>(&self, id: ComponentId) -> Option<*mut T> {
        let (_, column) = self
            .columns
            .iter()
            .find(|(column_id, _)| *column_id == id)?;
        let column = column.downcast_ref::<Column<T>>()?;
        // SAFETY: only the pointer is taken; callers keep to their access.
        Some(unsafe { (*column.0.get()).as_mut_ptr() })
    }
}
