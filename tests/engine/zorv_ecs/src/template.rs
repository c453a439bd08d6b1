//! Items of the engine's `template` module that generated code names.

use crate::entity::Entity;
use crate::error::Result;

/// What templates build in: the entity that receives the built values.
pub struct TemplateContext {
    entity: Entity,
}

impl TemplateContext {
    pub fn new(entity: Entity) -> Self {
        TemplateContext { entity }
    }

    pub fn entity(&self) -> Entity {
        self.entity
    }
}

/// A description of a value, from which the value is built.
pub trait Template {
    type Output;
    fn build_template(&self, context: &mut TemplateContext) -> Result<Self::Output>;
    fn clone_template(&self) -> Self;
}

/// A type with a template of its own.
pub trait FromTemplate: Sized {
    type Template: Template<Output = Self> + Default;
}

/// A template that the engine supplies for a type.
pub trait BuiltInTemplate: Sized {
    type Template: Template<Output = Self> + Default;
}

/// Holds for `[()]` only; derived `Unpin` implementations ask for it.
pub trait SpecializeFromTemplate {}

impl SpecializeFromTemplate for [()] {}

// Plain values are their own templates.
macro_rules! value_templates {
    ($($ty:ty),* $(,)?) => {$(
        impl FromTemplate for $ty {
            type Template = $ty;
        }

        impl Template for $ty {
            type Output = $ty;
            fn build_template(&self, _context: &mut TemplateContext) -> Result<$ty> {
                Ok(self.clone())
            }
            fn clone_template(&self) -> Self {
                self.clone()
            }
        }
    )*};
}

value_templates!(
    bool, char, u8, u16, u32, u64, usize, i8, i16, i32, i64, isize, f32, f64, String, Entity
);

impl<T: FromTemplate> FromTemplate for Option<T> {
    type Template = Option<T::Template>;
}

impl<T: Template> Template for Option<T> {
    type Output = Option<T::Output>;
    fn build_template(&self, context: &mut TemplateContext) -> Result<Self::Output> {
        match self {
            Some(template) => Ok(Some(template.build_template(context)?)),
            None => Ok(None),
        }
    }
    fn clone_template(&self) -> Self {
        self.as_ref().map(Template::clone_template)
    }
}

/// The built-in template of an entity: the context's entity unless one is
/// given.
#[derive(Clone, Copy, Debug, Default, PartialEq, Eq)]
pub enum EntityTemplate {
    #[default]
    Context,
    Fixed(Entity),
}

impl BuiltInTemplate for Entity {
    type Template = EntityTemplate;
}

impl Template for EntityTemplate {
    type Output = Entity;
    fn build_template(&self, context: &mut TemplateContext) -> Result<Entity> {
        match self {
            EntityTemplate::Context => Ok(context.entity()),
            EntityTemplate::Fixed(entity) => Ok(*entity),
        }
    }
    fn clone_template(&self) -> Self {
        *self
    }
}
