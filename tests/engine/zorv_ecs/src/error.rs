//! Items of the engine's `error` module that generated code names.

use std::fmt;

/// What went wrong in an engine operation, for the user to read.
#[derive(Clone, Debug, PartialEq, Eq)]
pub struct EcsError {
    message: String,
}

impl EcsError {
    pub fn new(message: impl Into<String>) -> Self {
        EcsError {
            message: message.into(),
        }
    }

    pub fn message(&self) -> &str {
        &self.message
    }
}

impl fmt::Display for EcsError {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.write_str(&self.message)
    }
}

impl std::error::Error for EcsError {}

/// The result of engine operations that can fail.
pub type Result<T = (), E = EcsError> = core::result::Result<T, E>;
