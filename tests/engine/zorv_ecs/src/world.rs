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
    entities: Vec<Vec<(crate::component::ComponentId, Box<dyn core::any::Any>)>>,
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

    /// A new entity holding the bundle's components, in the bundle's order.
    pub fn spawn<B: crate::bundle::Bundle>(&mut self, bundle: B) -> EntityWorldMut<'_> {
        let ids: Vec<_> = B::component_ids(self.components.registrator()).collect();
        let mut values = Vec::new();
        crate::ptr::MovingPtr::make(bundle, |ptr| {
            // SAFETY: the pointer owns the bundle, which is handed out whole.
            unsafe { B::get_components(ptr, &mut |_, value| values.push(value.into_any())) }
        });
        assert_eq!(
            ids.len(),
            values.len(),
            "the bundle listed other components than it gave"
        );
        self.entities.push(ids.into_iter().zip(values).collect());
        EntityWorldMut {
            index: self.entities.len() - 1,
            world: self,
        }
    }
}

/// One entity, with the world borrowed mutably.
pub struct EntityWorldMut<'w> {
    world: &'w mut World,
    index: usize,
}

impl EntityWorldMut<'_> {
    /// The ids of the entity's components, in insertion order.
    pub fn component_ids(&self) -> Vec<crate::component::ComponentId> {
        self.world.entities[self.index]
            .iter()
            .map(|(id, _)| *id)
            .collect()
    }

    pub fn get<T: 'static>(&self) -> Option<&T> {
        self.world.entities[self.index]
            .iter()
            .find_map(|(_, value)| value.downcast_ref::<T>())
    }

    /// Takes all of the entity's components out as the bundle `B`.
    pub fn take<B: crate::bundle::BundleFromComponents>(&mut self) -> B {
        let mut values = core::mem::take(&mut self.world.entities[self.index]).into_iter();
        // SAFETY: `next_component` yields the components in the order they were given.
        unsafe { B::from_components(&mut values, &mut next_component) }
    }
}

type StoredComponents =
    std::vec::IntoIter<(crate::component::ComponentId, Box<dyn core::any::Any>)>;

fn next_component(values: &mut StoredComponents) -> crate::ptr::OwningPtr<'_> {
    let (_, value) = values
        .next()
        .expect("the entity has fewer components than the bundle");
    crate::ptr::OwningPtr::from_any(value)
}

/// A value that can make itself from the world.
pub trait FromWorld {
    fn from_world(world: &mut World) -> Self;
}

impl<T: Default> FromWorld for T {
    fn from_world(_world: &mut World) -> Self {
        T::default()
    }
}
