//! Items of the engine's `component` module that generated code names.

use core::any::{type_name, Any, TypeId};
use core::marker::PhantomData;

use crate::entity::EntityMapper;
use crate::lifecycle::ComponentHook;
use crate::relationship::ComponentRelationshipAccessor;

/// Data attached to entities.
pub trait Component: Send + Sync + Sized + 'static {
    const STORAGE_TYPE: StorageType;
    const HAS_SUMMARY_TICK: bool = false;
    type Mutability: ComponentMutability;

    fn register_required_components(
        _requiree: ComponentId,
        _required_components: &mut RequiredComponentsRegistrator,
    ) {
    }
    fn on_add() -> Option<ComponentHook> {
        None
    }
    fn on_insert() -> Option<ComponentHook> {
        None
    }
    fn on_discard() -> Option<ComponentHook> {
        None
    }
    fn on_remove() -> Option<ComponentHook> {
        None
    }
    fn on_despawn() -> Option<ComponentHook> {
        None
    }
    fn clone_behavior() -> ComponentCloneBehavior {
        ComponentCloneBehavior::Default
    }
    fn map_entities<E: EntityMapper>(_this: &mut Self, _mapper: &mut E) {}
    fn relationship_accessor() -> Option<ComponentRelationshipAccessor<Self>> {
        None
    }
}

#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub enum StorageType {
    Table,
    SparseSet,
}

/// Whether a component may be changed in place.
pub trait ComponentMutability: 'static {
    const MUTABLE: bool;
}

pub struct Mutable;
pub struct Immutable;

impl ComponentMutability for Mutable {
    const MUTABLE: bool = true;
}

impl ComponentMutability for Immutable {
    const MUTABLE: bool = false;
}

#[derive(Clone, Copy, Debug, PartialEq, Eq, Hash, PartialOrd, Ord)]
pub struct ComponentId(usize);

impl ComponentId {
    pub const fn new(index: usize) -> Self {
        ComponentId(index)
    }

    pub const fn index(self) -> usize {
        self.0
    }
}

/// Hands out component ids, one per type.
#[derive(Default)]
pub struct ComponentsRegistrator {
    types: Vec<TypeId>,
}

impl ComponentsRegistrator {
    pub fn component_id<T: Component>(&self) -> Option<ComponentId> {
        let id = TypeId::of::<T>();
        self.types.iter().position(|t| *t == id).map(ComponentId)
    }

    pub fn register_component<T: Component>(&mut self) -> ComponentId {
        match self.component_id::<T>() {
            Some(id) => id,
            None => {
                self.types.push(TypeId::of::<T>());
                ComponentId(self.types.len() - 1)
            }
        }
    }
}

/// One required component: its type and how to make its value.
pub struct RequiredComponent {
    pub id: ComponentId,
    pub type_name: &'static str,
    constructor: Box<dyn Fn() -> Box<dyn Any>>,
}

impl RequiredComponent {
    /// The value the constructor makes, if it is a `C`.
    pub fn construct<C: 'static>(&self) -> Option<C> {
        (self.constructor)()
            .downcast::<C>()
            .ok()
            .map(|value| *value)
    }
}

/// Collects the components a component requires, in registration order.
#[derive(Default)]
pub struct RequiredComponentsRegistrator {
    components: ComponentsRegistrator,
    required: Vec<RequiredComponent>,
}

impl RequiredComponentsRegistrator {
    pub fn components_registrator(&mut self) -> &mut ComponentsRegistrator {
        &mut self.components
    }

    pub fn register_required<C: Component>(&mut self, constructor: impl Fn() -> C + 'static) {
        let id = self.components.register_component::<C>();
        self.required.push(RequiredComponent {
            id,
            type_name: type_name::<C>(),
            constructor: Box::new(move || Box::new(constructor())),
        });
    }

    pub fn required(&self) -> &[RequiredComponent] {
        &self.required
    }
}

/// Clones one component value, given as `&dyn Any`.
pub type ComponentCloneFn = fn(&dyn Any) -> Option<Box<dyn Any>>;

#[derive(Clone, Copy, Debug)]
pub enum ComponentCloneBehavior {
    Default,
    Ignore,
    Custom(ComponentCloneFn),
}

impl ComponentCloneBehavior {
    /// The clone a `Custom` behaviour makes of `source`.
    pub fn clone_value<C: 'static>(&self, source: &C) -> Option<C> {
        match self {
            ComponentCloneBehavior::Custom(clone) => clone(source)
                .and_then(|value| value.downcast::<C>().ok())
                .map(|value| *value),
            _ => None,
        }
    }
}

/// The clone function of a `Clone` component.
pub fn component_clone_via_clone<C: Clone + 'static>(source: &dyn Any) -> Option<Box<dyn Any>> {
    source
        .downcast_ref::<C>()
        .map(|value| Box::new(value.clone()) as Box<dyn Any>)
}

/// Picks a component's default clone behaviour by auto-ref: method lookup on
/// `&&&Specialization<C>` meets the `ViaClone` impl (on `&&Specialization<C>`,
/// applicable only when `C: Clone`) before the base impl on the value itself.
pub struct DefaultCloneBehaviorSpecialization<C>(PhantomData<C>);

impl<C> Default for DefaultCloneBehaviorSpecialization<C> {
    fn default() -> Self {
        DefaultCloneBehaviorSpecialization(PhantomData)
    }
}

pub trait DefaultCloneBehaviorBase {
    fn default_clone_behavior(&self) -> ComponentCloneBehavior;
}

impl<C> DefaultCloneBehaviorBase for DefaultCloneBehaviorSpecialization<C> {
    fn default_clone_behavior(&self) -> ComponentCloneBehavior {
        ComponentCloneBehavior::Default
    }
}

pub trait DefaultCloneBehaviorViaClone {
    fn default_clone_behavior(&self) -> ComponentCloneBehavior;
}

impl<C: Clone + Component> DefaultCloneBehaviorViaClone
    for &&DefaultCloneBehaviorSpecialization<C>
{
    fn default_clone_behavior(&self) -> ComponentCloneBehavior {
        ComponentCloneBehavior::Custom(component_clone_via_clone::<C>)
    }
}

/// The components a world knows, each with its id.
#[derive(Default)]
pub struct Components {
    registrator: ComponentsRegistrator,
}

impl Components {
    pub fn component_id<T: Component>(&self) -> Option<ComponentId> {
        self.registrator.component_id::<T>()
    }

    pub fn register_component<T: Component>(&mut self) -> ComponentId {
        self.registrator.register_component::<T>()
    }

    pub fn registrator(&mut self) -> &mut ComponentsRegistrator {
        &mut self.registrator
    }
}
