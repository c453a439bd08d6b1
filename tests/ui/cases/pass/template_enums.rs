// Enum templates build the matching variant, clone, and default to the
// `#[default]` variant, also beside the standard `Default` derive.
use zorv_ecs::entity::Entity;
use zorv_ecs::template::{EntityTemplate, FromTemplate, Template, TemplateContext};
use zorv_ecs_macros::FromTemplate;

#[derive(FromTemplate, Debug, PartialEq)]
enum Shape<T: FromTemplate> {
    Circle(f32),
    #[default]
    Point,
    Labeled {
        label: String,
        #[template(built_in)]
        anchor: Entity,
        value: T,
    },
}

#[derive(FromTemplate, Default, Debug, PartialEq, Clone, Copy)]
enum Mode {
    Off = 1,
    #[default]
    On = 3,
}

#[derive(FromTemplate, Debug, PartialEq)]
enum Level {
    Low,
    #[default]
    Custom {
        value: u8,
        mode: Mode,
    },
}

fn build<T: Template>(template: &T) -> T::Output {
    template
        .build_template(&mut TemplateContext::new(Entity::from_raw(5)))
        .unwrap()
}

fn main() {
    let circle: ShapeTemplate<u8> = ShapeTemplate::Circle(2.0);
    assert_eq!(build(&circle), Shape::Circle(2.0));
    assert_eq!(build(&circle.clone_template()), Shape::Circle(2.0));
    let labeled: ShapeTemplate<u8> = ShapeTemplate::Labeled {
        label: "a".to_string(),
        anchor: EntityTemplate::Context,
        value: 7,
    };
    let expected = Shape::Labeled {
        label: "a".to_string(),
        anchor: Entity::from_raw(5),
        value: 7u8,
    };
    assert_eq!(build(&labeled), expected);
    assert_eq!(build(&labeled.clone_template()), expected);
    assert_eq!(
        build(&<Shape<u8> as FromTemplate>::Template::default()),
        Shape::Point
    );

    assert_eq!(Mode::default(), Mode::On);
    assert_eq!(Mode::On as u8, 3);
    assert_eq!(build(&ModeTemplate::default()), Mode::On);
    assert_eq!(build(&ModeTemplate::Off), Mode::Off);

    assert_eq!(
        build(&LevelTemplate::default()),
        Level::Custom {
            value: 0,
            mode: Mode::On
        }
    );
    assert_eq!(build(&LevelTemplate::Low.clone_template()), Level::Low);
}
