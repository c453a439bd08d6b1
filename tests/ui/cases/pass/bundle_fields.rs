// Bundles: component ids in field order without the ignored fields, the
// components handed out in that order, and the bundle rebuilt from them with
// defaults in the ignored fields.
use std::sync::atomic::{AtomicUsize, Ordering};

use zorv_ecs::bundle::{Bundle, BundleFromComponents};
use zorv_ecs::component::{Component, ComponentsRegistrator};
use zorv_ecs::world::World;
use zorv_ecs_macros::{Bundle, Component};

#[derive(Component, Debug, PartialEq)]
struct A(u32);

#[derive(Component, Debug, PartialEq)]
struct B(&'static str);

#[derive(Component, Debug, PartialEq)]
struct C(i8);

static DROPPED: AtomicUsize = AtomicUsize::new(0);

#[derive(Default, Debug, PartialEq)]
struct Counted(u32);

impl Drop for Counted {
    fn drop(&mut self) {
        DROPPED.fetch_add(1, Ordering::SeqCst);
    }
}

#[derive(Bundle, Debug, PartialEq)]
struct Pack {
    #[bundle(ignore)]
    note: Counted,
    a: A,
    #[bundle()]
    b: B,
}

#[derive(Debug, PartialEq)]
struct Cells<const N: usize>([u8; N]);

impl<const N: usize> Default for Cells<N> {
    fn default() -> Self {
        Cells([0; N])
    }
}

// Nested bundles, positions and generics; `N` must be captured by the ids.
#[derive(Bundle, Debug, PartialEq)]
struct Outer<T: Component, const N: usize>(C, #[bundle(ignore)] Cells<N>, Pack, T);

#[derive(Bundle)]
struct Empty;

struct NoDefault;

#[derive(Bundle)]
#[bundle(ignore_from_components)]
struct Unrebuilt {
    a: A,
    #[bundle(ignore)]
    _marker: NoDefault,
}

fn ids<X: Bundle>(registrator: &mut ComponentsRegistrator) -> Vec<usize> {
    X::component_ids(registrator).map(|id| id.index()).collect()
}

fn rebuilt<X: Bundle + BundleFromComponents>(world: &mut World, bundle: X) -> X {
    world.spawn(bundle).take::<X>()
}

fn main() {
    let mut registrator = ComponentsRegistrator::default();
    let a = registrator.register_component::<A>().index();
    let b = registrator.register_component::<B>().index();
    let c = registrator.register_component::<C>().index();
    assert_eq!(ids::<Pack>(&mut registrator), vec![a, b]);
    assert_eq!(ids::<Outer<A, 2>>(&mut registrator), vec![c, a, b, a]);
    assert!(ids::<Empty>(&mut registrator).is_empty());
    assert_eq!(ids::<Unrebuilt>(&mut registrator), vec![a]);

    let mut world = World::new();
    let pack = Pack {
        note: Counted(9),
        a: A(1),
        b: B("b"),
    };
    let mut entity = world.spawn(pack);
    assert_eq!(
        DROPPED.load(Ordering::SeqCst),
        1,
        "the ignored field is dropped once"
    );
    assert_eq!(entity.get::<A>(), Some(&A(1)));
    assert_eq!(entity.get::<B>(), Some(&B("b")));
    assert_eq!(entity.get::<Counted>(), None);
    let pack = entity.take::<Pack>();
    assert_eq!(
        pack,
        Pack {
            note: Counted(0),
            a: A(1),
            b: B("b")
        }
    );

    let outer = Outer(
        C(-1),
        Cells([7, 7]),
        Pack {
            note: Counted(3),
            a: A(2),
            b: B("x"),
        },
        A(3),
    );
    let ids: Vec<_> = world.spawn(outer).component_ids();
    assert_eq!(
        ids.iter().map(|id| id.index()).collect::<Vec<_>>(),
        vec![c, a, b, a]
    );

    let outer = Outer(
        C(5),
        Cells([1]),
        Pack {
            note: Counted(4),
            a: A(6),
            b: B("y"),
        },
        B("t"),
    );
    let back = rebuilt(&mut world, outer);
    assert_eq!(back.0, C(5));
    assert_eq!(back.1, Cells([0]));
    assert_eq!((back.2.a, back.2.b, back.3), (A(6), B("y"), B("t")));
    let Empty = rebuilt(&mut world, Empty);

    world.spawn(Unrebuilt {
        a: A(8),
        _marker: NoDefault,
    });
}
