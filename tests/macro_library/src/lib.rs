//! Macros that declare a game's items, each naming this library's own items
//! through `$crate`, wherever a derive reads a path or a type.

use zorv_ecs::component::{Component, Mutable, StorageType};
use zorv_ecs::error::Result;
use zorv_ecs::lifecycle::HookContext;
use zorv_ecs::template::{Template, TemplateContext};
use zorv_ecs::world::DeferredWorld;

pub use zorv_ecs::entity::Entity;
pub use zorv_ecs::query::With;
pub use zorv_ecs::system::Local;
pub use zorv_ecs_macros;

/// The component every declared item requires or holds.
#[derive(Default, Debug, PartialEq, Eq, Hash, Clone)]
pub struct Req(pub u32);

impl Component for Req {
    const STORAGE_TYPE: StorageType = StorageType::Table;
    type Mutability = Mutable;
}

/// A marker that components require by its default.
#[derive(Default, Debug, PartialEq)]
pub struct Tag;

impl Component for Tag {
    const STORAGE_TYPE: StorageType = StorageType::Table;
    type Mutability = Mutable;
}

pub fn make_req() -> Req {
    Req(7)
}

pub fn on_add(mut world: DeferredWorld, _context: HookContext) {
    world.log("library hook");
}

pub struct Trigger<E>(pub core::marker::PhantomData<E>);

/// A template that builds twice its value.
#[derive(Default)]
pub struct Doubled(pub u32);

impl Template for Doubled {
    type Output = u32;
    fn build_template(&self, _context: &mut TemplateContext) -> Result<u32> {
        Ok(self.0 * 2)
    }
    fn clone_template(&self) -> Self {
        Doubled(self.0)
    }
}

/// A component with requirements, a hook and a field of this library.
#[macro_export]
macro_rules! component {
    ($name:ident) => {
        #[derive($crate::zorv_ecs_macros::Component)]
        #[component(storage = "SparseSet", on_add = $crate::on_add)]
        #[require($crate::Tag, $crate::Req = $crate::make_req())]
        pub struct $name {
            pub req: $crate::Req,
        }
    };
}

/// A resource that requires this library's component.
#[macro_export]
macro_rules! resource {
    ($name:ident) => {
        #[derive($crate::zorv_ecs_macros::Resource)]
        #[require($crate::Req)]
        pub struct $name(pub $crate::Req);
    };
}

/// A message, an event with this library's trigger and an entity event.
#[macro_export]
macro_rules! events {
    ($message:ident, $event:ident, $entity_event:ident) => {
        #[derive($crate::zorv_ecs_macros::Message)]
        pub struct $message(pub $crate::Req);

        #[derive($crate::zorv_ecs_macros::Event)]
        #[event(trigger = $crate::Trigger<Self>)]
        pub struct $event {
            pub req: $crate::Req,
        }

        #[derive($crate::zorv_ecs_macros::EntityEvent)]
        #[entity_event(propagate)]
        pub struct $entity_event {
            pub entity: $crate::Entity,
            pub req: $crate::Req,
        }
    };
}

/// Query data, a query filter, a bundle and a system parameter.
#[macro_export]
macro_rules! queries {
    ($data:ident, $filter:ident, $bundle:ident, $param:ident) => {
        #[derive($crate::zorv_ecs_macros::QueryData)]
        #[query_data(mutable, derive(::core::fmt::Debug), contiguous(all))]
        pub struct $data<'w> {
            pub entity: $crate::Entity,
            pub req: &'w mut $crate::Req,
        }

        #[derive($crate::zorv_ecs_macros::QueryFilter)]
        pub struct $filter {
            pub with: $crate::With<$crate::Req>,
        }

        #[derive($crate::zorv_ecs_macros::Bundle, $crate::zorv_ecs_macros::FromWorld)]
        pub struct $bundle {
            pub req: $crate::Req,
        }

        #[derive($crate::zorv_ecs_macros::SystemParam)]
        pub struct $param<'s> {
            pub count: $crate::Local<'s, u32>,
        }
    };
}

/// Labels, entity mapping, a template and settings over this library's types.
#[macro_export]
macro_rules! others {
    ($label:ident, $set:ident, $mapped:ident, $templated:ident, $settings:ident) => {
        #[derive($crate::zorv_ecs_macros::ScheduleLabel, Clone, PartialEq, Eq, Hash, Debug)]
        pub struct $label(pub $crate::Req);

        #[derive($crate::zorv_ecs_macros::SystemSet, Clone, PartialEq, Eq, Hash, Debug)]
        pub enum $set {
            Only($crate::Req),
        }

        #[derive($crate::zorv_ecs_macros::MapEntities)]
        pub struct $mapped {
            #[entities]
            pub entity: $crate::Entity,
            pub req: $crate::Req,
        }

        #[derive($crate::zorv_ecs_macros::FromTemplate)]
        pub struct $templated {
            #[template($crate::Doubled)]
            pub value: u32,
        }

        #[derive($crate::zorv_ecs_macros::SettingsGroup)]
        #[settings_group(group = "library")]
        pub struct $settings {
            pub req: $crate::Req,
        }
    };
}
