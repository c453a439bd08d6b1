use zorv_ecs_macros::SettingsGroup;

#[derive(SettingsGroup)]
#[settings_group(name = "x")]
struct UnsupportedKey;

#[derive(SettingsGroup)]
#[settings_group(group = 5)]
struct NotAString;

#[derive(SettingsGroup)]
#[settings_group(group =)]
struct NoValue;

#[derive(SettingsGroup)]
#[settings_group(file)]
struct NoEquals;

#[derive(SettingsGroup)]
#[settings_group(group = "a" key = "b")]
struct NoComma;

#[derive(SettingsGroup)]
#[settings_group]
struct NoList;

#[derive(SettingsGroup)]
#[settings_group = "g"]
struct NameValue;

#[derive(SettingsGroup)]
#[settings_group(oops)]
union BadAttributeFirst {
    a: u32,
}

fn main() {}
