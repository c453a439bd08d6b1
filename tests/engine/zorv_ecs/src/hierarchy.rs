//! Items of the engine's `hierarchy` module that generated code names.
