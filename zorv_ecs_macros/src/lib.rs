//! Macros for deriving ECS traits.

mod bridge;
mod codec;

use proc_macro::TokenStream;

/// Implement the [`Bundle`] trait.
///
/// Works on structs; every field is itself a bundle.
///
/// ```ignore
/// #[derive(Bundle)]
/// // No `BundleFromComponents` implementation: the bundle can be inserted,
/// // but not taken back out of an entity.
/// #[bundle(ignore_from_components)]
/// struct MyBundle {
///     position: Position,
///     // Not inserted; rebuilt with `Default::default()`.
///     #[bundle(ignore)]
///     cache: Cache,
/// }
/// ```
///
/// [`Bundle`]: trait.Bundle.html
#[proc_macro_derive(Bundle, attributes(bundle))]
pub fn derive_bundle(input: TokenStream) -> TokenStream {
    bridge::derive(1, input)
}

/// Implement the [`MapEntities`] trait.
///
/// The fields marked `#[entities]` are mapped, in order, each through its own
/// `MapEntities` implementation; unmarked fields are left alone. The marker's
/// arguments, if any, are not read.
///
/// ```ignore
/// #[derive(MapEntities)]
/// struct Targets {
///     #[entities]
///     leader: Entity,
///     #[entities]
///     followers: Vec<Entity>,
///     score: u32,
/// }
/// ```
///
/// [`MapEntities`]: trait.MapEntities.html
#[proc_macro_derive(MapEntities, attributes(entities))]
pub fn derive_map_entities(input: TokenStream) -> TokenStream {
    bridge::derive(2, input)
}

/// Implement [`SystemParam`] to use a struct as a parameter in a system.
///
/// Every field is itself a system parameter.
///
/// ```ignore
/// #[derive(SystemParam)]
/// // Also generates `MyParamBuilder`, a `SystemParamBuilder` with one
/// // builder per field.
/// #[system_param(builder)]
/// struct MyParam<'w, 's> {
///     // The message reported when this field fails validation, in place
///     // of the field's own message.
///     #[system_param(validation_message = "Pick a weapon")]
///     weapon: Single<'w, 's, &'static Weapon>,
///     commands: Commands<'w, 's>,
/// }
/// ```
///
/// `builder` is read on the struct only, `validation_message` on fields only.
///
/// [`SystemParam`]: trait.SystemParam.html#derive
#[proc_macro_derive(SystemParam, attributes(system_param))]
pub fn derive_system_param(input: TokenStream) -> TokenStream {
    bridge::derive(3, input)
}

/// Implement [`QueryData`] to use a struct as a data parameter in a query.
///
/// Every field is itself query data.
///
/// ```ignore
/// #[derive(QueryData)]
/// // A read-only variant, `MyQueryReadOnly`, beside the struct. Without it
/// // every field must be read-only, so it is needed for `&mut` fields.
/// #[query_data(mutable)]
/// // Extra derives on the generated item structs (`MyQueryItem`, ...).
/// #[query_data(derive(Debug))]
/// // Contiguous item types, for fetching a run of rows at once: `mutable`
/// // for the struct, `immutable` for its read-only variant, `all` for both.
/// #[query_data(contiguous(all))]
/// struct MyQuery {
///     health: &'static mut Health,
///     name: &'static Name,
/// }
/// ```
///
/// [`QueryData`]: trait.QueryData.html
#[proc_macro_derive(QueryData, attributes(query_data))]
pub fn derive_query_data(input: TokenStream) -> TokenStream {
    bridge::derive(4, input)
}

/// Implement [`QueryFilter`] to use a struct as a filter parameter in a query.
///
/// Every field is itself a filter; the struct matches an entity when all of
/// them do. The helper attribute `#[query_filter(..)]` is accepted on the
/// struct and its fields and changes nothing.
///
/// [`QueryFilter`]: trait.QueryFilter.html
#[proc_macro_derive(QueryFilter, attributes(query_filter))]
pub fn derive_query_filter(input: TokenStream) -> TokenStream {
    bridge::derive(5, input)
}

/// Derive macro generating an impl of the trait [`ScheduleLabel`].
///
/// This does not work for unions.
///
/// [`ScheduleLabel`]: trait.ScheduleLabel.html
#[proc_macro_derive(ScheduleLabel)]
pub fn derive_schedule_label(input: TokenStream) -> TokenStream {
    bridge::derive(6, input)
}

/// Derive macro generating an impl of the trait [`SystemSet`].
///
/// This does not work for unions.
///
/// [`SystemSet`]: trait.SystemSet.html
#[proc_macro_derive(SystemSet)]
pub fn derive_system_set(input: TokenStream) -> TokenStream {
    bridge::derive(7, input)
}

/// Implement the [`Event`] trait.
///
/// ```ignore
/// #[derive(Event)]
/// // The event's trigger type; the engine's `GlobalTrigger` without it.
/// #[event(trigger = MyTrigger<Self>)]
/// struct MyEvent;
/// ```
///
/// [`Event`]: trait.Event.html
#[proc_macro_derive(Event, attributes(event))]
pub fn derive_event(input: TokenStream) -> TokenStream {
    bridge::derive(8, input)
}

/// Implement the [`EntityEvent`] trait.
///
/// ```ignore
/// #[derive(EntityEvent)]
/// // Enables propagation, which defaults to the `ChildOf` component.
/// #[entity_event(propagate)]
/// // Enables propagation with the given traversal.
/// #[entity_event(propagate = &'static ChildOf)]
/// // Always propagates.
/// #[entity_event(auto_propagate)]
/// // The trigger type, as for `Event` (not together with propagation).
/// #[entity_event(trigger = MyTrigger<Self>)]
/// struct MyEvent {
///     // The target entity: the field marked `#[event_target]`, else the
///     // field named `entity`, else the only field of a tuple struct.
///     #[event_target]
///     target: Entity,
/// }
/// ```
///
/// [`EntityEvent`]: trait.EntityEvent.html
#[proc_macro_derive(EntityEvent, attributes(entity_event, event_target))]
pub fn derive_entity_event(input: TokenStream) -> TokenStream {
    bridge::derive(9, input)
}

/// Implement the [`Message`] trait.
///
/// It has no helper attributes and works on any struct, enum or union.
///
/// [`Message`]: trait.Message.html
#[proc_macro_derive(Message)]
pub fn derive_message(input: TokenStream) -> TokenStream {
    bridge::derive(10, input)
}

/// Implement the [`Resource`] trait.
///
/// ## Immutability
///
/// ```ignore
/// #[derive(Resource)]
/// #[component(immutable)]
/// struct MyResource;
/// ```
///
/// ## Hooks
///
/// ```ignore
/// #[derive(Resource)]
/// #[component(hook_name = function)]
/// struct MyResource;
/// ```
///
/// where `hook_name` is `on_add`, `on_insert`, `on_discard`, `on_remove` or
/// `on_despawn`; `function` is a path such as `some_function::<Self>`, or a
/// call that returns a function that becomes a `ComponentHook`, such as
/// `get_closure("Hi!")`. It may be left out when the path is `Self::on_add`,
/// `Self::on_insert` and so on.
///
/// ## Required components
///
/// `#[require(..)]` takes the same list as for [`Component`]; every resource
/// also requires the engine's `IsResource`.
///
/// [`Component`]: trait.Component.html
/// [`Resource`]: trait.Resource.html
#[proc_macro_derive(Resource, attributes(component, require))]
pub fn derive_resource(input: TokenStream) -> TokenStream {
    bridge::derive(11, input)
}

/// Implement [`SettingsGroup`].
///
/// ## Group Override
///
/// ```ignore
/// #[derive(SettingsGroup)]
/// #[settings_group(group = "my_group")]
/// struct MySettings {
///     test: bool,
/// }
/// ```
///
/// ```text
/// [my_group]
/// test = true
/// ```
///
/// Several settings types may share one file, one group and even one key.
/// Fields that share a key load from that key; a value that is invalid for a
/// field's type resets that field to the type's default. When several types
/// contend for one key, which of them saves into it is not specified.
///
/// ## File Override
///
/// ```ignore
/// #[derive(SettingsGroup)]
/// #[settings_group(file = "my_file")]
/// struct MySettings {
///     test: bool,
/// }
/// ```
///
/// ## Key Override
///
/// Only valid for enums, as struct keys are always derived from the field name.
///
/// ```ignore
/// #[derive(SettingsGroup)]
/// #[settings_group(key = "my_key")]
/// enum MySettingsEnum {
///     Variant1,
///     Variant2,
/// }
/// ```
///
/// ```text
/// [my_settings_enum]
/// my_key = "variant1"
/// ```
///
/// [`SettingsGroup`]: ../zorv_settings/trait.SettingsGroup.html
#[proc_macro_derive(SettingsGroup, attributes(settings_group))]
pub fn derive_settings_group(input: TokenStream) -> TokenStream {
    bridge::derive(12, input)
}

/// Implement the [`Component`] trait.
///
/// ## Immutability
///
/// ```ignore
/// #[derive(Component)]
/// #[component(immutable)]
/// struct MyComponent;
/// ```
///
/// ## Sparse instead of table-based storage
///
/// ```ignore
/// #[derive(Component)]
/// #[component(storage = "SparseSet")]
/// struct MyComponent;
/// ```
///
/// ## Required Components
///
/// ```ignore
/// #[derive(Component)]
/// #[require(
///     A,                          // default value
///     B(1),                       // tuple struct
///     C { x: 1, ..default() },    // named-field struct
///     D::One,                     // unit struct or variant
///     E::ONE,                     // associated const
///     F::new(1),                  // constructor
///     G = make(1, 2, 3),          // arbitrary expression
/// )]
/// struct MyComponent;
/// ```
///
/// ## Relationships
///
/// ```ignore
/// #[derive(Component)]
/// #[relationship(relationship_target = Children)]
/// pub struct ChildOf {
///     // Marking the field is not necessary if there is only one.
///     #[relationship]
///     pub parent: Entity,
///     internal: u8,
/// }
///
/// #[derive(Component)]
/// #[relationship_target(relationship = ChildOf)]
/// pub struct Children(Vec<Entity>);
/// ```
///
/// To despawn the related entities when this one is despawned:
///
/// ```ignore
/// #[derive(Component)]
/// #[relationship_target(relationship = ChildOf, linked_spawn)]
/// pub struct Children(Vec<Entity>);
/// ```
///
/// A relationship may point an entity at itself:
///
/// ```ignore
/// #[derive(Component)]
/// #[relationship(relationship_target = PeopleILike, allow_self_referential)]
/// pub struct LikedBy(pub Entity);
/// ```
///
/// Recursive traversal methods such as `iter_ancestors` or `root_ancestor`
/// loop forever on an entity that points to itself.
///
/// ## Hooks
///
/// ```ignore
/// #[derive(Component)]
/// #[component(hook_name = function)]
/// struct MyComponent;
/// ```
///
/// where `hook_name` is `on_add`, `on_insert`, `on_discard`, `on_remove` or
/// `on_despawn`; `function` is a path such as `some_function::<Self>`, or a
/// call that returns a function that becomes a `ComponentHook`, such as
/// `get_closure("Hi!")`. It may be left out when the path is `Self::on_add`,
/// `Self::on_insert` and so on.
///
/// ## Ignore this component when cloning an entity
///
/// ```ignore
/// #[derive(Component)]
/// #[component(clone_behavior = Ignore)]
/// struct MyComponent;
/// ```
///
/// ## Summary ticks
///
/// ```ignore
/// #[derive(Component)]
/// #[component(summary_tick)]
/// struct MyComponent;
/// ```
///
/// ## Entity mapping
///
/// The fields marked `#[entities]` (and a relationship's entity field) are
/// mapped when the entity is mapped, as with the [`MapEntities`] derive.
/// `#[component(map_entities)]` uses the type's own `MapEntities`
/// implementation instead, and `#[component(map_entities = function)]` calls
/// `function(value, mapper)`.
///
/// [`MapEntities`]: trait.MapEntities.html
/// [`Component`]: trait.Component.html
#[proc_macro_derive(
    Component,
    attributes(component, require, relationship, relationship_target, entities)
)]
pub fn derive_component(input: TokenStream) -> TokenStream {
    bridge::derive(13, input)
}

/// Implement the [`FromWorld`] trait.
///
/// Every field is built with its own `FromWorld` implementation. A struct
/// builds itself; an enum builds its first variant marked `#[from_world]`
/// (the marker's arguments, if any, are not read); unions are refused.
///
/// ```ignore
/// #[derive(FromWorld)]
/// enum Mode {
///     Idle,
///     #[from_world]
///     Running { clock: Clock, stats: Stats },
/// }
/// ```
///
/// [`FromWorld`]: trait.FromWorld.html
#[proc_macro_derive(FromWorld, attributes(from_world))]
pub fn derive_from_world(input: TokenStream) -> TokenStream {
    bridge::derive(14, input)
}

/// Derives [`FromTemplate`].
///
/// Generates `NameTemplate`, a type of the same shape whose fields hold the
/// fields' templates, and the `Template` implementation that builds `Name`
/// from it.
///
/// ```ignore
/// #[derive(FromTemplate)]
/// struct Player {
///     // The field type's own template (`<T as FromTemplate>::Template`).
///     name: Name,
///     // The field type's built-in template (`BuiltInTemplate`).
///     #[template(built_in)]
///     health: u32,
///     // This type as the field's template.
///     #[template(my::WeaponTemplate)]
///     weapon: Weapon,
/// }
///
/// #[derive(FromTemplate)]
/// enum Stance {
///     // The variant that the template's `Default` holds.
///     #[default]
///     Standing,
///     Crouching(#[template(built_in)] f32),
/// }
/// ```
///
/// [`FromTemplate`]: trait.FromTemplate.html
#[proc_macro_derive(FromTemplate, attributes(template, default))]
pub fn derive_from_template(input: TokenStream) -> TokenStream {
    bridge::derive(15, input)
}
