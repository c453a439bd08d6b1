// Entity events read their target, and propagating ones move it.
use std::any::type_name;
use zorv_ecs::entity::{ContainsEntity, Entity};
use zorv_ecs::event::{
    EntityEvent, EntityTrigger, Event, PropagateEntityTrigger, SetEntityEventTarget,
};
use zorv_ecs::hierarchy::ChildOf;
use zorv_ecs_macros::EntityEvent;

#[derive(EntityEvent)]
struct Attack {
    damage: u32,
    entity: Entity,
}

#[derive(EntityEvent)]
#[entity_event(propagate)]
struct Bubble(Entity);

struct Up;

// Its own `'a` must not clash with the lifetime of `Trigger<'a>`.
#[derive(EntityEvent)]
struct Named<'a> {
    entity: Entity,
    name: &'a str,
}

#[derive(EntityEvent)]
#[entity_event(auto_propagate, propagate = &'static Up)]
struct Heal<T>
where
    T: Send + Sync + 'static,
{
    amount: T,
    #[event_target]
    target: Entity,
    entity: Entity,
}

struct MyTrigger;

#[derive(EntityEvent)]
#[entity_event(trigger = MyTrigger)]
struct Custom(u8, #[event_target] Entity);

// A target field of the user's own type, which converts from an entity.
#[derive(Clone, Copy)]
struct Target(Entity);

impl ContainsEntity for Target {
    fn entity(&self) -> Entity {
        self.0
    }
}

impl From<Entity> for Target {
    fn from(entity: Entity) -> Self {
        Target(entity)
    }
}

#[derive(EntityEvent)]
#[entity_event(propagate)]
struct Wrapped {
    entity: Target,
}

fn trigger_of<E: Event>() -> &'static str {
    type_name::<E::Trigger<'static>>()
}

fn main() {
    let (one, two, three) = (
        Entity::from_raw(1),
        Entity::from_raw(2),
        Entity::from_raw(3),
    );

    let attack = Attack {
        damage: 5,
        entity: one,
    };
    assert_eq!(attack.event_target(), one);
    assert_eq!(attack.damage, 5);
    assert_eq!(trigger_of::<Attack>(), type_name::<EntityTrigger>());

    let mut bubble = Bubble(one);
    bubble.set_event_target(two);
    assert_eq!(bubble.event_target(), two);
    type BubbleTrigger = PropagateEntityTrigger<false, Bubble, &'static ChildOf>;
    assert_eq!(trigger_of::<Bubble>(), type_name::<BubbleTrigger>());
    assert!(!BubbleTrigger::AUTO_PROPAGATE);
    BubbleTrigger::propagate_to(&mut bubble, three);
    assert_eq!(bubble.0, three);

    let mut heal = Heal {
        amount: 2.5f32,
        target: one,
        entity: two,
    };
    assert_eq!(heal.event_target(), one);
    heal.set_event_target(three);
    assert_eq!((heal.target, heal.entity, heal.amount), (three, two, 2.5));
    type HealTrigger = PropagateEntityTrigger<true, Heal<f32>, &'static Up>;
    assert_eq!(trigger_of::<Heal<f32>>(), type_name::<HealTrigger>());
    assert!(HealTrigger::AUTO_PROPAGATE);

    let custom = Custom(7, two);
    assert_eq!(custom.event_target(), two);
    assert_eq!(custom.0, 7);
    assert_eq!(trigger_of::<Custom>(), type_name::<MyTrigger>());

    let mut wrapped = Wrapped {
        entity: Target(one),
    };
    wrapped.set_event_target(two);
    assert_eq!(wrapped.event_target(), two);
}
