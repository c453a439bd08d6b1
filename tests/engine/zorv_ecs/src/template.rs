//! Items of the engine's `template` module that generated code names.
