//! Items of the engine's `entity` module that generated code names.

/// An entity's identifier.
#[derive(Clone, Copy, Debug, PartialEq, Eq, Hash, PartialOrd, Ord)]
pub struct Entity(u32);

impl Entity {
    /// Stands in for an entity not yet known.
    pub const PLACEHOLDER: Entity = Entity(u32::MAX);

    pub const fn from_raw(index: u32) -> Self {
        Entity(index)
    }

    pub const fn index(self) -> u32 {
        self.0
    }
}

impl Default for Entity {
    fn default() -> Self {
        Entity::PLACEHOLDER
    }
}

/// Turns the entities of one world into those of another.
pub trait EntityMapper {
    fn get_mapped(&mut self, source: Entity) -> Entity;
}

/// A value that holds entities and can have them mapped.
pub trait MapEntities {
    fn map_entities<E: EntityMapper>(&mut self, entity_mapper: &mut E);
}

impl MapEntities for Entity {
    fn map_entities<E: EntityMapper>(&mut self, entity_mapper: &mut E) {
        *self = entity_mapper.get_mapped(*self);
    }
}

impl<T: MapEntities> MapEntities for Option<T> {
    fn map_entities<E: EntityMapper>(&mut self, entity_mapper: &mut E) {
        if let Some(value) = self {
            value.map_entities(entity_mapper);
        }
    }
}

impl<T: MapEntities> MapEntities for Vec<T> {
    fn map_entities<E: EntityMapper>(&mut self, entity_mapper: &mut E) {
        for value in self {
            value.map_entities(entity_mapper);
        }
    }
}

/// A value that stands for one entity.
pub trait ContainsEntity {
    fn entity(&self) -> Entity;
}

impl ContainsEntity for Entity {
    fn entity(&self) -> Entity {
        *self
    }
}
