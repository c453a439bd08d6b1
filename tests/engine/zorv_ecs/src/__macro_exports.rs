//! Items of the engine's `__macro_exports` module that generated code names.

/// `unwrap` that only checks in debug builds.
pub trait DebugCheckedUnwrap {
    type Item;

    /// # Safety
    ///
    /// The value must be present.
    unsafe fn debug_checked_unwrap(self) -> Self::Item;
}

impl<T> DebugCheckedUnwrap for Option<T> {
    type Item = T;

    unsafe fn debug_checked_unwrap(self) -> T {
        match self {
            Some(value) => value,
            None if cfg!(debug_assertions) => panic!("debug_checked_unwrap on None"),
            // SAFETY: the caller guarantees a value.
            None => unsafe { core::hint::unreachable_unchecked() },
        }
    }
}
