// Entity mapping through the Component and MapEntities derives.
use zorv_ecs::component::Component;
use zorv_ecs::entity::{Entity, EntityMapper, MapEntities};
use zorv_ecs_macros::{Component, MapEntities};

struct Shift;

impl EntityMapper for Shift {
    fn get_mapped(&mut self, source: Entity) -> Entity {
        Entity::from_raw(source.index() + 100)
    }
}

fn e(index: u32) -> Entity {
    Entity::from_raw(index)
}

#[derive(Component, MapEntities, Debug, PartialEq)]
struct Named {
    #[entities]
    a: Entity,
    b: u32,
    #[entities]
    c: Vec<Entity>,
}

#[derive(Component, MapEntities, Debug, PartialEq)]
struct Tuple(u32, #[entities] Option<Entity>);

#[derive(Component, MapEntities, Debug, PartialEq)]
enum Choice {
    Unit,
    Pair(#[entities] Entity, u32),
    Named {
        #[entities]
        parent: Entity,
        #[entities]
        r#type: Entity,
        other: Entity,
    },
}

#[derive(MapEntities, Debug, PartialEq)]
struct Generic<T: MapEntities>
where
    T: Clone,
{
    #[entities]
    value: T,
}

fn double(this: &mut Custom, mapper: &mut impl EntityMapper) {
    let once = mapper.get_mapped(this.0);
    this.0 = mapper.get_mapped(once);
}

#[derive(Component, Debug, PartialEq)]
#[component(map_entities = double)]
struct Custom(Entity);

#[derive(Component, Debug, PartialEq)]
#[component(map_entities)]
struct OwnImpl(Entity);

impl MapEntities for OwnImpl {
    fn map_entities<E: EntityMapper>(&mut self, mapper: &mut E) {
        self.0 = Entity::from_raw(mapper.get_mapped(self.0).index() * 2);
    }
}

fn through_component<C: Component>(mut value: C) -> C {
    C::map_entities(&mut value, &mut Shift);
    value
}

fn through_map_entities<C: MapEntities>(mut value: C) -> C {
    value.map_entities(&mut Shift);
    value
}

fn main() {
    let named = Named {
        a: e(1),
        b: 2,
        c: vec![e(3)],
    };
    let want = Named {
        a: e(101),
        b: 2,
        c: vec![e(103)],
    };
    assert_eq!(
        through_component(Named {
            a: e(1),
            b: 2,
            c: vec![e(3)]
        }),
        want
    );
    assert_eq!(through_map_entities(named), want);
    assert_eq!(
        through_component(Tuple(1, Some(e(2)))),
        Tuple(1, Some(e(102)))
    );
    assert_eq!(through_map_entities(Tuple(1, None)), Tuple(1, None));

    assert_eq!(through_component(Choice::Unit), Choice::Unit);
    assert_eq!(
        through_map_entities(Choice::Pair(e(1), 1)),
        Choice::Pair(e(101), 1)
    );
    assert_eq!(
        through_component(Choice::Named {
            parent: e(1),
            r#type: e(2),
            other: e(3)
        }),
        Choice::Named {
            parent: e(101),
            r#type: e(102),
            other: e(3)
        }
    );
    assert_eq!(
        through_map_entities(Generic { value: vec![e(4)] }),
        Generic {
            value: vec![e(104)]
        }
    );

    assert_eq!(through_component(Custom(e(1))), Custom(e(201)));
    assert_eq!(through_component(OwnImpl(e(1))), OwnImpl(e(202)));
}
