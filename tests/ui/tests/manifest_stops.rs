//! Derives that stop on the package manifest. Cargo cannot build a package
//! whose manifest is broken, so these run rustc by hand on one item, with
//! CARGO_MANIFEST_DIR pointing wherever the case needs and the proc-macro
//! library that cargo built for this test.

use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;

struct Case {
    name: &'static str,
    // Prepares the manifest directory; none leaves CARGO_MANIFEST_DIR unset.
    manifest: Option<fn(&Path)>,
    message: fn(&Path) -> String,
}

fn manifest_path(dir: &Path) -> String {
    format!("{}/Cargo.toml", dir.display())
}

const CASES: [Case; 5] = [
    Case {
        name: "unset",
        manifest: None,
        message: |_| "CARGO_MANIFEST_DIR is not defined.".to_string(),
    },
    Case {
        name: "missing",
        manifest: Some(|_| {}),
        message: |dir| {
            format!(
                "Cargo manifest does not exist at path {}",
                manifest_path(dir)
            )
        },
    },
    Case {
        name: "invalid_toml",
        manifest: Some(|dir| fs::write(dir.join("Cargo.toml"), "[package\nname = 1").unwrap()),
        message: |dir| format!("Failed to parse cargo manifest: {}", manifest_path(dir)),
    },
    Case {
        name: "not_utf8",
        manifest: Some(|dir| {
            fs::write(dir.join("Cargo.toml"), b"[package]\nname = \"\xff\"\n").unwrap()
        }),
        message: |dir| format!("Unable to read cargo manifest: {}", manifest_path(dir)),
    },
    Case {
        name: "directory",
        manifest: Some(|dir| fs::create_dir(dir.join("Cargo.toml")).unwrap()),
        message: |dir| format!("Unable to read cargo manifest: {}", manifest_path(dir)),
    },
];

const ITEM: &str = "#[derive(zorv_ecs_macros::Message)]\npub struct Ping;\n";

// The proc-macro library beside this test's own executable; the newest one
// if earlier builds left others.
fn proc_macro_library() -> PathBuf {
    let exe = std::env::current_exe().unwrap();
    let deps = exe.parent().unwrap();
    fs::read_dir(deps)
        .unwrap()
        .filter_map(|entry| entry.ok().map(|entry| entry.path()))
        .filter(|path| {
            let name = path.file_name().unwrap().to_string_lossy();
            name.starts_with("libzorv_ecs_macros-") && name.ends_with(".so")
        })
        .max_by_key(|path| fs::metadata(path).and_then(|m| m.modified()).ok())
        .expect("cargo builds zorv_ecs_macros for this test")
}

fn stderr_of_rustc(work: &Path, manifest_dir: Option<&Path>) -> String {
    let source = work.join("item.rs");
    fs::write(&source, ITEM).unwrap();
    let mut rustc = Command::new(std::env::var_os("RUSTC").unwrap_or_else(|| "rustc".into()));
    rustc
        .args([
            "--edition",
            "2021",
            "--crate-type",
            "lib",
            "--emit",
            "metadata",
            "--out-dir",
        ])
        .arg(work)
        .arg("--extern")
        .arg(format!(
            "zorv_ecs_macros={}",
            proc_macro_library().display()
        ))
        .arg(&source)
        .env_remove("CARGO_MANIFEST_DIR");
    if let Some(dir) = manifest_dir {
        rustc.env("CARGO_MANIFEST_DIR", dir);
    }
    let output = rustc.output().expect("rustc runs");
    assert!(!output.status.success(), "rustc accepted the item");
    String::from_utf8_lossy(&output.stderr).into_owned()
}

#[test]
fn derives_stop_with_the_manifest_message() {
    let root = std::env::temp_dir().join(format!("zorv-manifest-stops-{}", std::process::id()));
    for case in &CASES {
        let work = root.join(case.name);
        let manifest_dir = work.join("package");
        fs::create_dir_all(&manifest_dir).unwrap();
        if let Some(prepare) = case.manifest {
            prepare(&manifest_dir);
        }
        let stderr = stderr_of_rustc(&work, case.manifest.map(|_| manifest_dir.as_path()));
        let expected = format!("message: {}\n", (case.message)(&manifest_dir));
        assert!(
            stderr.contains("proc-macro derive panicked") && stderr.contains(&expected),
            "case {}: expected {expected:?} in:\n{stderr}",
            case.name
        );
    }
    fs::remove_dir_all(&root).unwrap();
}
