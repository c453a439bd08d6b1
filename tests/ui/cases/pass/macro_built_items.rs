// Items declared through `macro_rules!`, as games declare them: every
// fragment (`vis`, `meta`, `ty`, `path`, `expr`, `literal`, `lifetime`)
// reaches the derives inside an invisible group, in every position each
// derive reads, and the derived code behaves as if written out by hand.
use zorv_ecs::bundle::Bundle;
use zorv_ecs::change_detection::Tick;
use zorv_ecs::component::{
    Component, ComponentId, ComponentMutability, Components, ComponentsRegistrator,
    RequiredComponentsRegistrator, StorageType,
};
use zorv_ecs::entity::{Entity, EntityMapper, MapEntities};
use zorv_ecs::event::{EntityEvent, Event, GlobalTrigger};
use zorv_ecs::lifecycle::{ComponentHook, HookContext};
use zorv_ecs::message::Message;
use zorv_ecs::query::{QueryData, QueryFilter, With, WorldQuery};
use zorv_ecs::resource::Resource;
use zorv_ecs::schedule::{ScheduleLabel, SystemSet};
use zorv_ecs::storage::{Table, TableRow};
use zorv_ecs::system::{Local, SystemMeta, SystemParam};
use zorv_ecs::template::{Template, TemplateContext};
use zorv_ecs::world::{DeferredWorld, FromWorld, World};
use zorv_settings::SettingsGroup;

fn log_hook(mut world: DeferredWorld, context: HookContext) {
    world.log(format!("added {}", context.entity.index()));
}

fn hook_for(text: &'static str) -> ComponentHook {
    match text {
        "expr" => |mut world, _| world.log("expr hook"),
        _ => |mut world, _| world.log("other hook"),
    }
}

#[derive(zorv_ecs_macros::Component, Default, Debug, PartialEq)]
pub struct Needed(u8);

#[derive(zorv_ecs_macros::Component, Debug, PartialEq)]
struct Made(u32);

fn make(n: u32) -> Made {
    Made(n * 2)
}

// Component and Resource: storage and hook values, requirements, a forwarded
// helper attribute, bounds and field visibility, all fragments.
macro_rules! component {
    (
        $(#[$m:meta])*
        $vis:vis struct $name:ident<T: $b:path> { $fvis:vis $field:ident: $t:ty }
        storage = $s:literal, on_add = $h:path, require($r:ty, $rp:path = $e:expr), #[$a:meta]
    ) => {
        $(#[$m])*
        #[derive(zorv_ecs_macros::Component)]
        #[component(storage = $s, on_add = $h)]
        #[require($r, $rp = $e)]
        #[$a]
        $vis struct $name<T: $b + Send + 'static> {
            $fvis $field: $t,
        }
    };
    (
        $(#[$m:meta])*
        $vis:vis struct $name:ident; storage = $s:expr, on_add = $h:expr, require($r:path)
    ) => {
        $(#[$m])*
        #[derive(zorv_ecs_macros::Component)]
        #[component(storage = $s, on_add = $h)]
        #[require($r)]
        $vis struct $name;
    };
}

component! {
    /// Stored sparsely; its requirements come from fragments.
    #[derive(Debug)]
    pub struct Sparse<T: Sync> { pub value: T }
    storage = "SparseSet", on_add = log_hook, require(Needed, Made = make(21)), #[component(immutable)]
}

component! {
    pub(crate) struct Tabled; storage = "Table", on_add = hook_for("expr"), require(Needed)
}

component! {
    struct Plain; storage = "SparseSet", on_add = log_hook, require(self::Needed)
}

macro_rules! resource {
    ($(#[$m:meta])* $vis:vis struct $name:ident<T: $b:path>($fvis:vis $t:ty); $r:path) => {
        $(#[$m])*
        #[derive(zorv_ecs_macros::Resource)]
        #[require($r)]
        $vis struct $name<T: $b + Sync + 'static>($fvis $t);
    };
}

resource! { #[allow(dead_code)] pub struct Config<T: Send>(pub T); Needed }

// Message, Event and EntityEvent with lifetimes, bounds and visibilities.
macro_rules! events {
    (
        $(#[$m:meta])* $vis:vis struct $message:ident<$lt:lifetime, T: $b:path>;
        $event:ident; $entity_event:ident { $fvis:vis $target:ident: $t:ty } #[$a:meta]
    ) => {
        $(#[$m])*
        #[derive(zorv_ecs_macros::Message)]
        $vis struct $message<$lt, T: $b + Send + Sync + 'static>(&$lt T);

        $(#[$m])*
        #[derive(zorv_ecs_macros::Event)]
        #[$a]
        $vis struct $event<$lt> {
            $fvis name: &$lt str,
        }

        $(#[$m])*
        #[derive(zorv_ecs_macros::EntityEvent)]
        #[entity_event(propagate)]
        $vis struct $entity_event {
            #[event_target]
            $fvis $target: $t,
        }
    };
}

events! {
    /// Declared together.
    pub struct Note<'a, T: Clone>; Named; Moved { pub(crate) who: Entity } #[allow(dead_code)]
}

// QueryData and QueryFilter: `mutable` and `derive` from fragments, the
// item's `'w` from a lifetime fragment.
#[derive(Debug)]
pub struct Health(u32);

impl Component for Health {
    const STORAGE_TYPE: StorageType = StorageType::Table;
    type Mutability = zorv_ecs::component::Mutable;
}

macro_rules! queries {
    (
        $(#[$m:meta])* $vis:vis struct $data:ident<$lt:lifetime> { $fvis:vis $field:ident: $t:ty }
        #[$a:meta] derive($d:path); $filter:ident($f:ty)
    ) => {
        $(#[$m])*
        #[derive(zorv_ecs_macros::QueryData)]
        #[$a]
        #[query_data(derive($d), contiguous(all))]
        $vis struct $data<$lt> {
            $fvis entity: ::zorv_ecs::entity::Entity,
            $fvis $field: $t,
        }

        $(#[$m])*
        #[derive(zorv_ecs_macros::QueryFilter)]
        $vis struct $filter($fvis $f);
    };
}

queries! {
    pub struct Damage<'w> { pub health: &'w mut Health }
    #[query_data(mutable)] derive(Debug); Alive(With<Health>)
}

// Bundle, FromWorld and MapEntities.
macro_rules! bundle {
    ($(#[$m:meta])* $vis:vis struct $name:ident { $fvis:vis $a:ident: $ta:ty, #[$ignore:meta] $b:ident: $tb:ty }) => {
        $(#[$m])*
        #[derive(zorv_ecs_macros::Bundle, zorv_ecs_macros::FromWorld)]
        $vis struct $name {
            $fvis $a: $ta,
            #[$ignore]
            $fvis $b: $tb,
        }
    };
}

bundle! {
    #[derive(Debug, PartialEq)]
    pub struct Pack { pub needed: Needed, #[bundle(ignore)] note: u8 }
}

macro_rules! mapped {
    ($(#[$m:meta])* $vis:vis struct $name:ident<T: $b:path>($fvis:vis $t:ty, $fvis2:vis T);) => {
        $(#[$m])*
        #[derive(zorv_ecs_macros::MapEntities)]
        $vis struct $name<T: $b + Default>(#[entities] $fvis $t, $fvis2 T);
    };
}

mapped! { #[derive(Debug, PartialEq)] pub(crate) struct Link<T: PartialEq>(pub Entity, T); }

// SystemParam: both lifetimes and the field types from fragments.
macro_rules! system_param {
    ($(#[$m:meta])* $vis:vis struct $name:ident<$w:lifetime, $s:lifetime> { $fvis:vis $field:ident: $t:ty }) => {
        $(#[$m])*
        #[derive(zorv_ecs_macros::SystemParam)]
        $vis struct $name<$w, $s> {
            $fvis $field: $t,
            $fvis components: &$w Components,
        }
    };
}

system_param! {
    #[allow(dead_code)]
    pub struct Counter<'w, 's> { pub count: Local<'s, u32> }
}

// Labels over an enum with a `repr` that only a forwarded attribute gives.
macro_rules! labels {
    ($(#[$m:meta])* $vis:vis enum $name:ident { $($variant:ident),* } $(#[$sm:meta])* $set:ident<$lt:lifetime>) => {
        $(#[$m])*
        #[derive(zorv_ecs_macros::ScheduleLabel, zorv_ecs_macros::SystemSet)]
        #[derive(Clone, PartialEq, Eq, Hash, Debug)]
        $vis enum $name { $($variant),* }

        $(#[$sm])*
        #[derive(zorv_ecs_macros::SystemSet, Clone, PartialEq, Eq, Hash, Debug)]
        $vis struct $set<$lt>(&$lt str);
    };
}

labels! {
    #[repr(u16)] pub enum Phase { Early, Late } #[allow(dead_code)] Step<'a>
}

// SettingsGroup: the group from a literal or from an expression.
macro_rules! settings {
    ($(#[$m:meta])* $vis:vis struct $name:ident { $fvis:vis $field:ident: $t:ty } group = $g:literal) => {
        $(#[$m])*
        #[derive(zorv_ecs_macros::SettingsGroup)]
        #[settings_group(group = $g)]
        $vis struct $name { $fvis $field: $t }
    };
    ($(#[$m:meta])* $vis:vis struct $name:ident<$lt:lifetime>; group = $g:expr) => {
        $(#[$m])*
        #[derive(zorv_ecs_macros::SettingsGroup)]
        #[settings_group(group = $g)]
        $vis struct $name<$lt>(core::marker::PhantomData<&$lt ()>);
    };
}

settings! { #[allow(dead_code)] pub struct Audio { pub(crate) volume: f32 } group = "sound" }
settings! { struct Video<'a>; group = "screen" }

// FromTemplate: the field's template type from a path fragment.
#[derive(Default)]
pub struct Doubled(u32);

impl Template for Doubled {
    type Output = u32;
    fn build_template(&self, _context: &mut TemplateContext) -> zorv_ecs::error::Result<u32> {
        Ok(self.0 * 2)
    }
    fn clone_template(&self) -> Self {
        Doubled(self.0)
    }
}

macro_rules! template {
    ($(#[$m:meta])* $vis:vis struct $name:ident { $fvis:vis $field:ident: $t:ty = $p:path, $other:ident: $to:ty }) => {
        $(#[$m])*
        #[derive(zorv_ecs_macros::FromTemplate)]
        $vis struct $name {
            #[template($p)]
            $fvis $field: $t,
            $fvis $other: $to,
        }
    };
}

template! {
    #[derive(Debug, PartialEq)]
    pub struct Score { pub points: u32 = Doubled, owner: u8 }
}

// A forwarded doc comment must reach each item: without it these fail the
// lint.
#[deny(missing_docs)]
/// Items whose docs come through fragments.
pub mod documented {
    component! {
        /// A documented component.
        pub struct Shown; storage = "Table", on_add = super::log_hook, require(super::Needed)
    }

    settings! {
        /// A documented settings group.
        pub struct Shade { pub(crate) strength: f32 } group = "shade"
    }

    // The types a query derive adds are documented too.
    queries! {
        /// A documented query.
        pub struct Watched<'w> { health: &'w super::Health }
        #[allow(dead_code)] derive(Debug); Watching(super::With<super::Health>)
    }
}

// A forwarded `allow` must reach each item: without it these fail the lint.
#[deny(dead_code)]
mod quiet {
    resource! { #[allow(dead_code)] pub(crate) struct Unused<T: Send>(T); super::Needed }

    settings! { #[allow(dead_code)] pub(crate) struct Unread { level: u8 } group = "unread" }
}

fn required<T: Component>() -> RequiredComponentsRegistrator {
    let mut registrator = RequiredComponentsRegistrator::default();
    T::register_required_components(ComponentId::new(0), &mut registrator);
    registrator
}

fn run(hook: Option<ComponentHook>) -> Vec<String> {
    let mut log = Vec::new();
    let context = HookContext {
        entity: Entity::from_raw(5),
        component_id: ComponentId::new(0),
    };
    (hook.expect("a hook"))(DeferredWorld::new(&mut log), context);
    log
}

fn mutable<C: Component>() -> bool {
    <C::Mutability as ComponentMutability>::MUTABLE
}

fn is_resource<R: Resource>() {}
fn is_message<M: Message>() {}
fn is_entity_event<E: EntityEvent>() {}
fn is_label<L: ScheduleLabel>() {}
fn is_set<S: SystemSet>() {}

struct Shift;

impl EntityMapper for Shift {
    fn get_mapped(&mut self, source: Entity) -> Entity {
        Entity::from_raw(source.index() + 10)
    }
}

fn main() {
    // Storage, hooks, requirements and mutability, each from a fragment.
    assert_eq!(Sparse::<u8>::STORAGE_TYPE, StorageType::SparseSet);
    assert_eq!(Tabled::STORAGE_TYPE, StorageType::Table);
    assert_eq!(Plain::STORAGE_TYPE, StorageType::SparseSet);
    assert_eq!(run(Sparse::<u8>::on_add()), ["added 5"]);
    assert_eq!(run(Tabled::on_add()), ["expr hook"]);
    let registrator = required::<Sparse<u8>>();
    let needs = registrator.required();
    assert_eq!(needs.len(), 2);
    assert_eq!(needs[0].construct::<Needed>(), Some(Needed(0)));
    assert_eq!(needs[1].construct::<Made>(), Some(Made(42)));
    assert_eq!(
        required::<Plain>().required()[0].construct::<Needed>(),
        Some(Needed(0))
    );
    assert!(!mutable::<Sparse<u8>>() && mutable::<Tabled>());
    assert_eq!(
        format!("{:?}", Sparse { value: 3u8 }),
        "Sparse { value: 3 }"
    );
    assert_eq!(documented::Shown::STORAGE_TYPE, StorageType::Table);

    is_resource::<Config<u8>>();
    assert_eq!(Config::<u8>::STORAGE_TYPE, StorageType::SparseSet);
    assert!(required::<Config<u8>>()
        .required()
        .iter()
        .any(|r| r.construct::<Needed>().is_some()));

    is_message::<Note<'static, u8>>();
    let _: <Named<'static> as Event>::Trigger<'static> = GlobalTrigger;
    is_entity_event::<Moved>();
    let moved = Moved {
        who: Entity::from_raw(2),
    };
    assert_eq!(moved.event_target(), Entity::from_raw(2));

    // The mutable query writes through its fetch; the derived `Debug`
    // reaches the read-only item.
    assert!(!<Damage as QueryData>::IS_READ_ONLY);
    assert!(<DamageReadOnly as QueryData>::IS_READ_ONLY);
    assert!(<Alive as QueryFilter>::IS_ARCHETYPAL);
    let mut world = World::new();
    let state = <Damage as WorldQuery>::init_state(&mut world);
    let health = world.register_component::<Health>();
    let entities = vec![Entity::from_raw(1)];
    let table = Table::new(entities.clone()).with_column(health, vec![Health(10)]);
    let cell = world.as_unsafe_world_cell();
    let tick = Tick::new(1);
    // SAFETY: the state comes from this world, and nothing else fetches.
    unsafe {
        let mut fetch = <Damage as WorldQuery>::init_fetch(cell, &state, tick, tick);
        <Damage as WorldQuery>::set_table(&mut fetch, &state, &table);
        let item = Damage::fetch(&state, &mut fetch, entities[0], TableRow::new(0)).unwrap();
        item.health.0 -= 3;
        let mut fetch = <DamageReadOnly as WorldQuery>::init_fetch(cell, &state, tick, tick);
        <DamageReadOnly as WorldQuery>::set_table(&mut fetch, &state, &table);
        let item =
            DamageReadOnly::fetch(&state, &mut fetch, entities[0], TableRow::new(0)).unwrap();
        assert!(format!("{item:?}").contains("Health(7)"));
    }

    // The ignored field stays out of the bundle.
    let mut registrator = ComponentsRegistrator::default();
    let needed = registrator.register_component::<Needed>();
    let ids: Vec<_> = <Pack as Bundle>::component_ids(&mut registrator).collect();
    assert_eq!(ids, vec![needed]);
    assert_eq!(
        Pack::from_world(&mut world),
        Pack {
            needed: Needed(0),
            note: 0
        }
    );

    let mut link = Link(Entity::from_raw(1), 4u8);
    link.map_entities(&mut Shift);
    assert_eq!(link, Link(Entity::from_raw(11), 4));

    let mut counter_state = Counter::init_state(&mut world);
    let meta = SystemMeta::new("macro");
    // SAFETY: nothing else touches the world meanwhile.
    let counter = unsafe {
        Counter::get_param(
            &mut counter_state,
            &meta,
            world.as_unsafe_world_cell(),
            Tick::new(0),
        )
    }
    .unwrap();
    assert_eq!(*counter.count.0, 0);
    assert!(counter.components.component_id::<Health>().is_some());

    // The forwarded `repr` is the enum's layout.
    assert_eq!(core::mem::size_of::<Phase>(), 2);
    is_label::<Phase>();
    is_set::<Phase>();
    is_set::<Step<'static>>();
    let label: Box<dyn ScheduleLabel> = Box::new(Phase::Late);
    assert_eq!(format!("{:?}", label.dyn_clone()), "Late");
    let _ = Phase::Early;

    assert_eq!(Audio::settings_group_name(), "sound");
    assert_eq!(Video::settings_group_name(), "screen");
    assert_eq!(documented::Shade::settings_group_name(), "shade");

    let template = ScoreTemplate {
        points: Doubled(4),
        owner: 1,
    };
    let built = template
        .build_template(&mut TemplateContext::new(Entity::from_raw(0)))
        .unwrap();
    assert_eq!(
        built,
        Score {
            points: 8,
            owner: 1
        }
    );
}
