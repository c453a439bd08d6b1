//! Buffered messages, read by systems in later frames.

/// A type that can be sent as a message.
pub trait Message: Send + Sync + 'static {}
