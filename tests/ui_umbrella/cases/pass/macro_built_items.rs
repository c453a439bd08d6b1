// Items declared through `macro_rules!`, reached through the umbrella crate
// only: fragments arrive in invisible groups, and the generated code names
// `::zorv::ecs` around them.
use zorv::ecs::bundle::Bundle;
use zorv::ecs::component::{
    Component, ComponentId, ComponentsRegistrator, Mutable, RequiredComponentsRegistrator,
    StorageType,
};
use zorv::ecs::entity::Entity;
use zorv::ecs::lifecycle::HookContext;
use zorv::ecs::query::QueryData;
use zorv::ecs::system::Local;
use zorv::ecs::template::{Template, TemplateContext};
use zorv::ecs::world::DeferredWorld;
use zorv::settings::SettingsGroup;

fn hook(mut world: DeferredWorld, _context: HookContext) {
    world.log("hook");
}

#[derive(zorv_ecs_macros::Component, Default, Debug, PartialEq)]
struct Needed(u8);

#[derive(Debug)]
struct Speed(f32);

impl Component for Speed {
    const STORAGE_TYPE: StorageType = StorageType::Table;
    type Mutability = Mutable;
}

#[derive(Default)]
pub struct Tripled(u32);

impl Template for Tripled {
    type Output = u32;
    fn build_template(&self, _context: &mut TemplateContext) -> zorv::ecs::error::Result<u32> {
        Ok(self.0 * 3)
    }
    fn clone_template(&self) -> Self {
        Tripled(self.0)
    }
}

macro_rules! declare {
    (
        $(#[$m:meta])* $vis:vis struct $name:ident<T: $b:path> { $fvis:vis $field:ident: $t:ty }
        storage = $s:literal, on_add = $h:path, require($r:path = $e:expr), #[$a:meta]
        query $query:ident<$lt:lifetime> { $qfield:ident: $qt:ty } derive($d:path)
        bundle $bundle:ident { #[$ignore:meta] $note:ident: $nt:ty }
        settings $settings:ident group = $g:expr;
        template $template:ident { $tfield:ident: $tt:ty = $p:path }
        param $param:ident<$s_lt:lifetime> { $pfield:ident: $pt:ty }
    ) => {
        $(#[$m])*
        #[derive(zorv_ecs_macros::Component)]
        #[component(storage = $s, on_add = $h)]
        #[require($r = $e)]
        #[$a]
        $vis struct $name<T: $b + Sync + 'static> {
            $fvis $field: T,
            $fvis marker: $t,
        }

        #[derive(zorv_ecs_macros::QueryData)]
        #[query_data(mutable, derive($d))]
        $vis struct $query<$lt> {
            $fvis entity: Entity,
            $fvis $qfield: $qt,
        }

        $(#[$m])*
        #[derive(zorv_ecs_macros::Bundle)]
        $vis struct $bundle {
            $fvis needed: Needed,
            #[$ignore]
            $fvis $note: $nt,
        }

        #[derive(zorv_ecs_macros::SettingsGroup)]
        #[settings_group(group = $g)]
        $vis struct $settings;

        $(#[$m])*
        #[derive(zorv_ecs_macros::FromTemplate)]
        $vis struct $template {
            #[template($p)]
            $fvis $tfield: $tt,
        }

        #[derive(zorv_ecs_macros::SystemParam)]
        $vis struct $param<$s_lt> {
            $fvis $pfield: $pt,
        }
    };
}

declare! {
    #[derive(Debug)]
    pub struct Marker<T: Send> { pub(crate) value: u8 }
    storage = "SparseSet", on_add = hook, require(Needed = Needed(7)), #[component(immutable)]
    query Movement<'w> { speed: &'w mut Speed } derive(Debug)
    bundle Pack { #[bundle(ignore)] note: u8 }
    settings Audio group = "sound";
    template Score { points: u32 = Tripled }
    param Counter<'s> { count: Local<'s, u32> }
}

fn main() {
    assert_eq!(Marker::<u8>::STORAGE_TYPE, StorageType::SparseSet);
    assert!(Marker::<u8>::on_add().is_some());
    let mut registrator = RequiredComponentsRegistrator::default();
    Marker::<u8>::register_required_components(ComponentId::new(0), &mut registrator);
    assert_eq!(
        registrator.required()[0].construct::<Needed>(),
        Some(Needed(7))
    );
    let marker = Marker {
        value: 1u8,
        marker: 2,
    };
    assert!(format!("{marker:?}").starts_with("Marker"));

    assert!(!<Movement as QueryData>::IS_READ_ONLY);
    assert!(<MovementReadOnly as QueryData>::IS_READ_ONLY);

    let mut components = ComponentsRegistrator::default();
    let needed = components.register_component::<Needed>();
    let ids: Vec<_> = <Pack as Bundle>::component_ids(&mut components).collect();
    assert_eq!(ids, vec![needed]);
    let pack = Pack {
        needed: Needed(1),
        note: 2,
    };
    assert_eq!((pack.needed.0, pack.note), (1, 2));

    assert_eq!(Audio::settings_group_name(), "sound");

    let built = ScoreTemplate { points: Tripled(2) }
        .build_template(&mut TemplateContext::new(Entity::from_raw(0)))
        .unwrap();
    assert_eq!(built.points, 6);

    fn is_param<P: zorv::ecs::system::SystemParam>() {}
    is_param::<Counter>();
}
