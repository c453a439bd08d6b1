//! Items of the engine's `storage` module that generated code names.
