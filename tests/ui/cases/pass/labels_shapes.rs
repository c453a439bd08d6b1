// ScheduleLabel and SystemSet on every item shape, used as boxed trait
// objects whose `dyn_clone` copies the label.
use core::fmt::Debug;
use core::hash::Hash;
use zorv_ecs::schedule::{ScheduleLabel, SystemSet};
use zorv_ecs_macros::{ScheduleLabel, SystemSet};

#[derive(ScheduleLabel, Clone, PartialEq, Eq, Hash, Debug)]
struct Update;

#[derive(ScheduleLabel, SystemSet, Clone, PartialEq, Eq, Hash, Debug)]
struct Keyed<T>(T)
where
    T: Clone + Eq + Hash + Debug + Send + Sync + 'static;

#[derive(SystemSet, Clone, PartialEq, Eq, Hash, Debug)]
struct Named<'a, const N: usize> {
    name: &'a str,
}

#[derive(ScheduleLabel, SystemSet, Clone, PartialEq, Eq, Hash, Debug)]
enum Phase {
    Early,
    Numbered(u8),
    Named { name: &'static str },
}

#[derive(SystemSet, Clone, PartialEq, Eq, Hash, Debug)]
enum Never {}

// Generated code names everything by absolute paths.
#[allow(dead_code)]
mod shadowing {
    pub trait Clone {}
    pub struct Box;
    pub mod alloc {}

    #[derive(zorv_ecs_macros::SystemSet, core::clone::Clone, PartialEq, Eq, Hash, Debug)]
    pub struct Shadowed;
}

fn copies<L: ?Sized + Debug>(label: &L, copy: &L) -> bool {
    format!("{:?}", label) == format!("{:?}", copy)
}

fn main() {
    let labels: Vec<Box<dyn ScheduleLabel>> = vec![
        Box::new(Update),
        Box::new(Keyed("frame")),
        Box::new(Phase::Numbered(3)),
    ];
    for label in &labels {
        assert!(copies(label.as_ref(), label.dyn_clone().as_ref()));
    }
    assert_eq!(format!("{:?}", labels[1].dyn_clone()), "Keyed(\"frame\")");

    let sets: Vec<Box<dyn SystemSet>> = vec![
        Box::new(Keyed(7u64)),
        Box::new(Named::<'static, 2> { name: "physics" }),
        Box::new(Phase::Early),
        Box::new(Phase::Named { name: "late" }),
        Box::new(shadowing::Shadowed),
    ];
    let copies_of_sets: Vec<Box<dyn SystemSet>> = sets.iter().map(|set| set.dyn_clone()).collect();
    for (set, copy) in sets.iter().zip(&copies_of_sets) {
        assert!(copies(set.as_ref(), copy.as_ref()));
    }
    assert_eq!(
        format!("{:?}", copies_of_sets[3]),
        "Named { name: \"late\" }"
    );
    let _: Option<Never> = None;
}
