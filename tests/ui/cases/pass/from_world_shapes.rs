// FromWorld builds every field from the world: structs of every shape and
// the first marked variant of an enum.
use zorv_ecs::world::{FromWorld, World};
use zorv_ecs_macros::{Component, FromWorld};

#[derive(Component)]
struct Tag;

#[derive(Debug, PartialEq)]
struct Counter(u32);

impl FromWorld for Counter {
    fn from_world(world: &mut World) -> Self {
        Counter(world.register_component::<Tag>().index() as u32 + 40)
    }
}

#[derive(FromWorld, Debug, PartialEq)]
struct Named {
    count: Counter,
    name: String,
}

#[derive(FromWorld, Debug, PartialEq)]
struct Positional(u8, Named);

#[derive(FromWorld, Debug, PartialEq)]
struct Unit;

#[derive(FromWorld, Debug, PartialEq)]
struct Generic<T: Default, const N: usize>
where
    T: Clone,
{
    values: [T; 2],
}

#[derive(FromWorld, Debug, PartialEq)]
enum Choice {
    First(u8),
    #[from_world]
    Second {
        count: Counter,
        flag: bool,
    },
    #[from_world]
    Third,
}

#[derive(FromWorld, Debug, PartialEq)]
enum Marked {
    #[from_world(ignored = "arguments")]
    Tuple(Counter, u8),
}

#[derive(FromWorld, Debug, PartialEq)]
enum UnitVariant {
    #[from_world]
    Only,
}

fn main() {
    let mut world = World::new();
    assert_eq!(
        Named::from_world(&mut world),
        Named {
            count: Counter(40),
            name: String::new()
        }
    );
    assert_eq!(
        Positional::from_world(&mut world),
        Positional(
            0,
            Named {
                count: Counter(40),
                name: String::new()
            }
        )
    );
    assert_eq!(Unit::from_world(&mut world), Unit);
    assert_eq!(
        Generic::<u8, 3>::from_world(&mut world),
        Generic { values: [0, 0] }
    );
    assert_eq!(
        Choice::from_world(&mut world),
        Choice::Second {
            count: Counter(40),
            flag: false
        }
    );
    assert_eq!(
        Marked::from_world(&mut world),
        Marked::Tuple(Counter(40), 0)
    );
    assert_eq!(UnitVariant::from_world(&mut world), UnitVariant::Only);
}
