// Errors at the helper attributes, as a package that knows only the
// umbrella crate sees them.
use zorv_ecs_macros::{
    Component, EntityEvent, QueryData, ScheduleLabel, SettingsGroup, SystemParam,
};

#[derive(Component)]
#[component(storage = "Nowhere")]
struct Stored;

#[derive(QueryData)]
#[query_data(mutable, derive(Debug), whatever)]
struct Unknown {}

#[derive(SettingsGroup)]
#[settings_group(group = 1)]
struct NotText;

#[derive(ScheduleLabel)]
union Label {
    a: u8,
}

#[derive(SystemParam)]
enum NotAStruct {}

#[derive(EntityEvent)]
struct NoTarget;

fn main() {}
