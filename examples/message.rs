#[derive(Message)]
pub struct Scored<T: Clone>
where
    T: Default,
{
    pub points: T,
}
