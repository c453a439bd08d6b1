// Items declared by a library's `macro_rules!`, which names its own items
// through `$crate`: every derive carries `$crate` paths through, in field
// types and in helper attributes, and they resolve to the library.
use macro_library::{Entity, Req, Tag};
use zorv_ecs::component::{Component, ComponentId, RequiredComponentsRegistrator, StorageType};
use zorv_ecs::entity::{EntityMapper, MapEntities};
use zorv_ecs::event::{EntityEvent, Event};
use zorv_ecs::lifecycle::HookContext;
use zorv_ecs::message::Message;
use zorv_ecs::query::{QueryData, QueryFilter};
use zorv_ecs::resource::Resource;
use zorv_ecs::schedule::{ScheduleLabel, SystemSet};
use zorv_ecs::system::SystemParam;
use zorv_ecs::template::{Template, TemplateContext};
use zorv_ecs::world::{DeferredWorld, FromWorld, World};
use zorv_settings::SettingsGroup;

macro_library::component!(Health);
macro_library::resource!(Config);
macro_library::events!(Ping, Hit, Bump);
macro_library::queries!(Reading, Having, Pack, Counter);
macro_library::others!(Stage, Sets, Link, Scored, Options);

fn is_resource<R: Resource>() {}
fn is_message<M: Message>() {}
fn is_event<E: Event>() {}
fn is_query_data<Q: QueryData>() {}
fn is_filter<F: QueryFilter>() {}
fn is_param<P: SystemParam>() {}
fn is_set<S: SystemSet>() {}

struct Shift;

impl EntityMapper for Shift {
    fn get_mapped(&mut self, source: Entity) -> Entity {
        Entity::from_raw(source.index() + 1)
    }
}

fn main() {
    assert_eq!(Health::STORAGE_TYPE, StorageType::SparseSet);
    let mut log = Vec::new();
    let context = HookContext {
        entity: Entity::from_raw(0),
        component_id: ComponentId::new(0),
    };
    (Health::on_add().unwrap())(DeferredWorld::new(&mut log), context);
    assert_eq!(log, ["library hook"]);
    let mut registrator = RequiredComponentsRegistrator::default();
    Health::register_required_components(ComponentId::new(0), &mut registrator);
    let required = registrator.required();
    assert_eq!(required[0].construct::<Tag>(), Some(Tag));
    assert_eq!(required[1].construct::<Req>(), Some(Req(7)));
    let _ = Health { req: Req(1) }.req;

    is_resource::<Config>();
    is_message::<Ping>();
    is_event::<Hit>();
    let bump = Bump {
        entity: Entity::from_raw(3),
        req: Req(0),
    };
    assert_eq!(bump.event_target(), Entity::from_raw(3));
    let _ = (Ping(Req(0)).0, Hit { req: Req(0) }.req, bump.req);

    is_query_data::<Reading>();
    assert!(<ReadingReadOnly as QueryData>::IS_READ_ONLY);
    is_filter::<Having>();
    is_param::<Counter>();
    let mut world = World::new();
    assert_eq!(Pack::from_world(&mut world).req, Req(0));

    let label: Box<dyn ScheduleLabel> = Box::new(Stage(Req(2)));
    assert_eq!(format!("{:?}", label.dyn_clone()), "Stage(Req(2))");
    is_set::<Sets>();
    let _ = Sets::Only(Req(0));

    let mut link = Link {
        entity: Entity::from_raw(1),
        req: Req(5),
    };
    link.map_entities(&mut Shift);
    assert_eq!((link.entity, link.req), (Entity::from_raw(2), Req(5)));

    let scored = ScoredTemplate {
        value: macro_library::Doubled(4),
    }
    .build_template(&mut TemplateContext::new(Entity::from_raw(0)))
    .unwrap();
    assert_eq!(scored.value, 8);

    assert_eq!(Options::settings_group_name(), "library");
    let _ = Options { req: Req(0) }.req;
}
