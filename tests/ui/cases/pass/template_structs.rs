// Templates of named, tuple and unit structs build their values, clone,
// and default field by field.
use zorv_ecs::entity::Entity;
use zorv_ecs::error::{EcsError, Result};
use zorv_ecs::template::{EntityTemplate, FromTemplate, Template, TemplateContext};
use zorv_ecs_macros::FromTemplate;

#[derive(FromTemplate, Debug, PartialEq)]
pub struct Unit;

#[derive(FromTemplate, Debug, PartialEq)]
pub struct Pair(pub u32, String);

#[derive(FromTemplate, Debug, PartialEq)]
pub struct Player {
    pub name: String,
    pub(crate) level: u32,
    #[template(built_in)]
    pub owner: Entity,
    #[template(PositiveTemplate)]
    health: i32,
    pair: Pair,
    unit: Option<Unit>,
}

/// A user's own template: a health value that must be positive.
#[derive(Default)]
pub struct PositiveTemplate(i32);

impl Template for PositiveTemplate {
    type Output = i32;
    fn build_template(&self, _context: &mut TemplateContext) -> Result<i32> {
        if self.0 > 0 {
            Ok(self.0)
        } else {
            Err(EcsError::new("health must be positive"))
        }
    }
    fn clone_template(&self) -> Self {
        PositiveTemplate(self.0)
    }
}

#[derive(FromTemplate, Debug, PartialEq)]
struct Buffer<const N: usize>
where
    [u8; N]: Copy;

#[derive(FromTemplate, Debug, PartialEq)]
struct Wrapper<T: FromTemplate>(T);

// Its own `'a` must not clash with the `for<'a>` of its `Unpin` predicate.
#[derive(FromTemplate, Debug, PartialEq)]
struct Named<'a> {
    #[template(StrTemplate<'a>)]
    name: &'a str,
}

#[derive(Default)]
pub struct StrTemplate<'a>(&'a str);

impl<'a> Template for StrTemplate<'a> {
    type Output = &'a str;
    fn build_template(&self, _context: &mut TemplateContext) -> Result<&'a str> {
        Ok(self.0)
    }
    fn clone_template(&self) -> Self {
        StrTemplate(self.0)
    }
}

fn build<T: Template>(template: &T, entity: Entity) -> Result<T::Output> {
    template.build_template(&mut TemplateContext::new(entity))
}

fn main() {
    let entity = Entity::from_raw(4);
    let named = NamedTemplate {
        name: StrTemplate("ada"),
    };
    assert_eq!(build(&named, entity).unwrap(), Named { name: "ada" });
    let template = PlayerTemplate {
        name: "ada".to_string(),
        level: 3,
        owner: EntityTemplate::Context,
        health: PositiveTemplate(10),
        pair: PairTemplate(1, "x".to_string()),
        unit: Some(UnitTemplate),
    };
    let player = Player {
        name: "ada".to_string(),
        level: 3,
        owner: entity,
        health: 10,
        pair: Pair(1, "x".to_string()),
        unit: Some(Unit),
    };
    assert_eq!(build(&template, entity).unwrap(), player);
    assert_eq!(build(&template.clone_template(), entity).unwrap(), player);

    let fixed = PlayerTemplate {
        owner: EntityTemplate::Fixed(Entity::from_raw(9)),
        ..template.clone_template()
    };
    assert_eq!(build(&fixed, entity).unwrap().owner, Entity::from_raw(9));

    // Every template field defaults, so health 0 fails its own template.
    let default = PlayerTemplate::default();
    assert_eq!(default.level, 0);
    assert!(default.unit.is_none());
    let error = build(&default, entity).unwrap_err();
    assert_eq!(error.message(), "health must be positive");

    assert_eq!(build(&UnitTemplate::default(), entity).unwrap(), Unit);
    assert_eq!(
        build(&<Buffer<2> as FromTemplate>::Template::default(), entity).unwrap(),
        Buffer::<2>
    );
    let wrapper: WrapperTemplate<u8> = WrapperTemplate(8);
    assert_eq!(
        build(&wrapper.clone_template(), entity).unwrap(),
        Wrapper(8u8)
    );
    assert_eq!(
        build(&WrapperTemplate::<Pair>::default(), entity).unwrap(),
        Wrapper(Pair(0, String::new()))
    );
}
