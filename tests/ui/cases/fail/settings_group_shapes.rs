use zorv_ecs_macros::SettingsGroup;

#[derive(SettingsGroup)]
#[settings_group(key = "k")]
struct Named {
    a: u8,
}

#[derive(SettingsGroup)]
#[settings_group(key = "k")]
struct Empty {}

#[derive(SettingsGroup)]
union Bits {
    a: u32,
}

fn main() {}
