fn main() {
    print!("{}", probe::xid_tables!());
}
