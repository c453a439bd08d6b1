// A package directory with a manifest that names the engine crates directly,
// made once per fuzzing process, so that derives reach their code generation.
#pragma once

namespace zorv_fuzz {

// Sets CARGO_MANIFEST_DIR to the package, which is removed at exit.
void use_test_package();

}  // namespace zorv_fuzz
