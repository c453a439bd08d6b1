//! Derives in a package whose manifest lists both `zorv` and `zorv-settings`.

use zorv::ecs::component::{Component, StorageType};
use zorv::ecs::schedule::ScheduleLabel;
use zorv_ecs_macros::{Component, ScheduleLabel, SettingsGroup};
use zorv_settings::SettingsGroup;

#[derive(SettingsGroup)]
#[settings_group(group = "audio")]
#[allow(dead_code)]
struct Audio {
    volume: f32,
}

#[derive(Component)]
#[component(storage = "SparseSet")]
struct Marker;

#[derive(ScheduleLabel, Clone, PartialEq, Eq, Hash, Debug)]
struct Update;

#[test]
fn settings_through_their_crate_and_the_rest_through_the_umbrella() {
    assert_eq!(Audio::settings_group_name(), "audio");
    assert_eq!(Marker::STORAGE_TYPE, StorageType::SparseSet);
    let label: Box<dyn ScheduleLabel> = Box::new(Update);
    assert_eq!(format!("{:?}", label.dyn_clone()), "Update");
}
