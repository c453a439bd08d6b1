//! Builds the echo library and the C++ core it uses with CMake, in release
//! mode as the crate's own build script does, and links them statically.

use std::env;
use std::path::PathBuf;
use std::process::Command;

// Dependants before their dependencies: the linker resolves left to right.
const LIBRARIES: [(&str, &str); 5] = [
    ("bench/echo", "zorv_bench_echo"),
    ("zorv_ecs_macros", "zorv_ecs_macros_core"),
    ("zorv_ecs_macro_logic", "zorv_ecs_macro_logic"),
    ("zorv_macro_utils", "zorv_macro_utils"),
    ("zorv_syntax", "zorv_syntax"),
];

fn main() {
    let here = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("cargo sets it"));
    let root = here.join("../..").canonicalize().expect("the repository");
    let build = PathBuf::from(env::var_os("OUT_DIR").expect("cargo sets it")).join("build");
    for dir in [
        "zorv_syntax",
        "zorv_macro_utils",
        "zorv_ecs_macro_logic",
        "zorv_ecs_macros/src",
    ] {
        println!("cargo:rerun-if-changed={}", root.join(dir).display());
    }
    println!("cargo:rerun-if-changed={}", here.join("echo.cpp").display());

    let mut configure = Command::new("cmake");
    configure
        .arg("-S")
        .arg(&root)
        .arg("-B")
        .arg(&build)
        .args(["-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"])
        .args(["-DZORV_BUILD_TESTS=OFF", "-DZORV_BUILD_BENCH=ON"]);
    run(&mut configure);
    let mut compile = Command::new("cmake");
    compile
        .arg("--build")
        .arg(&build)
        .args(["--target", "zorv_bench_echo"]);
    run(&mut compile);

    for (dir, name) in LIBRARIES {
        println!(
            "cargo:rustc-link-search=native={}",
            build.join(dir).display()
        );
        println!("cargo:rustc-link-lib=static={name}");
    }
    link_runtime();
}

// libstdc++ statically when the compiler has the archive, as the crate does.
fn link_runtime() {
    let out = Command::new("c++")
        .arg("-print-file-name=libstdc++.a")
        .output()
        .expect("a C++ compiler");
    let path = PathBuf::from(String::from_utf8_lossy(&out.stdout).trim());
    match path
        .parent()
        .filter(|_| path.is_absolute() && path.exists())
    {
        Some(dir) => {
            println!("cargo:rustc-link-search=native={}", dir.display());
            println!("cargo:rustc-link-lib=static=stdc++");
        }
        None => println!("cargo:rustc-link-lib=dylib=stdc++"),
    }
}

fn run(command: &mut Command) {
    let status = command.status().expect("cmake runs");
    if !status.success() {
        panic!("{command:?} failed ({status})");
    }
}
