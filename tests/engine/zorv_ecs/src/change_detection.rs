//! Items of the engine's `change_detection` module that generated code names.

/// A point in the world's run count, for telling what changed since when.
#[derive(Clone, Copy, Debug, Default, PartialEq, Eq, PartialOrd, Ord)]
pub struct Tick(u32);

impl Tick {
    pub const fn new(tick: u32) -> Self {
        Tick(tick)
    }

    pub const fn get(self) -> u32 {
        self.0
    }
}
