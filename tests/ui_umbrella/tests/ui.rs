//! One file per case: `cases/pass/*.rs` must build and run (`cases/fail/*.rs`,
//! when there are any, must fail with the diagnostics of the `.stderr` file
//! beside it; `TRYBUILD=overwrite` writes them).

#[test]
fn ui() {
    let t = trybuild::TestCases::new();
    t.pass("cases/pass/*.rs");
    t.compile_fail("cases/fail/*.rs");
}
