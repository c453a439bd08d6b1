/*
 * Resolves engine crate paths through the shared manifest: each function passes a callback, and
 * the path found inside it is what the caller gets.
 */
#include "zorv_ecs_macros/src/engine_path.h"

#include "zorv_macro_utils/src/zorv_manifest.h"

namespace zorv_ecs_macros {

using zorv_macro_utils::zorv_manifest::ZorvManifest;

zorv_syntax::Path zorv_ecs_path() {
  return ZorvManifest::shared(
      [](const ZorvManifest& manifest) { return manifest.get_path("zorv_ecs"); });
}

zorv_syntax::Path zorv_settings_path() {
  return ZorvManifest::shared(
      [](const ZorvManifest& manifest) { return manifest.get_path("zorv-settings"); });
}

}  // namespace zorv_ecs_macros
