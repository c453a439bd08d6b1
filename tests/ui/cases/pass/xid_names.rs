// Names that rustc accepts though not every character is a letter or a
// digit: Thai with vowel and tone marks, a middle dot, a script letter and
// a combining accent, as item, field and variant names, in names the
// derives read and in the names they make from them.
#![allow(uncommon_codepoints, mixed_script_confusables, non_camel_case_types)]

use zorv_ecs::component::{Component, StorageType};
use zorv_ecs::entity::{Entity, EntityMapper, MapEntities};
use zorv_ecs::event::{EntityEvent, Event, GlobalTrigger};
use zorv_ecs::message::Message;
use zorv_ecs::query::{QueryData, WorldQuery};
use zorv_ecs::schedule::ScheduleLabel;
use zorv_ecs::system::{Local, LocalBuilder, SystemParamBuilder};
use zorv_ecs::template::{Template, TemplateContext};
use zorv_ecs::world::World;
use zorv_ecs_macros::{
    Component, EntityEvent, Event, FromTemplate, MapEntities, Message, QueryData, ScheduleLabel,
    SettingsGroup, SystemParam,
};
use zorv_settings::SettingsGroup;

#[derive(Message)]
struct ผู้เล่น;

#[derive(Component, FromTemplate, Debug, PartialEq)]
#[component(storage = "SparseSet")]
struct A·B {
    ค่า: u32,
    x́: u8,
}

#[derive(Event)]
struct ℘;

#[derive(EntityEvent)]
struct ชน {
    #[event_target]
    เป้า: Entity,
}

#[derive(QueryData)]
#[query_data(derive(Debug))]
struct ข้อมูล<'w> {
    ตำแหน่ง: &'w A·B,
    x́: Entity,
}

#[derive(SystemParam)]
#[system_param(builder)]
struct พารามิเตอร์<'s> {
    นับ: Local<'s, u32>,
}

#[derive(MapEntities)]
struct ลิงก์ {
    #[entities]
    ผู้: Entity,
}

#[derive(ScheduleLabel, FromTemplate, Clone, PartialEq, Eq, Hash, Debug)]
enum ระยะ {
    #[default]
    ต้น,
    ปลาย·ทาง(u8),
}

#[derive(SettingsGroup)]
#[allow(dead_code)]
struct ตั้งค่า {
    x́: u8,
}

fn is_message<M: Message>() {}

struct Shift;

impl EntityMapper for Shift {
    fn get_mapped(&mut self, source: Entity) -> Entity {
        Entity::from_raw(source.index() + 1)
    }
}

fn main() {
    is_message::<ผู้เล่น>();
    assert_eq!(A·B::STORAGE_TYPE, StorageType::SparseSet);
    let _: <℘ as Event>::Trigger<'static> = GlobalTrigger;
    let hit = ชน {
        เป้า: Entity::from_raw(4),
    };
    assert_eq!(hit.event_target(), Entity::from_raw(4));

    // The names made from the item's: the template, the items of a query,
    // the builder.
    let mut context = TemplateContext::new(Entity::from_raw(0));
    let built = A·BTemplate {
        ค่า: 3, x́: 1
    }
    .build_template(&mut context)
    .unwrap();
    assert_eq!(
        built,
        A·B {
            ค่า: 3, x́: 1
        }
    );
    assert_eq!(
        ระยะTemplate::default()
            .build_template(&mut context)
            .unwrap(),
        ระยะ::ต้น
    );
    assert!(<ข้อมูล as QueryData>::IS_READ_ONLY);
    let mut world = World::new();
    assert!(<ข้อมูล as WorldQuery>::get_state(world.components()).is_none());
    let _: Option<ข้อมูลItem> = None;
    let _state = พารามิเตอร์Builder {
        นับ: LocalBuilder(2),
    }
    .build(&mut world);

    let mut link = ลิงก์ {
        ผู้: Entity::from_raw(1),
    };
    link.map_entities(&mut Shift);
    assert_eq!(link.ผู้, Entity::from_raw(2));

    let label: Box<dyn ScheduleLabel> = Box::new(ระยะ::ปลาย·ทาง(1));
    assert_eq!(format!("{:?}", label.dyn_clone()), "ปลาย·ทาง(1)");
    // Thai has no case: the group's name is the item's.
    assert_eq!(ตั้งค่า::settings_group_name(), "ตั้งค่า");
}
