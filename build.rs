//! Builds the C++ core with CMake and links it statically into the
//! proc-macro library, together with the C++ runtime, so that the library
//! rustc loads needs nothing at run time but the C library.
//!
//! The core is compiled as a few joined units (the developer's CMake build
//! keeps one unit per file). Its libraries are kept in a cache in the target
//! directory, keyed by the sources, the build options and the compiler, so
//! that another profile of the same package reuses them.

use std::env;
use std::fs;
use std::io::ErrorKind;
use std::path::{Path, PathBuf};
use std::process::{exit, Command, Output};
use std::time::SystemTime;

// Everything the core's build reads from this package.
const SOURCES: [&str; 7] = [
    "CMakeLists.txt",
    "zorv_syntax",
    "zorv_macro_utils",
    "zorv_ecs_macro_logic",
    "zorv_ecs_macros/CMakeLists.txt",
    "zorv_ecs_macros/src",
    "build.rs",
];

// Dependants before their dependencies: the linker resolves left to right.
const LIBRARIES: [(&str, &str); 4] = [
    ("zorv_ecs_macros", "zorv_ecs_macros_core"),
    ("zorv_ecs_macro_logic", "zorv_ecs_macro_logic"),
    ("zorv_macro_utils", "zorv_macro_utils"),
    ("zorv_syntax", "zorv_syntax"),
];

// -O1 rather than CMake's -O3 for Release: the build is code generation
// bound, and -O1 takes two thirds of the time -O2 does, for derives a little
// slower (bench/micro).
const CMAKE_OPTIONS: [&str; 5] = [
    "-DCMAKE_BUILD_TYPE=Release",
    "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG",
    "-DZORV_BUILD_TESTS=OFF",
    "-DZORV_BUILD_TOOLS=OFF",
    "-DZORV_UNITY_BUILD=ON",
];

// Cache entries kept besides the one in use: enough for a few source states.
const CACHE_ENTRIES: usize = 4;

const COMPILERS: &str = "GCC 12 or Clang 14, or newer";

fn main() {
    let root = PathBuf::from(env_var("CARGO_MANIFEST_DIR"));
    let out = PathBuf::from(env_var("OUT_DIR"));
    for source in SOURCES {
        println!("cargo:rerun-if-changed={}", root.join(source).display());
    }
    for variable in ["CXX", "CXXFLAGS", "ZORV_CORE_CACHE"] {
        println!("cargo:rerun-if-env-changed={variable}");
    }

    let cxx = env::var("CXX").unwrap_or_else(|_| "c++".to_string());
    let compiler = compiler_identity(&cxx);
    let settings = format!(
        "compiler {cxx}\n{compiler}\ncxxflags {}\ngenerator {}\n{}\n",
        env::var("CXXFLAGS").unwrap_or_default(),
        generator().unwrap_or("default"),
        CMAKE_OPTIONS.join("\n"),
    );
    let key = source_key(&root, &settings);

    let libs = out.join("lib");
    let cache = cache_dir(&out);
    let cached = cache.as_ref().map(|dir| dir.join(&key));
    if !cached
        .as_deref()
        .is_some_and(|entry| copy_libraries(entry, &libs))
    {
        let build = out.join("build");
        configure(&root, &build, &settings);
        compile(&build);
        collect(&build, &libs);
        if let (Some(cache), Some(entry)) = (&cache, &cached) {
            publish(&libs, cache, entry);
        }
    }
    if let (Some(cache), Some(entry)) = (&cache, &cached) {
        prune(cache, entry);
    }
    link(&libs, &cxx);
}

fn env_var(name: &str) -> String {
    env::var(name).unwrap_or_else(|_| fail(&format!("cargo sets {name} for build scripts")))
}

// What the compiler says it is: changing `CXX`, or the compiler behind it,
// gives another build.
fn compiler_identity(cxx: &str) -> String {
    let output = Command::new(cxx).arg("--version").output();
    match output {
        Ok(output) if output.status.success() => {
            String::from_utf8_lossy(&output.stdout).trim().to_string()
        }
        Ok(_) => fail(&format!(
            "the C++ compiler `{cxx}` failed to run: install a C++20 compiler ({COMPILERS}) \
             or set CXX to one"
        )),
        Err(error) => fail(&format!(
            "the C++ compiler `{cxx}` was not found ({error}): install a C++20 compiler \
             ({COMPILERS}), such as g++ or clang++, or set CXX to one"
        )),
    }
}

fn generator() -> Option<&'static str> {
    let found = Command::new("ninja").arg("--version").output();
    found
        .is_ok_and(|output| output.status.success())
        .then_some("Ninja")
}

// A hash of every source file of the core and of the settings.
fn source_key(root: &Path, settings: &str) -> String {
    let mut files = Vec::new();
    for source in SOURCES {
        list_files(&root.join(source), &mut files);
    }
    files.sort();
    let mut hash = Fnv::new();
    hash.write(settings.as_bytes());
    for file in &files {
        let contents = fs::read(file)
            .unwrap_or_else(|error| fail(&format!("reading {}: {error}", file.display())));
        hash.write(
            file.strip_prefix(root)
                .unwrap_or(file)
                .to_string_lossy()
                .as_bytes(),
        );
        hash.write(&(contents.len() as u64).to_le_bytes());
        hash.write(&contents);
    }
    format!("{:032x}", hash.0)
}

fn list_files(path: &Path, files: &mut Vec<PathBuf>) {
    match fs::read_dir(path) {
        Ok(entries) => {
            for entry in entries.flatten() {
                list_files(&entry.path(), files);
            }
        }
        Err(_) => files.push(path.to_path_buf()),
    }
}

// 128-bit FNV-1a: stable across toolchains, unlike std's hashers.
struct Fnv(u128);

impl Fnv {
    fn new() -> Self {
        Fnv(0x6c62272e07bb014262b821756295c58d)
    }

    fn write(&mut self, bytes: &[u8]) {
        for &byte in bytes {
            self.0 ^= u128::from(byte);
            self.0 = self.0.wrapping_mul(0x0000000001000000000000000000013b);
        }
    }
}

// `<target>/zorv_ecs_macros-core`, when OUT_DIR lies where cargo puts it
// (`<target>/<profile>/build/<package>-<hash>/out`); ZORV_CORE_CACHE names
// another directory, or turns the cache off when empty.
fn cache_dir(out: &Path) -> Option<PathBuf> {
    if let Some(dir) = env::var_os("ZORV_CORE_CACHE") {
        return (!dir.is_empty()).then(|| PathBuf::from(dir));
    }
    let package = out.parent()?;
    let build = package.parent()?;
    let package_name = package.file_name()?.to_str()?;
    if build.file_name()? != "build" || !package_name.starts_with(env!("CARGO_PKG_NAME")) {
        return None;
    }
    Some(build.parent()?.parent()?.join("zorv_ecs_macros-core"))
}

// A configured build directory holds the settings it was configured with;
// one that lacks them (a configure that failed or was cut short) or holds
// others is configured afresh.
fn configure(root: &Path, build: &Path, settings: &str) {
    let stamp = build.join("zorv-configured");
    if fs::read_to_string(&stamp).is_ok_and(|done| done == settings) {
        return;
    }
    if build.exists() {
        fs::remove_dir_all(build)
            .unwrap_or_else(|error| fail(&format!("removing {}: {error}", build.display())));
    }
    require_cmake();
    let mut cmake = Command::new("cmake");
    cmake
        .arg("-S")
        .arg(root)
        .arg("-B")
        .arg(build)
        .args(CMAKE_OPTIONS);
    if let Some(generator) = generator() {
        cmake.args(["-G", generator]);
    }
    let output = run(&mut cmake, "configuring the C++ core");
    if !output.status.success() {
        let text = String::from_utf8_lossy(&output.stderr);
        if text.contains("tomlplusplus") {
            fail(
                "toml++ (3.x) was not found: install it (Debian and Ubuntu: \
                 libtomlplusplus-dev), or name its prefix in CMAKE_PREFIX_PATH",
            );
        }
        fail(&format!(
            "configuring the C++ core failed ({}); CMake's messages are above",
            output.status
        ));
    }
    fs::write(&stamp, settings)
        .unwrap_or_else(|error| fail(&format!("writing {}: {error}", stamp.display())));
}

fn require_cmake() {
    if Command::new("cmake").arg("--version").output().is_err() {
        fail(
            "`cmake` was not found on PATH: CMake 3.20 or newer is needed to build the C++ core \
             (Debian and Ubuntu: cmake, and ninja-build for a faster build)",
        );
    }
}

// Within the job count cargo gives build scripts (`cargo build -j N`). Each
// library is named: none waits for another to be built.
fn compile(build: &Path) {
    let jobs = env::var("NUM_JOBS")
        .ok()
        .and_then(|jobs| jobs.parse::<usize>().ok())
        .unwrap_or_else(|| std::thread::available_parallelism().map_or(1, |n| n.get()));
    let mut cmake = Command::new("cmake");
    cmake
        .arg("--build")
        .arg(build)
        .arg("--target")
        .args(LIBRARIES.map(|(_, name)| name))
        .arg("--parallel")
        .arg(jobs.to_string());
    let output = run(&mut cmake, "building the C++ core");
    if !output.status.success() {
        fail(&format!(
            "building the C++ core failed ({}); the compiler's messages are above. It needs a \
             C++20 compiler ({COMPILERS}); CXX chooses it",
            output.status
        ));
    }
}

// Runs `command` with its output captured, then passes the output on, so
// that cargo shows it when the build fails.
fn run(command: &mut Command, what: &str) -> Output {
    let output = command
        .output()
        .unwrap_or_else(|error| fail(&format!("{what}: {error}")));
    eprint!("{}", String::from_utf8_lossy(&output.stdout));
    eprint!("{}", String::from_utf8_lossy(&output.stderr));
    output
}

fn collect(build: &Path, libs: &Path) {
    let _ = fs::remove_dir_all(libs);
    create_dir(libs);
    for (dir, name) in LIBRARIES {
        let file = format!("lib{name}.a");
        copy(&build.join(dir).join(&file), &libs.join(&file));
    }
}

// Copies the cached libraries into `libs`; false when there are none.
fn copy_libraries(entry: &Path, libs: &Path) -> bool {
    if !entry.is_dir() {
        return false;
    }
    let _ = fs::remove_dir_all(libs);
    create_dir(libs);
    for (_, name) in LIBRARIES {
        let file = format!("lib{name}.a");
        if fs::copy(entry.join(&file), libs.join(&file)).is_err() {
            return false;
        }
    }
    let _ = fs::File::open(entry).and_then(|dir| dir.set_modified(SystemTime::now()));
    true
}

// Fills a directory of its own, then renames it into place: a reader sees
// a whole entry or none. When another build put the entry there first, its
// entry stays.
fn publish(libs: &Path, cache: &Path, entry: &Path) {
    create_dir(cache);
    let staging = cache.join(format!(".new-{}", std::process::id()));
    let _ = fs::remove_dir_all(&staging);
    create_dir(&staging);
    for (_, name) in LIBRARIES {
        let file = format!("lib{name}.a");
        copy(&libs.join(&file), &staging.join(&file));
    }
    if fs::rename(&staging, entry).is_err() {
        let _ = fs::remove_dir_all(&staging);
    }
}

// Keeps the newest few entries.
fn prune(cache: &Path, keep: &Path) {
    let Ok(entries) = fs::read_dir(cache) else {
        return;
    };
    let mut entries: Vec<(SystemTime, PathBuf)> = entries
        .flatten()
        .filter(|entry| !entry.file_name().to_string_lossy().starts_with('.'))
        .filter_map(|entry| Some((entry.metadata().ok()?.modified().ok()?, entry.path())))
        .filter(|(_, path)| path != keep)
        .collect();
    entries.sort();
    let stale = entries.len().saturating_sub(CACHE_ENTRIES - 1);
    for (_, path) in &entries[..stale] {
        let _ = fs::remove_dir_all(path);
    }
}

fn create_dir(dir: &Path) {
    fs::create_dir_all(dir)
        .unwrap_or_else(|error| fail(&format!("creating {}: {error}", dir.display())));
}

fn copy(from: &Path, to: &Path) {
    if let Err(error) = fs::copy(from, to) {
        if error.kind() == ErrorKind::NotFound {
            fail(&format!("the C++ build made no {}", from.display()));
        }
        fail(&format!("copying {}: {error}", from.display()));
    }
}

fn link(libs: &Path, cxx: &str) {
    println!("cargo:rustc-link-search=native={}", libs.display());
    for (_, name) in LIBRARIES {
        println!("cargo:rustc-link-lib=static={name}");
    }
    match static_runtime(cxx) {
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

fn fail(message: &str) -> ! {
    eprintln!("error: {message}");
    println!("cargo:warning={message}");
    exit(1);
}
