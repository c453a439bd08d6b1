//! Items of the engine's `ptr` module that generated code names.
