//! Items of the engine's `change_detection` module that generated code names.
