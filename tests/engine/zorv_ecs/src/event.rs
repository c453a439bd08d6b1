//! Events, observed as they are triggered.

/// A type that can be triggered as an event; `Trigger` decides which
/// observers run.
pub trait Event: Send + Sync + 'static {
    type Trigger<'a>;
}

/// The trigger that runs every observer of the event.
#[derive(Debug, Default, Clone, Copy, PartialEq, Eq)]
pub struct GlobalTrigger;
