//! Items of the engine's `system` module that generated code names.
