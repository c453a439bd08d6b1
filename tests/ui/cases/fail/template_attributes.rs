use zorv_ecs_macros::FromTemplate;

#[derive(FromTemplate)]
struct NoList(#[template] u8);

#[derive(FromTemplate)]
struct NameValue(#[template = "u8"] u8);

#[derive(FromTemplate)]
struct Empty(#[template()] u8);

#[derive(FromTemplate)]
struct LeadingColons(#[template(::Tpl)] u8);

#[derive(FromTemplate)]
struct Keyword(#[template(crate::Tpl)] u8);

#[derive(FromTemplate)]
struct Unfinished(#[template(Tpl::)] u8);

#[derive(FromTemplate)]
struct AfterBuiltIn(#[template(built_in, x)] u8);

#[derive(FromTemplate)]
struct AfterPath(#[template(Tpl(u8))] u8);

#[derive(FromTemplate)]
enum InAVariant {
    #[default]
    A,
    B {
        #[template(1)]
        b: u8,
    },
}

fn main() {}
