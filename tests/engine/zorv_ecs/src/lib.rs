//! The engine's ECS crate, as far as generated code needs it: one module per
//! engine module that derives name, each holding the items they use.

#[doc(hidden)]
pub mod __macro_exports;
pub mod archetype;
pub mod bundle;
pub mod change_detection;
pub mod component;
pub mod entity;
pub mod error;
pub mod event;
pub mod hierarchy;
pub mod lifecycle;
pub mod message;
pub mod ptr;
pub mod query;
pub mod relationship;
pub mod resource;
pub mod schedule;
pub mod storage;
pub mod system;
pub mod template;
pub mod world;
