//! Items of the engine's `__macro_exports` module that generated code names.
