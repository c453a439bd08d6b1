//! Items of the engine's `query` module that generated code names: the
//! world-query traits, the access sets they fill, and the leaf queries
//! `&T`, `&mut T`, `Entity`, `With<T>`, `Without<T>` and `Changed<T>`.

use core::marker::PhantomData;
use core::ops::Range;

use crate::archetype::Archetype;
use crate::change_detection::Tick;
use crate::component::{Component, ComponentId, Components, Mutable, StorageType};
use crate::entity::Entity;
use crate::storage::{Table, TableRow};
use crate::world::unsafe_world_cell::UnsafeWorldCell;
use crate::world::World;

/// The components a query reads and writes.
#[derive(Clone, Debug, Default, PartialEq, Eq)]
pub struct Access {
    reads: Vec<ComponentId>,
    writes: Vec<ComponentId>,
}

impl Access {
    pub fn add_read(&mut self, id: ComponentId) {
        if !self.reads.contains(&id) {
            self.reads.push(id);
        }
    }

    pub fn add_write(&mut self, id: ComponentId) {
        if !self.writes.contains(&id) {
            self.writes.push(id);
        }
    }

    pub fn has_read(&self, id: ComponentId) -> bool {
        self.reads.contains(&id) || self.has_write(id)
    }

    pub fn has_write(&self, id: ComponentId) -> bool {
        self.writes.contains(&id)
    }

    pub fn is_compatible(&self, other: &Access) -> bool {
        !self.writes.iter().any(|id| other.has_read(*id))
            && !other.writes.iter().any(|id| self.has_read(*id))
    }
}

/// An access together with the components an entity must have or lack.
#[derive(Clone, Debug, Default, PartialEq, Eq)]
pub struct FilteredAccess {
    access: Access,
    with: Vec<ComponentId>,
    without: Vec<ComponentId>,
}

impl FilteredAccess {
    pub fn access(&self) -> &Access {
        &self.access
    }

    pub fn add_read(&mut self, id: ComponentId) {
        self.access.add_read(id);
        self.and_with(id);
    }

    pub fn add_write(&mut self, id: ComponentId) {
        self.access.add_write(id);
        self.and_with(id);
    }

    pub fn and_with(&mut self, id: ComponentId) {
        if !self.with.contains(&id) {
            self.with.push(id);
        }
    }

    pub fn and_without(&mut self, id: ComponentId) {
        if !self.without.contains(&id) {
            self.without.push(id);
        }
    }

    pub fn with(&self) -> &[ComponentId] {
        &self.with
    }

    pub fn without(&self) -> &[ComponentId] {
        &self.without
    }
}

/// The filtered accesses of everything a system runs.
#[derive(Clone, Debug, Default)]
pub struct FilteredAccessSet {
    filtered_accesses: Vec<FilteredAccess>,
}

impl FilteredAccessSet {
    pub fn add(&mut self, access: FilteredAccess) {
        self.filtered_accesses.push(access);
    }

    pub fn filtered_accesses(&self) -> &[FilteredAccess] {
        &self.filtered_accesses
    }
}

/// One access a query makes, as `iter_access` reports it.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub enum EcsAccessType<'a> {
    Read(ComponentId),
    Write(ComponentId),
    Access(&'a Access),
}

/// Types that fetch data from a world.
///
/// # Safety
///
/// `update_component_access` must declare every component that the fetch
/// reads or writes.
pub unsafe trait WorldQuery {
    type Fetch<'w>: Clone;
    type State: Send + Sync + Sized;

    fn shrink_fetch<'wlong: 'wshort, 'wshort>(fetch: Self::Fetch<'wlong>) -> Self::Fetch<'wshort>;

    /// # Safety
    ///
    /// `state` must come from the world of `world`, which must allow the
    /// declared access.
    unsafe fn init_fetch<'w, 's>(
        world: UnsafeWorldCell<'w>,
        state: &'s Self::State,
        last_run: Tick,
        this_run: Tick,
    ) -> Self::Fetch<'w>;

    /// Whether the query fetches from tables only.
    const IS_DENSE: bool;

    /// # Safety
    ///
    /// `archetype` and `table` must belong to the world of the fetch.
    unsafe fn set_archetype<'w, 's>(
        fetch: &mut Self::Fetch<'w>,
        state: &'s Self::State,
        archetype: &'w Archetype,
        table: &'w Table,
    );

    /// # Safety
    ///
    /// `table` must belong to the world of the fetch.
    unsafe fn set_table<'w, 's>(
        fetch: &mut Self::Fetch<'w>,
        state: &'s Self::State,
        table: &'w Table,
    );

    fn update_component_access(state: &Self::State, access: &mut FilteredAccess);

    fn init_nested_access(
        state: &Self::State,
        system_name: Option<&str>,
        component_access_set: &mut FilteredAccessSet,
        world: UnsafeWorldCell<'_>,
    );

    fn init_state(world: &mut World) -> Self::State;

    /// The state, if every component the query names is registered.
    fn get_state(components: &Components) -> Option<Self::State>;

    fn matches_component_set(
        state: &Self::State,
        set_contains_id: &impl Fn(ComponentId) -> bool,
    ) -> bool;

    fn update_archetypes(state: &mut Self::State, world: UnsafeWorldCell<'_>);
}

/// Queries that yield an item per entity.
///
/// # Safety
///
/// `IS_READ_ONLY` must be true only when `fetch` writes nothing.
pub unsafe trait QueryData: WorldQuery {
    const IS_READ_ONLY: bool;
    const IS_ARCHETYPAL: bool;
    type ReadOnly: ReadOnlyQueryData<State = <Self as WorldQuery>::State>;
    type Item<'w, 's>;

    fn shrink<'wlong: 'wshort, 'wshort, 's>(
        item: Self::Item<'wlong, 's>,
    ) -> Self::Item<'wshort, 's>;

    fn provide_extra_access(
        state: &mut Self::State,
        access: &mut Access,
        available_access: &Access,
    );

    /// # Safety
    ///
    /// The fetch must have been set to the table of `table_row`.
    unsafe fn fetch<'w, 's>(
        state: &'s Self::State,
        fetch: &mut Self::Fetch<'w>,
        entity: Entity,
        table_row: TableRow,
    ) -> Option<Self::Item<'w, 's>>;

    fn iter_access(state: &Self::State) -> impl Iterator<Item = EcsAccessType<'_>>;
}

/// Query data that writes nothing.
///
/// # Safety
///
/// `fetch` must not write.
pub unsafe trait ReadOnlyQueryData: QueryData<ReadOnly = Self> {}

/// Query data that can be iterated over many entities at once.
///
/// # Safety
///
/// Items of different entities must not alias mutably.
pub unsafe trait IterQueryData: QueryData {}

/// Query data that can be fetched for one entity at a time.
///
/// # Safety
///
/// `fetch` must only touch the data of the entity asked for.
pub unsafe trait SingleEntityQueryData: QueryData {}

/// Query data whose items outlive the query state.
pub trait ReleaseStateQueryData: QueryData {
    fn release_state<'w>(item: Self::Item<'w, '_>) -> Self::Item<'w, 'static>;
}

/// Query data that matches whole archetypes: `fetch` never yields none.
pub trait ArchetypeQueryData: QueryData {}

/// Query data that can fetch a run of table rows at once.
pub trait ContiguousQueryData: ArchetypeQueryData {
    type Contiguous<'w, 's>;

    /// # Safety
    ///
    /// The fetch must have been set to the table that `entities` and
    /// `range` lie in.
    unsafe fn fetch_contiguous<'w, 's>(
        state: &'s Self::State,
        fetch: &mut Self::Fetch<'w>,
        entities: &'w [Entity],
        range: Range<u32>,
    ) -> Self::Contiguous<'w, 's>;
}

/// Queries that only decide whether an entity matches.
///
/// # Safety
///
/// `filter_fetch` must not write.
pub unsafe trait QueryFilter: WorldQuery {
    const IS_ARCHETYPAL: bool;

    /// # Safety
    ///
    /// The fetch must have been set to the table of `table_row`.
    unsafe fn filter_fetch(
        state: &Self::State,
        fetch: &mut Self::Fetch<'_>,
        entity: Entity,
        table_row: TableRow,
    ) -> bool;
}

const fn is_table<T: Component>() -> bool {
    matches!(T::STORAGE_TYPE, StorageType::Table)
}

/// How a component query uses its column: the fetches of `&T` and
/// `&mut T` are different types, so code that builds one query's fetch from
/// the other's field types does not compile.
pub struct Read;
pub struct Write;

/// The column a component query reads or writes, once its table is set.
pub struct ColumnFetch<'w, T, A> {
    column: Option<*mut T>,
    marker: PhantomData<(&'w T, A)>,
}

/// The fetch of `&T`.
pub type ReadFetch<'w, T> = ColumnFetch<'w, T, Read>;
/// The fetch of `&mut T`.
pub type WriteFetch<'w, T> = ColumnFetch<'w, T, Write>;

impl<T, A> Clone for ColumnFetch<'_, T, A> {
    fn clone(&self) -> Self {
        ColumnFetch {
            column: self.column,
            marker: PhantomData,
        }
    }
}

impl<'w, T: 'static, A> ColumnFetch<'w, T, A> {
    fn new() -> Self {
        ColumnFetch {
            column: None,
            marker: PhantomData,
        }
    }

    fn shrink<'short>(self) -> ColumnFetch<'short, T, A>
    where
        'w: 'short,
    {
        ColumnFetch {
            column: self.column,
            marker: PhantomData,
        }
    }

    fn set(&mut self, id: ComponentId, table: &'w Table) {
        self.column = table.column_ptr::<T>(id);
    }
}

/// Implements the world-query members of a query whose state is the id of
/// component `T` and which matches the archetypes that hold a `T`.
macro_rules! component_id_state {
    () => {
        fn init_nested_access(
            _state: &ComponentId,
            _system_name: Option<&str>,
            _component_access_set: &mut FilteredAccessSet,
            _world: UnsafeWorldCell<'_>,
        ) {
        }

        fn init_state(world: &mut World) -> ComponentId {
            world.register_component::<T>()
        }

        fn get_state(components: &Components) -> Option<ComponentId> {
            components.component_id::<T>()
        }

        fn matches_component_set(
            state: &ComponentId,
            set_contains_id: &impl Fn(ComponentId) -> bool,
        ) -> bool {
            set_contains_id(*state)
        }

        fn update_archetypes(_state: &mut ComponentId, _world: UnsafeWorldCell<'_>) {}
    };
}

/// Implements the world-query members that `&T` and `&mut T` share.
macro_rules! component_world_query {
    ($fetch:ident, $add:ident) => {
        const IS_DENSE: bool = is_table::<T>();

        fn shrink_fetch<'wlong: 'wshort, 'wshort>(
            fetch: Self::Fetch<'wlong>,
        ) -> Self::Fetch<'wshort> {
            fetch.shrink()
        }

        unsafe fn init_fetch<'w, 's>(
            _world: UnsafeWorldCell<'w>,
            _state: &'s ComponentId,
            _last_run: Tick,
            _this_run: Tick,
        ) -> $fetch<'w, T> {
            ColumnFetch::new()
        }

        unsafe fn set_archetype<'w, 's>(
            fetch: &mut $fetch<'w, T>,
            state: &'s ComponentId,
            _archetype: &'w Archetype,
            table: &'w Table,
        ) {
            fetch.set(*state, table);
        }

        unsafe fn set_table<'w, 's>(
            fetch: &mut $fetch<'w, T>,
            state: &'s ComponentId,
            table: &'w Table,
        ) {
            fetch.set(*state, table);
        }

        fn update_component_access(state: &ComponentId, access: &mut FilteredAccess) {
            access.$add(*state);
        }

        component_id_state!();
    };
}

// SAFETY: `&T` declares a read of its component and only reads it.
unsafe impl<T: Component> WorldQuery for &T {
    type Fetch<'w> = ReadFetch<'w, T>;
    type State = ComponentId;
    component_world_query!(ReadFetch, add_read);
}

// SAFETY: `&T` never writes.
unsafe impl<T: Component> QueryData for &T {
    const IS_READ_ONLY: bool = true;
    const IS_ARCHETYPAL: bool = true;
    type ReadOnly = Self;
    type Item<'w, 's> = &'w T;

    fn shrink<'wlong: 'wshort, 'wshort, 's>(
        item: Self::Item<'wlong, 's>,
    ) -> Self::Item<'wshort, 's> {
        item
    }

    fn provide_extra_access(
        _state: &mut ComponentId,
        _access: &mut Access,
        _available_access: &Access,
    ) {
    }

    unsafe fn fetch<'w, 's>(
        _state: &'s ComponentId,
        fetch: &mut Self::Fetch<'w>,
        _entity: Entity,
        table_row: TableRow,
    ) -> Option<Self::Item<'w, 's>> {
        // SAFETY: the caller set the fetch to the table of `table_row`.
        fetch
            .column
            .map(|column| unsafe { &*column.add(table_row.index()) })
    }

    fn iter_access(state: &ComponentId) -> impl Iterator<Item = EcsAccessType<'_>> {
        core::iter::once(EcsAccessType::Read(*state))
    }
}

// SAFETY: reads only.
// Kept out of diagnostics, which would otherwise quote this file by path.
#[diagnostic::do_not_recommend]
unsafe impl<T: Component> ReadOnlyQueryData for &T {}
// SAFETY: shared references may alias.
unsafe impl<T: Component> IterQueryData for &T {}
// SAFETY: reads only the entity's own row.
unsafe impl<T: Component> SingleEntityQueryData for &T {}

impl<T: Component> ReleaseStateQueryData for &T {
    fn release_state<'w>(item: Self::Item<'w, '_>) -> Self::Item<'w, 'static> {
        item
    }
}

impl<T: Component> ArchetypeQueryData for &T {}

impl<T: Component> ContiguousQueryData for &T {
    type Contiguous<'w, 's> = &'w [T];

    unsafe fn fetch_contiguous<'w, 's>(
        _state: &'s ComponentId,
        fetch: &mut ReadFetch<'w, T>,
        _entities: &'w [Entity],
        range: Range<u32>,
    ) -> &'w [T] {
        match fetch.column {
            // SAFETY: the caller set the fetch to the table that `range` lies in.
            Some(column) => unsafe {
                core::slice::from_raw_parts(column.add(range.start as usize), range.len())
            },
            None => &[],
        }
    }
}

// SAFETY: `&mut T` declares a write of its component.
unsafe impl<T: Component<Mutability = Mutable>> WorldQuery for &mut T {
    type Fetch<'w> = WriteFetch<'w, T>;
    type State = ComponentId;
    component_world_query!(WriteFetch, add_write);
}

// SAFETY: `IS_READ_ONLY` is false.
unsafe impl<'a, T: Component<Mutability = Mutable>> QueryData for &'a mut T {
    const IS_READ_ONLY: bool = false;
    const IS_ARCHETYPAL: bool = true;
    type ReadOnly = &'a T;
    type Item<'w, 's> = &'w mut T;

    fn shrink<'wlong: 'wshort, 'wshort, 's>(
        item: Self::Item<'wlong, 's>,
    ) -> Self::Item<'wshort, 's> {
        item
    }

    fn provide_extra_access(
        _state: &mut ComponentId,
        _access: &mut Access,
        _available_access: &Access,
    ) {
    }

    unsafe fn fetch<'w, 's>(
        _state: &'s ComponentId,
        fetch: &mut Self::Fetch<'w>,
        _entity: Entity,
        table_row: TableRow,
    ) -> Option<Self::Item<'w, 's>> {
        // SAFETY: the caller set the fetch to the table of `table_row`, and
        // the declared write keeps other queries off the column.
        fetch
            .column
            .map(|column| unsafe { &mut *column.add(table_row.index()) })
    }

    fn iter_access(state: &ComponentId) -> impl Iterator<Item = EcsAccessType<'_>> {
        core::iter::once(EcsAccessType::Write(*state))
    }
}

// SAFETY: each entity's item is its own row.
unsafe impl<T: Component<Mutability = Mutable>> IterQueryData for &mut T {}
// SAFETY: writes only the entity's own row.
unsafe impl<T: Component<Mutability = Mutable>> SingleEntityQueryData for &mut T {}

impl<T: Component<Mutability = Mutable>> ReleaseStateQueryData for &mut T {
    fn release_state<'w>(item: Self::Item<'w, '_>) -> Self::Item<'w, 'static> {
        item
    }
}

impl<T: Component<Mutability = Mutable>> ArchetypeQueryData for &mut T {}

impl<T: Component<Mutability = Mutable>> ContiguousQueryData for &mut T {
    type Contiguous<'w, 's> = &'w mut [T];

    unsafe fn fetch_contiguous<'w, 's>(
        _state: &'s ComponentId,
        fetch: &mut WriteFetch<'w, T>,
        _entities: &'w [Entity],
        range: Range<u32>,
    ) -> &'w mut [T] {
        match fetch.column {
            // SAFETY: as for `fetch`, over the rows of `range`.
            Some(column) => unsafe {
                core::slice::from_raw_parts_mut(column.add(range.start as usize), range.len())
            },
            None => &mut [],
        }
    }
}

/// Implements the world-query members of queries that read no component
/// data and whose state is `$state`, taken by `$init`/`$get`.
macro_rules! dataless_world_query {
    ($state:ty, $world:ident => $init:expr, $components:ident => $get:expr, $dense:expr) => {
        type Fetch<'w> = ();
        type State = $state;

        const IS_DENSE: bool = $dense;

        fn shrink_fetch<'wlong: 'wshort, 'wshort>(
            _fetch: Self::Fetch<'wlong>,
        ) -> Self::Fetch<'wshort> {
        }

        unsafe fn init_fetch<'w, 's>(
            _world: UnsafeWorldCell<'w>,
            _state: &'s $state,
            _last_run: Tick,
            _this_run: Tick,
        ) {
        }

        unsafe fn set_archetype<'w, 's>(
            _fetch: &mut (),
            _state: &'s $state,
            _archetype: &'w Archetype,
            _table: &'w Table,
        ) {
        }

        unsafe fn set_table<'w, 's>(_fetch: &mut (), _state: &'s $state, _table: &'w Table) {}

        fn init_nested_access(
            _state: &$state,
            _system_name: Option<&str>,
            _component_access_set: &mut FilteredAccessSet,
            _world: UnsafeWorldCell<'_>,
        ) {
        }

        fn init_state($world: &mut World) -> $state {
            $init
        }

        fn get_state($components: &Components) -> Option<$state> {
            $get
        }

        fn update_archetypes(_state: &mut $state, _world: UnsafeWorldCell<'_>) {}
    };
}

// SAFETY: reads nothing but the entity it is given.
unsafe impl WorldQuery for Entity {
    dataless_world_query!((), _world => (), _components => Some(()), true);

    fn update_component_access(_state: &(), _access: &mut FilteredAccess) {}

    fn matches_component_set(_state: &(), _set_contains_id: &impl Fn(ComponentId) -> bool) -> bool {
        true
    }
}

// SAFETY: reads nothing.
unsafe impl QueryData for Entity {
    const IS_READ_ONLY: bool = true;
    const IS_ARCHETYPAL: bool = true;
    type ReadOnly = Self;
    type Item<'w, 's> = Entity;

    fn shrink<'wlong: 'wshort, 'wshort, 's>(
        item: Self::Item<'wlong, 's>,
    ) -> Self::Item<'wshort, 's> {
        item
    }

    fn provide_extra_access(_state: &mut (), _access: &mut Access, _available_access: &Access) {}

    unsafe fn fetch<'w, 's>(
        _state: &'s (),
        _fetch: &mut Self::Fetch<'w>,
        entity: Entity,
        _table_row: TableRow,
    ) -> Option<Self::Item<'w, 's>> {
        Some(entity)
    }

    fn iter_access(_state: &()) -> impl Iterator<Item = EcsAccessType<'_>> {
        core::iter::empty()
    }
}

// SAFETY: reads nothing.
// Kept out of diagnostics, which would otherwise quote this file by path.
#[diagnostic::do_not_recommend]
unsafe impl ReadOnlyQueryData for Entity {}
// SAFETY: reads nothing.
unsafe impl IterQueryData for Entity {}
// SAFETY: reads nothing.
unsafe impl SingleEntityQueryData for Entity {}

impl ReleaseStateQueryData for Entity {
    fn release_state<'w>(item: Self::Item<'w, '_>) -> Self::Item<'w, 'static> {
        item
    }
}

impl ArchetypeQueryData for Entity {}

impl ContiguousQueryData for Entity {
    type Contiguous<'w, 's> = &'w [Entity];

    unsafe fn fetch_contiguous<'w, 's>(
        _state: &'s (),
        _fetch: &mut (),
        entities: &'w [Entity],
        range: Range<u32>,
    ) -> &'w [Entity] {
        &entities[range.start as usize..range.end as usize]
    }
}

/// Matches entities that have a `T`.
pub struct With<T>(PhantomData<T>);

/// Matches entities that lack a `T`.
pub struct Without<T>(PhantomData<T>);

/// Matches entities whose `T` may have changed since the system last ran;
/// the test engine counts every component as changed when the run differs.
pub struct Changed<T>(PhantomData<T>);

// SAFETY: reads nothing.
unsafe impl<T: Component> WorldQuery for With<T> {
    dataless_world_query!(
        ComponentId,
        world => world.register_component::<T>(),
        components => components.component_id::<T>(),
        is_table::<T>()
    );

    fn update_component_access(state: &ComponentId, access: &mut FilteredAccess) {
        access.and_with(*state);
    }

    fn matches_component_set(
        state: &ComponentId,
        set_contains_id: &impl Fn(ComponentId) -> bool,
    ) -> bool {
        set_contains_id(*state)
    }
}

// SAFETY: reads nothing.
unsafe impl<T: Component> QueryFilter for With<T> {
    const IS_ARCHETYPAL: bool = true;

    unsafe fn filter_fetch(
        _state: &ComponentId,
        _fetch: &mut (),
        _entity: Entity,
        _table_row: TableRow,
    ) -> bool {
        true
    }
}

// SAFETY: reads nothing.
unsafe impl<T: Component> WorldQuery for Without<T> {
    dataless_world_query!(
        ComponentId,
        world => world.register_component::<T>(),
        components => components.component_id::<T>(),
        is_table::<T>()
    );

    fn update_component_access(state: &ComponentId, access: &mut FilteredAccess) {
        access.and_without(*state);
    }

    fn matches_component_set(
        state: &ComponentId,
        set_contains_id: &impl Fn(ComponentId) -> bool,
    ) -> bool {
        !set_contains_id(*state)
    }
}

// SAFETY: reads nothing.
unsafe impl<T: Component> QueryFilter for Without<T> {
    const IS_ARCHETYPAL: bool = true;

    unsafe fn filter_fetch(
        _state: &ComponentId,
        _fetch: &mut (),
        _entity: Entity,
        _table_row: TableRow,
    ) -> bool {
        true
    }
}

/// The runs that `Changed<T>` compares.
#[derive(Clone, Copy)]
pub struct ChangedFetch {
    last_run: Tick,
    this_run: Tick,
}

// SAFETY: declares a read of `T` and reads nothing else.
unsafe impl<T: Component> WorldQuery for Changed<T> {
    type Fetch<'w> = ChangedFetch;
    type State = ComponentId;

    const IS_DENSE: bool = is_table::<T>();

    fn shrink_fetch<'wlong: 'wshort, 'wshort>(fetch: Self::Fetch<'wlong>) -> Self::Fetch<'wshort> {
        fetch
    }

    unsafe fn init_fetch<'w, 's>(
        _world: UnsafeWorldCell<'w>,
        _state: &'s ComponentId,
        last_run: Tick,
        this_run: Tick,
    ) -> ChangedFetch {
        ChangedFetch { last_run, this_run }
    }

    unsafe fn set_archetype<'w, 's>(
        _fetch: &mut ChangedFetch,
        _state: &'s ComponentId,
        _archetype: &'w Archetype,
        _table: &'w Table,
    ) {
    }

    unsafe fn set_table<'w, 's>(
        _fetch: &mut ChangedFetch,
        _state: &'s ComponentId,
        _table: &'w Table,
    ) {
    }

    fn update_component_access(state: &ComponentId, access: &mut FilteredAccess) {
        access.add_read(*state);
    }

    component_id_state!();
}

// SAFETY: reads nothing.
unsafe impl<T: Component> QueryFilter for Changed<T> {
    const IS_ARCHETYPAL: bool = false;

    unsafe fn filter_fetch(
        _state: &ComponentId,
        fetch: &mut ChangedFetch,
        _entity: Entity,
        _table_row: TableRow,
    ) -> bool {
        fetch.last_run != fetch.this_run
    }
}
