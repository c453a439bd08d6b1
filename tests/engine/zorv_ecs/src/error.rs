//! Items of the engine's `error` module that generated code names.
