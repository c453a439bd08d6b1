// Labels and settings groups in a package that knows only the umbrella crate.
use zorv::ecs::schedule::{ScheduleLabel, SystemSet};
use zorv::settings::SettingsGroup;
use zorv_ecs_macros::{ScheduleLabel, SettingsGroup, SystemSet};

#[derive(ScheduleLabel, SystemSet, Clone, PartialEq, Eq, Hash, Debug)]
enum Stage {
    First,
    Then(u8),
}

#[derive(SettingsGroup)]
#[settings_group(file = "audio")]
#[allow(dead_code)]
struct AudioSettings {
    volume: f32,
}

fn main() {
    let label: Box<dyn ScheduleLabel> = Box::new(Stage::Then(2));
    assert_eq!(format!("{:?}", label.dyn_clone()), "Then(2)");
    let set: Box<dyn SystemSet> = Box::new(Stage::First);
    assert_eq!(format!("{:?}", set.clone()), "First");
    assert_eq!(AudioSettings::settings_group_name(), "audio_settings");
    assert_eq!(AudioSettings::settings_key_name(), None);
    assert_eq!(AudioSettings::settings_source(), Some("audio"));
}
