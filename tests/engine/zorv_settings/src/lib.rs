//! The engine's settings crate, as far as generated code needs it.

/// A type whose values are loaded from and saved to the settings files.
pub trait SettingsGroup {
    /// The section that holds the type's values.
    fn settings_group_name() -> &'static str;
    /// The single key that holds the whole value; none when the type's
    /// field names are the keys.
    fn settings_key_name() -> Option<&'static str>;
    /// The file to use instead of the default one, if any.
    fn settings_source() -> Option<&'static str>;
}
