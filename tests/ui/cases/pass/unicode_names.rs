// Names with letters of Unicode 15 (U+11F04, Kawi), 16 (U+105C0, Todhri)
// and 17 (U+10940, Sidetic) in items, fields and variants: the derives that
// make names from them compile, and names written into strings keep them.
#![allow(uncommon_codepoints, non_camel_case_types, dead_code)]

use zorv_ecs::bundle::Bundle;
use zorv_ecs::query::{QueryData, QueryFilter, With, WorldQuery};
use zorv_ecs::world::World;
use zorv_ecs_macros::{
    Bundle, Component, Message, QueryData, QueryFilter, Resource, SettingsGroup,
};
use zorv_settings::SettingsGroup;

#[derive(Component, Default)]
struct K𑼄 {
    f𐗀: u32,
}

#[derive(Component, Default)]
struct 𐥀Mark;

#[derive(Resource)]
struct R𐗀(u8);

#[derive(Message)]
enum M𑼄 {
    V𐗀,
    𐥀 { x: u8 },
}

#[derive(QueryData)]
#[query_data(mutable)]
struct Q𑼄<'a> {
    p𐗀: &'a mut K𑼄,
    m𐥀: &'a 𐥀Mark,
}

#[derive(QueryData)]
struct T𐗀<'a>(&'a K𑼄);

#[derive(QueryFilter)]
struct F𑼄 {
    with𐗀: With<𐥀Mark>,
}

#[derive(Bundle, Default)]
struct B𐗀 {
    k𑼄: K𑼄,
    𐥀: 𐥀Mark,
}

#[derive(SettingsGroup)]
struct 𐗀Group𑼄Settings;

fn main() {
    let mut world = World::new();
    let state = <Q𑼄 as WorldQuery>::init_state(&mut world);
    assert_eq!(<Q𑼄 as QueryData>::iter_access(&state).count(), 2);
    assert_eq!(<Q𑼄ReadOnly as QueryData>::iter_access(&state).count(), 2);
    assert!(<T𐗀 as WorldQuery>::get_state(world.components()).is_some());
    assert!(<F𑼄 as QueryFilter>::IS_ARCHETYPAL);
    assert_eq!(
        <B𐗀 as Bundle>::get_component_ids(world.components()).count(),
        2
    );
    let entity = world.spawn(B𐗀::default());
    assert_eq!(entity.component_ids().len(), 2);
    assert_eq!(
        <𐗀Group𑼄Settings as SettingsGroup>::settings_group_name(),
        "𐗀_group𑼄_settings"
    );
}
