//! Items of the engine's `archetype` module that generated code names.
