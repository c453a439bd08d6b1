//! Items of the engine's `system` module that generated code names.

use std::borrow::Cow;

use crate::change_detection::Tick;
use crate::component::Components;
use crate::world::unsafe_world_cell::UnsafeWorldCell;
use crate::world::{DeferredWorld, World};

/// A text written in the source or made at run time.
type Text = Cow<'static, str>;

/// What the engine knows about the system a parameter belongs to.
#[derive(Debug, Default)]
pub struct SystemMeta {
    pub name: &'static str,
}

impl SystemMeta {
    pub fn new(name: &'static str) -> Self {
        SystemMeta { name }
    }
}

/// The access a system's parameters declare, one entry per declaration.
#[derive(Debug, Default)]
pub struct SystemAccess {
    pub declared: Vec<&'static str>,
}

/// Why a parameter could not be fetched: the parameter's type, the field
/// that failed (`"::name"`, empty for the parameter itself) and a message.
#[derive(Debug, Clone, PartialEq, Eq)]
pub struct SystemParamValidationError {
    pub skipped: bool,
    pub message: Text,
    pub param: &'static str,
    pub field: Text,
}

impl SystemParamValidationError {
    pub fn new<T: SystemParam>(
        skipped: bool,
        message: impl Into<Text>,
        field: impl Into<Text>,
    ) -> Self {
        SystemParamValidationError {
            skipped,
            message: message.into(),
            param: core::any::type_name::<T>(),
            field: field.into(),
        }
    }

    pub fn invalid<T: SystemParam>(message: impl Into<Text>) -> Self {
        Self::new::<T>(false, message, "")
    }

    pub fn skipped<T: SystemParam>(message: impl Into<Text>) -> Self {
        Self::new::<T>(true, message, "")
    }
}

/// A value that a system receives from the world when it runs.
///
/// # Safety
///
/// `init_access` must declare every access that `get_param` makes.
pub unsafe trait SystemParam: Sized {
    type State: Send + Sync + 'static;
    type Item<'w, 's>: SystemParam<State = Self::State>;

    fn init_state(world: &mut World) -> Self::State;

    fn init_access(
        state: &Self::State,
        system_meta: &mut SystemMeta,
        system_access: &mut SystemAccess,
        world: &mut World,
    );

    fn apply(_state: &mut Self::State, _system_meta: &SystemMeta, _world: &mut World) {}

    fn queue(_state: &mut Self::State, _system_meta: &SystemMeta, _world: DeferredWorld) {}

    /// # Safety
    ///
    /// `world` must allow the access that `init_access` declared.
    unsafe fn get_param<'w, 's>(
        state: &'s mut Self::State,
        system_meta: &SystemMeta,
        world: UnsafeWorldCell<'w>,
        change_tick: Tick,
    ) -> Result<Self::Item<'w, 's>, SystemParamValidationError>;
}

/// # Safety
///
/// The parameter only reads the world.
pub unsafe trait ReadOnlySystemParam: SystemParam {}

/// Builds the state of a parameter some other way than `init_state`.
///
/// # Safety
///
/// The state must be one that `P::get_param` can be called with.
pub unsafe trait SystemParamBuilder<P: SystemParam>: Sized {
    fn build(self, world: &mut World) -> P::State;
}

/// The builder that asks the parameter itself for its state.
#[derive(Clone, Copy, Debug, Default)]
pub struct ParamBuilder;

// SAFETY: the state comes from the parameter's own `init_state`.
unsafe impl<P: SystemParam> SystemParamBuilder<P> for ParamBuilder {
    fn build(self, world: &mut World) -> P::State {
        P::init_state(world)
    }
}

/// A value owned by the system, kept between runs.
pub struct Local<'s, T: Send + Sync + 'static>(pub &'s mut T);

// SAFETY: a local touches nothing in the world.
unsafe impl<'a, T: Default + Send + Sync + 'static> SystemParam for Local<'a, T> {
    type State = T;
    type Item<'w, 's> = Local<'s, T>;

    fn init_state(_world: &mut World) -> T {
        T::default()
    }

    fn init_access(_: &T, _: &mut SystemMeta, access: &mut SystemAccess, _: &mut World) {
        access.declared.push("local");
    }

    unsafe fn get_param<'w, 's>(
        state: &'s mut T,
        _: &SystemMeta,
        _: UnsafeWorldCell<'w>,
        _: Tick,
    ) -> Result<Local<'s, T>, SystemParamValidationError> {
        Ok(Local(state))
    }
}

// SAFETY: as above; the local is the system's own.
unsafe impl<T: Default + Send + Sync + 'static> ReadOnlySystemParam for Local<'_, T> {}

/// Starts a local with a value of its own.
pub struct LocalBuilder<T>(pub T);

// SAFETY: the state is the value a local holds.
unsafe impl<'a, T: Default + Send + Sync + 'static> SystemParamBuilder<Local<'a, T>>
    for LocalBuilder<T>
{
    fn build(self, _world: &mut World) -> T {
        self.0
    }
}

/// The tick the system runs at.
#[derive(Clone, Copy, Debug)]
pub struct SystemChangeTick {
    pub this_run: Tick,
}

// SAFETY: reads nothing from the world.
unsafe impl SystemParam for SystemChangeTick {
    type State = ();
    type Item<'w, 's> = SystemChangeTick;

    fn init_state(_world: &mut World) {}

    fn init_access(_: &(), _: &mut SystemMeta, _: &mut SystemAccess, _: &mut World) {}

    unsafe fn get_param<'w, 's>(
        _: &'s mut (),
        _: &SystemMeta,
        _: UnsafeWorldCell<'w>,
        change_tick: Tick,
    ) -> Result<SystemChangeTick, SystemParamValidationError> {
        Ok(SystemChangeTick {
            this_run: change_tick,
        })
    }
}

// SAFETY: reads nothing from the world.
unsafe impl ReadOnlySystemParam for SystemChangeTick {}

// SAFETY: the components are only read.
unsafe impl<'a> SystemParam for &'a Components {
    type State = ();
    type Item<'w, 's> = &'w Components;

    fn init_state(_world: &mut World) {}

    fn init_access(_: &(), _: &mut SystemMeta, access: &mut SystemAccess, _: &mut World) {
        access.declared.push("components");
    }

    unsafe fn get_param<'w, 's>(
        _: &'s mut (),
        _: &SystemMeta,
        world: UnsafeWorldCell<'w>,
        _: Tick,
    ) -> Result<&'w Components, SystemParamValidationError> {
        Ok(world.components())
    }
}

// SAFETY: the components are only read.
unsafe impl ReadOnlySystemParam for &Components {}

/// A parameter that is there when the tick is even, and fails otherwise.
pub struct EvenTick(pub Tick);

// SAFETY: reads nothing from the world.
unsafe impl SystemParam for EvenTick {
    type State = ();
    type Item<'w, 's> = EvenTick;

    fn init_state(_world: &mut World) {}

    fn init_access(_: &(), _: &mut SystemMeta, _: &mut SystemAccess, _: &mut World) {}

    unsafe fn get_param<'w, 's>(
        _: &'s mut (),
        _: &SystemMeta,
        _: UnsafeWorldCell<'w>,
        change_tick: Tick,
    ) -> Result<EvenTick, SystemParamValidationError> {
        if change_tick.get() % 2 == 0 {
            Ok(EvenTick(change_tick))
        } else {
            Err(SystemParamValidationError::skipped::<Self>(
                "the tick is odd",
            ))
        }
    }
}

// SAFETY: reads nothing from the world.
unsafe impl ReadOnlySystemParam for EvenTick {}

macro_rules! impl_tuples {
    ($($param:ident $builder:ident $state:ident),*) => {
        // SAFETY: each element declares its own access.
        #[allow(non_snake_case, unused_variables, unused_mut)]
        unsafe impl<$($param: SystemParam),*> SystemParam for ($($param,)*) {
            type State = ($($param::State,)*);
            type Item<'w, 's> = ($($param::Item<'w, 's>,)*);

            fn init_state(world: &mut World) -> Self::State {
                ($($param::init_state(world),)*)
            }

            fn init_access(
                state: &Self::State,
                system_meta: &mut SystemMeta,
                system_access: &mut SystemAccess,
                world: &mut World,
            ) {
                let ($($state,)*) = state;
                $($param::init_access($state, system_meta, system_access, world);)*
            }

            fn apply(state: &mut Self::State, system_meta: &SystemMeta, world: &mut World) {
                let ($($state,)*) = state;
                $($param::apply($state, system_meta, world);)*
            }

            fn queue(state: &mut Self::State, system_meta: &SystemMeta, mut world: DeferredWorld) {
                let ($($state,)*) = state;
                $($param::queue($state, system_meta, world.reborrow());)*
            }

            unsafe fn get_param<'w, 's>(
                state: &'s mut Self::State,
                system_meta: &SystemMeta,
                world: UnsafeWorldCell<'w>,
                change_tick: Tick,
            ) -> Result<Self::Item<'w, 's>, SystemParamValidationError> {
                let ($($state,)*) = state;
                // SAFETY: the caller's guarantee covers every element.
                Ok(($(unsafe { $param::get_param($state, system_meta, world, change_tick) }?,)*))
            }
        }

        // SAFETY: every element only reads.
        unsafe impl<$($param: ReadOnlySystemParam),*> ReadOnlySystemParam for ($($param,)*) {}

        // SAFETY: each element's builder makes that element's state.
        #[allow(non_snake_case, unused_variables)]
        unsafe impl<$($param: SystemParam, $builder: SystemParamBuilder<$param>),*>
            SystemParamBuilder<($($param,)*)> for ($($builder,)*)
        {
            fn build(self, world: &mut World) -> <($($param,)*) as SystemParam>::State {
                let ($($builder,)*) = self;
                ($($builder.build(world),)*)
            }
        }
    };
}

macro_rules! impl_all_tuples {
    () => {
        impl_tuples!();
    };
    ($first:ident $first_builder:ident $first_state:ident $(, $param:ident $builder:ident $state:ident)*) => {
        impl_tuples!($first $first_builder $first_state $(, $param $builder $state)*);
        impl_all_tuples!($($param $builder $state),*);
    };
}

impl_all_tuples!(
    P0 B0 S0, P1 B1 S1, P2 B2 S2, P3 B3 S3, P4 B4 S4, P5 B5 S5, P6 B6 S6, P7 B7 S7,
    P8 B8 S8, P9 B9 S9, P10 B10 S10, P11 B11 S11, P12 B12 S12, P13 B13 S13, P14 B14 S14,
    P15 B15 S15
);
