//! The engine's umbrella crate: the subsystem crates under short names.

pub use zorv_ecs as ecs;
#[cfg(feature = "settings")]
pub use zorv_settings as settings;
