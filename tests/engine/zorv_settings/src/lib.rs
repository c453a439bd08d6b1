//! The engine's settings crate, as far as generated code needs it.
