//! Items of the engine's `bundle` module that generated code names.
