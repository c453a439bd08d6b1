//! Items of the engine's `schedule` module that generated code names.
