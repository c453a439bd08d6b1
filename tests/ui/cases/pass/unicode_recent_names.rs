// Letters of Unicode 15 (U+11F04, Kawi) and 16 (U+105C0, Todhri), which the
// supported rustc accepts in names: in fields that no derive reads, in
// fields and items that derives build other names from.
#![allow(uncommon_codepoints, non_camel_case_types)]

use zorv_ecs::component::{Component, StorageType};
use zorv_ecs::entity::Entity;
use zorv_ecs::message::Message;
use zorv_ecs::system::{Local, LocalBuilder, SystemParamBuilder};
use zorv_ecs::template::{Template, TemplateContext};
use zorv_ecs::world::World;
use zorv_ecs_macros::{Component, FromTemplate, Message, SettingsGroup, SystemParam};
use zorv_settings::SettingsGroup;

#[derive(Message)]
#[allow(dead_code)]
struct MF {
    f𑼄: u32,
    f𐗀: u32,
}

#[derive(Component, FromTemplate, Debug, PartialEq)]
struct 𐗀𑼄 {
    f𑼄: u32,
}

#[derive(SettingsGroup)]
#[allow(dead_code)]
struct 𑼄𐗀(u8);

#[derive(SystemParam)]
#[system_param(builder)]
struct Param𐗀<'s> {
    f𐗀: Local<'s, u32>,
}

fn is_message<M: Message>() {}

fn main() {
    is_message::<MF>();
    assert_eq!(𐗀𑼄::STORAGE_TYPE, StorageType::Table);
    let built = 𐗀𑼄Template { f𑼄: 5 }
        .build_template(&mut TemplateContext::new(Entity::from_raw(0)))
        .unwrap();
    assert_eq!(built, 𐗀𑼄 { f𑼄: 5 });
    // These letters have no case: the group's name is the item's.
    assert_eq!(𑼄𐗀::settings_group_name(), "𑼄𐗀");
    let mut world = World::new();
    let _state = Param𐗀Builder {
        f𐗀: LocalBuilder(1),
    }
    .build(&mut world);
}
