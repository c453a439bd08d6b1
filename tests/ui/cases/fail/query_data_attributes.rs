// Every way a `query_data` attribute or the item's shape is rejected.
use zorv_ecs_macros::QueryData;

#[derive(QueryData)]
#[query_data(foo)]
struct UnknownKey;

#[derive(QueryData)]
#[query_data(Mutable)]
struct WrongCase;

#[derive(QueryData)]
#[query_data(self::mutable)]
struct PathKey;

#[derive(QueryData)]
#[query_data(contiguous(both))]
struct UnknownTarget;

#[derive(QueryData)]
#[query_data(mutable)]
#[query_data(derive(Debug), bad)]
struct SecondAttribute;

#[derive(QueryData)]
#[query_data]
struct NoList;

#[derive(QueryData)]
#[query_data = "mutable"]
struct NameValue;

#[derive(QueryData)]
#[query_data(mutable = true)]
struct FlagWithValue;

#[derive(QueryData)]
#[query_data(derive(Debug = b))]
struct DeriveWithValue;

#[derive(QueryData)]
#[query_data(derive())]
struct EmptyDerive;

#[derive(QueryData)]
#[query_data(contiguous)]
struct ContiguousWithoutList;

#[derive(QueryData)]
#[query_data("mutable")]
struct LiteralKey;

#[derive(QueryData)]
#[query_data(foo)]
enum BadAttributeFirst {}

#[derive(QueryData)]
enum Choice {
    A,
}

#[derive(QueryData)]
union Bits {
    a: u32,
}

fn main() {}
