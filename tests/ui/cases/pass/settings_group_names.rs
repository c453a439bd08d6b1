// SettingsGroup on every item shape: the names that the settings files use.
use zorv_ecs_macros::SettingsGroup;
use zorv_settings::SettingsGroup;

#[derive(SettingsGroup)]
#[allow(dead_code)]
struct MySettings {
    test: bool,
}

#[derive(SettingsGroup)]
#[settings_group(group = "my_group")]
#[allow(dead_code)]
struct Grouped {
    test: bool,
}

#[derive(SettingsGroup)]
#[allow(dead_code)]
enum MySettingsEnum {
    Variant1,
    Variant2,
}

#[derive(SettingsGroup)]
#[settings_group(key = "my_key", file = "my_file")]
#[allow(dead_code)]
enum Keyed {
    A,
}

#[derive(SettingsGroup)]
struct XMLReader(#[allow(dead_code)] u8);

#[derive(SettingsGroup)]
#[settings_group(key = "volume")]
struct Vec3D;

#[derive(SettingsGroup)]
#[settings_group(group = "first", group = "second\tgroup")]
#[settings_group(group = "ignored")]
struct Repeated {}

#[derive(SettingsGroup)]
#[allow(dead_code)]
struct Generic<'a, T: Clone, const N: usize>
where
    T: Default,
{
    values: &'a [T; N],
}

fn names<S: SettingsGroup>() -> (&'static str, Option<&'static str>, Option<&'static str>) {
    (
        S::settings_group_name(),
        S::settings_key_name(),
        S::settings_source(),
    )
}

fn main() {
    assert_eq!(names::<MySettings>(), ("my_settings", None, None));
    assert_eq!(names::<Grouped>(), ("my_group", None, None));
    assert_eq!(
        names::<MySettingsEnum>(),
        ("my_settings_enum", Some("my_settings_enum"), None)
    );
    assert_eq!(names::<Keyed>(), ("keyed", Some("my_key"), Some("my_file")));
    assert_eq!(
        names::<XMLReader>(),
        ("xml_reader", Some("xml_reader"), None)
    );
    assert_eq!(names::<Vec3D>(), ("vec3d", Some("volume"), None));
    assert_eq!(names::<Repeated>(), ("second\tgroup", None, None));
    assert_eq!(names::<Generic<'static, u8, 4>>(), ("generic", None, None));
}
