//! Items of the engine's `bundle` module that generated code names.

use core::mem::MaybeUninit;

use crate::component::{Component, ComponentId, Components, ComponentsRegistrator, StorageType};
use crate::ptr::{MovingPtr, OwningPtr};
use crate::world::EntityWorldMut;

/// Components inserted together, in the order of `component_ids`.
///
/// # Safety
///
/// `component_ids`, `get_component_ids` and `get_components` list the same
/// components in the same order.
pub unsafe trait Bundle: DynamicBundle + Send + Sync + 'static {
    fn component_ids(
        components: &mut ComponentsRegistrator,
    ) -> impl Iterator<Item = ComponentId> + use<Self>;

    fn get_component_ids(components: &Components) -> impl Iterator<Item = Option<ComponentId>>;
}

/// A bundle that can be rebuilt from its components.
///
/// # Safety
///
/// `from_components` takes the components in the order of `component_ids`.
pub unsafe trait BundleFromComponents: Sized {
    /// # Safety
    ///
    /// `func` yields each component of the bundle, in order.
    unsafe fn from_components<T, F>(ctx: &mut T, func: &mut F) -> Self
    where
        F: FnMut(&mut T) -> OwningPtr<'_>;
}

/// A value that hands its components out one by one.
pub trait DynamicBundle: Sized {
    type Effect;

    /// # Safety
    ///
    /// `ptr` owns its value; the components are moved into `func`.
    unsafe fn get_components(
        ptr: MovingPtr<'_, Self>,
        func: &mut impl FnMut(StorageType, OwningPtr<'_>),
    );

    /// # Safety
    ///
    /// Called once after `get_components` on the same value.
    unsafe fn apply_effect(ptr: MovingPtr<'_, MaybeUninit<Self>>, func: &mut EntityWorldMut<'_>);
}

// SAFETY: one component, listed and handed out once.
unsafe impl<C: Component> Bundle for C {
    fn component_ids(
        components: &mut ComponentsRegistrator,
    ) -> impl Iterator<Item = ComponentId> + use<C> {
        core::iter::once(components.register_component::<C>())
    }

    fn get_component_ids(components: &Components) -> impl Iterator<Item = Option<ComponentId>> {
        core::iter::once(components.component_id::<C>())
    }
}

// SAFETY: one component, taken once.
unsafe impl<C: Component> BundleFromComponents for C {
    unsafe fn from_components<T, F>(ctx: &mut T, func: &mut F) -> Self
    where
        F: FnMut(&mut T) -> OwningPtr<'_>,
    {
        // SAFETY: the caller yields this component here.
        unsafe { func(ctx).read::<C>() }
    }
}

impl<C: Component> DynamicBundle for C {
    type Effect = ();

    unsafe fn get_components(
        ptr: MovingPtr<'_, Self>,
        func: &mut impl FnMut(StorageType, OwningPtr<'_>),
    ) {
        func(C::STORAGE_TYPE, ptr.into_owning());
    }

    unsafe fn apply_effect(_ptr: MovingPtr<'_, MaybeUninit<Self>>, _func: &mut EntityWorldMut<'_>) {
    }
}
