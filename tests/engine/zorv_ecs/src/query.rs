//! Items of the engine's `query` module that generated code names.
