use zorv_ecs::system::SystemChangeTick;
use zorv_ecs_macros::SystemParam;

#[derive(SystemParam)]
struct UnknownFieldKey {
    #[system_param(message = "x")]
    tick: SystemChangeTick,
}

#[derive(SystemParam)]
struct BuilderOnField {
    #[system_param(builder)]
    tick: SystemChangeTick,
}

#[derive(SystemParam)]
#[system_param(validation_message = "x")]
struct MessageOnStruct {
    tick: SystemChangeTick,
}

#[derive(SystemParam)]
struct NoList {
    #[system_param]
    tick: SystemChangeTick,
}

#[derive(SystemParam)]
#[system_param = "builder"]
struct NameValue {
    tick: SystemChangeTick,
}

#[derive(SystemParam)]
struct NoEquals {
    #[system_param(validation_message "x")]
    tick: SystemChangeTick,
}

#[derive(SystemParam)]
#[system_param(builder = true)]
struct BuilderValue {
    tick: SystemChangeTick,
}

#[derive(SystemParam)]
struct LiteralKey {
    #[system_param("x")]
    tick: SystemChangeTick,
}

// The field attribute is found before the lifetime and the struct attribute.
#[derive(SystemParam)]
#[system_param(unknown)]
struct FieldFirst<'a> {
    #[system_param(unknown)]
    tick: SystemChangeTick,
    _marker: core::marker::PhantomData<&'a ()>,
}

fn main() {}
