//! Items of the engine's `schedule` module that generated code names.

use core::fmt::Debug;

/// Identifies a schedule.
pub trait ScheduleLabel: Send + Sync + Debug + 'static {
    /// A boxed copy of this label.
    fn dyn_clone(&self) -> Box<dyn ScheduleLabel>;
}

/// Identifies a set of systems.
pub trait SystemSet: Send + Sync + Debug + 'static {
    /// A boxed copy of this set.
    fn dyn_clone(&self) -> Box<dyn SystemSet>;
}

impl Clone for Box<dyn ScheduleLabel> {
    fn clone(&self) -> Self {
        self.dyn_clone()
    }
}

impl Clone for Box<dyn SystemSet> {
    fn clone(&self) -> Self {
        self.dyn_clone()
    }
}
