//! Items of the engine's `ptr` module that generated code names.

use core::any::Any;
use core::marker::PhantomData;
use core::mem::ManuallyDrop;
use core::ptr::NonNull;

/// Owns a `T` that lives somewhere else, typically on the caller's stack.
/// The holder moves the value out (whole or field by field) or drops it;
/// a pointer that is merely forgotten leaks its value.
pub struct MovingPtr<'a, T>(NonNull<T>, PhantomData<&'a mut T>);

impl<'a, T> MovingPtr<'a, T> {
    /// Runs `f` with a pointer that owns `value`.
    pub fn make<R>(value: T, f: impl FnOnce(MovingPtr<'_, T>) -> R) -> R {
        let mut slot = ManuallyDrop::new(value);
        f(MovingPtr(NonNull::from(&mut *slot), PhantomData))
    }

    /// # Safety
    ///
    /// `ptr` points to a live `T` that nobody else will read or drop.
    pub unsafe fn from_raw(ptr: NonNull<T>) -> Self {
        MovingPtr(ptr, PhantomData)
    }

    pub fn as_ptr(&self) -> *mut T {
        self.0.as_ptr()
    }

    pub fn read(self) -> T {
        // SAFETY: the pointer owns its value, and `self` is used up.
        unsafe { self.0.as_ptr().read() }
    }

    pub fn into_owning(self) -> OwningPtr<'a>
    where
        T: 'static,
    {
        OwningPtr::new(self.read())
    }
}

/// A value of a type known only to whoever made the pointer.
pub struct OwningPtr<'a> {
    value: Box<dyn Any>,
    _marker: PhantomData<&'a mut ()>,
}

impl OwningPtr<'_> {
    pub fn new<T: 'static>(value: T) -> Self {
        OwningPtr::from_any(Box::new(value))
    }

    pub fn from_any(value: Box<dyn Any>) -> Self {
        OwningPtr {
            value,
            _marker: PhantomData,
        }
    }

    pub fn into_any(self) -> Box<dyn Any> {
        self.value
    }

    /// # Safety
    ///
    /// The value must be a `T`; the test engine checks and panics otherwise.
    pub unsafe fn read<T: 'static>(self) -> T {
        match self.value.downcast::<T>() {
            Ok(value) => *value,
            Err(_) => panic!("OwningPtr::read: not a {}", core::any::type_name::<T>()),
        }
    }
}

/// Takes a `MovingPtr` to a struct apart:
/// `deconstruct_moving_ptr!({ let S { a: field_a, b: _, } = ptr; })` binds
/// `field_a` to a `MovingPtr` of field `a` and drops field `b` in place. The
/// pattern must name every field once. Expects
/// `__macro_exports::DebugCheckedUnwrap` in scope.
#[macro_export]
macro_rules! deconstruct_moving_ptr {
    ({ let $name:ident { $($field:tt : $binding:tt,)* } = $ptr:expr; }) => {
        let __moving = $ptr;
        // Checks that the pattern names every field of the struct.
        // SAFETY: the pointee is live; the pattern reads nothing.
        let $name { $($field: _,)* } = unsafe { &*__moving.as_ptr() };
        $($crate::deconstruct_moving_ptr!(@field __moving, $field, $binding);)*
        ::core::mem::forget(__moving);
    };
    (@field $moving:ident, $field:tt, _) => {
        // SAFETY: the field belongs to the owned struct and is dropped once.
        unsafe { ::core::ptr::drop_in_place(::core::ptr::addr_of_mut!((*$moving.as_ptr()).$field)) };
    };
    (@field $moving:ident, $field:tt, $binding:ident) => {
        // SAFETY: the field belongs to the owned struct and is moved out once.
        let $binding = unsafe {
            $crate::ptr::MovingPtr::from_raw(
                ::core::ptr::NonNull::new(::core::ptr::addr_of_mut!((*$moving.as_ptr()).$field))
                    .debug_checked_unwrap(),
            )
        };
    };
}

pub use deconstruct_moving_ptr;
