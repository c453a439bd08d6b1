// Entity events and templates reached through the umbrella crate only.
use zorv::ecs::entity::Entity;
use zorv::ecs::event::{EntityEvent, SetEntityEventTarget};
use zorv::ecs::template::{FromTemplate, Template, TemplateContext};
use zorv_ecs_macros::{EntityEvent, FromTemplate};

#[derive(EntityEvent)]
#[entity_event(propagate)]
struct Bubble {
    entity: Entity,
}

#[derive(FromTemplate, Debug, PartialEq)]
struct Score {
    points: u32,
    #[template(built_in)]
    owner: Entity,
}

#[derive(FromTemplate, Debug, PartialEq)]
enum Team {
    #[default]
    Red,
    Blue(Score),
}

fn main() {
    let mut bubble = Bubble {
        entity: Entity::from_raw(1),
    };
    bubble.set_event_target(Entity::from_raw(2));
    assert_eq!(bubble.event_target(), Entity::from_raw(2));

    let mut context = TemplateContext::new(Entity::from_raw(3));
    let template = <Team as FromTemplate>::Template::Blue(ScoreTemplate {
        points: 4,
        owner: Default::default(),
    });
    assert_eq!(
        template
            .clone_template()
            .build_template(&mut context)
            .unwrap(),
        Team::Blue(Score {
            points: 4,
            owner: Entity::from_raw(3)
        })
    );
    assert_eq!(
        TeamTemplate::default()
            .build_template(&mut context)
            .unwrap(),
        Team::Red
    );
}
