//! Builds the C++ core with CMake and links it statically into the
//! proc-macro library, together with the C++ runtime, so that the library
//! rustc loads needs nothing at run time but the C library.

use std::env;
use std::path::{Path, PathBuf};
use std::process::{exit, Command};

const SOURCE_DIRS: [&str; 5] = [
    "zorv_syntax",
    "zorv_macro_utils",
    "zorv_ecs_macro_logic",
    "zorv_ecs_macros/src",
    "CMakeLists.txt",
];

// Dependants before their dependencies: the linker resolves left to right.
const LIBRARIES: [(&str, &str); 4] = [
    ("zorv_ecs_macros", "zorv_ecs_macros_core"),
    ("zorv_ecs_macro_logic", "zorv_ecs_macro_logic"),
    ("zorv_macro_utils", "zorv_macro_utils"),
    ("zorv_syntax", "zorv_syntax"),
];

fn main() {
    let root =
        PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("cargo sets CARGO_MANIFEST_DIR"));
    let build = PathBuf::from(env::var_os("OUT_DIR").expect("cargo sets OUT_DIR")).join("build");
    for dir in SOURCE_DIRS {
        println!("cargo:rerun-if-changed={}", root.join(dir).display());
    }
    println!("cargo:rerun-if-env-changed=CXX");

    require_tool(
        "cmake",
        "--version",
        "cmake (3.20 or newer) is needed to build the C++ core",
    );
    configure(&root, &build);
    compile(&build);
    link(&build);
}

fn require_tool(tool: &str, arg: &str, why: &str) {
    if Command::new(tool).arg(arg).output().is_err() {
        fail(&format!("`{tool}` was not found on PATH: {why}"));
    }
}

fn has_tool(tool: &str) -> bool {
    Command::new(tool).arg("--version").output().is_ok()
}

fn configure(root: &Path, build: &Path) {
    if build.join("CMakeCache.txt").exists() {
        return;
    }
    let mut cmake = Command::new("cmake");
    cmake
        .arg("-S")
        .arg(root)
        .arg("-B")
        .arg(build)
        .arg("-DCMAKE_BUILD_TYPE=Release")
        .arg("-DZORV_BUILD_TESTS=OFF");
    if has_tool("ninja") {
        cmake.args(["-G", "Ninja"]);
    }
    run(
        &mut cmake,
        "configuring the C++ core failed (is a C++20 compiler and toml++ installed?)",
    );
}

fn compile(build: &Path) {
    let jobs = std::thread::available_parallelism().map_or(1, |n| n.get());
    let mut cmake = Command::new("cmake");
    cmake
        .arg("--build")
        .arg(build)
        .args(["--target", "zorv_ecs_macros_core", "--parallel"])
        .arg(jobs.to_string());
    run(&mut cmake, "building the C++ core failed");
}

fn link(build: &Path) {
    for (dir, name) in LIBRARIES {
        let dir = build.join(dir);
        if dir.join(format!("lib{name}.a")).exists() {
            println!("cargo:rustc-link-search=native={}", dir.display());
            println!("cargo:rustc-link-lib=static={name}");
        }
    }
    let cxx = env::var("CXX").unwrap_or_else(|_| "c++".to_string());
    match static_runtime(&cxx) {
        Some(dir) => {
            println!("cargo:rustc-link-search=native={}", dir.display());
            println!("cargo:rustc-link-lib=static=stdc++");
        }
        None => println!("cargo:rustc-link-lib=dylib=stdc++"),
    }
}

// The directory of libstdc++.a, when the compiler has one.
fn static_runtime(cxx: &str) -> Option<PathBuf> {
    let out = Command::new(cxx)
        .arg("-print-file-name=libstdc++.a")
        .output()
        .ok()?;
    let path = PathBuf::from(String::from_utf8(out.stdout).ok()?.trim());
    if path.is_absolute() && path.exists() {
        path.parent().map(Path::to_path_buf)
    } else {
        None
    }
}

fn run(command: &mut Command, failure: &str) {
    match command.status() {
        Ok(status) if status.success() => {}
        Ok(status) => fail(&format!("{failure} ({status}); see the output above")),
        Err(error) => fail(&format!("{failure}: {error}")),
    }
}

fn fail(message: &str) -> ! {
    eprintln!("error: {message}");
    println!("cargo:warning={message}");
    exit(1);
}
