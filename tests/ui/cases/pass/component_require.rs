// Required components are registered in order, each with its constructor.
use zorv_ecs::component::{Component, ComponentId, RequiredComponentsRegistrator};
use zorv_ecs_macros::Component;

#[derive(Component, Default, Debug, PartialEq)]
struct A(u8);

#[derive(Component, Debug, PartialEq)]
struct B(u8);

#[derive(Component, Default, Debug, PartialEq)]
struct C {
    x: u8,
    y: u8,
}

#[derive(Component, Debug, PartialEq)]
enum D {
    One,
    Two,
}

#[derive(Component, Debug, PartialEq)]
struct E(u8);

impl E {
    const ONE: E = E(1);
}

#[derive(Component, Debug, PartialEq)]
struct F(u8);

impl F {
    fn new(value: u8) -> Self {
        F(value)
    }
}

#[derive(Component, Debug, PartialEq)]
struct G(u32);

fn make(a: u32, b: u32, c: u32) -> G {
    G(a + b + c)
}

#[derive(Component, Debug, PartialEq)]
struct Wrap<T: Send + Sync + 'static>(T);

#[derive(Component, Debug, PartialEq)]
enum Tagged<T: Send + Sync + 'static> {
    Empty,
    #[allow(dead_code)]
    Full(T),
}

mod module {
    #[derive(zorv_ecs_macros::Component, Debug, PartialEq)]
    pub struct Type(pub u8);

    impl Type {
        pub fn new() -> Self {
            Type(9)
        }
    }
}

#[derive(Component)]
#[require(A, B(1), C { x: 1, ..Default::default() }, D::Two, E::ONE, F::new(4))]
#[require(G = make(1, 2, 3), module::Type::new(), Wrap<u32>(5), Tagged<u8>::Empty)]
struct Everything;

#[derive(Component)]
#[require()]
struct Nothing;

fn registered<T: Component>() -> RequiredComponentsRegistrator {
    let mut registrator = RequiredComponentsRegistrator::default();
    T::register_required_components(ComponentId::new(0), &mut registrator);
    registrator
}

fn main() {
    let registrator = registered::<Everything>();
    let required = registrator.required();
    let names: Vec<&str> = required
        .iter()
        .map(|r| r.type_name.rsplit("::").next().unwrap())
        .collect();
    assert_eq!(
        names,
        [
            "A",
            "B",
            "C",
            "D",
            "E",
            "F",
            "G",
            "Type",
            "Wrap<u32>",
            "Tagged<u8>"
        ]
    );
    assert_eq!(required[0].construct::<A>(), Some(A(0)));
    assert_eq!(required[1].construct::<B>(), Some(B(1)));
    assert_eq!(required[2].construct::<C>(), Some(C { x: 1, y: 0 }));
    assert_eq!(required[3].construct::<D>(), Some(D::Two));
    assert_eq!(required[4].construct::<E>(), Some(E(1)));
    assert_eq!(required[5].construct::<F>(), Some(F(4)));
    assert_eq!(required[6].construct::<G>(), Some(G(6)));
    assert_eq!(
        required[7].construct::<module::Type>(),
        Some(module::Type(9))
    );
    assert_eq!(required[8].construct::<Wrap<u32>>(), Some(Wrap(5)));
    assert_eq!(required[9].construct::<Tagged<u8>>(), Some(Tagged::Empty));
    assert!(registered::<Nothing>().required().is_empty());
    let _ = D::One;
}
