//! Items of the engine's `world::unsafe_world_cell` module that generated code names.
