#include "zorv_ecs_macros/src/engine_path.h"

#include <memory>
#include <string_view>

#include "zorv_macro_utils/src/zorv_manifest.h"

namespace zorv_ecs_macros {

using zorv_macro_utils::zorv_manifest::TomlDocument;
using zorv_macro_utils::zorv_manifest::ZorvManifest;

namespace {

// A crate's path as the last manifest document a thread met gives it: the
// derives of a crate all ask with one document, which is read again only
// when the file changes. Holding the document keeps a new one from taking
// its address.
struct KnownPath {
  std::shared_ptr<const TomlDocument> document;
  zorv_syntax::Path path;
};

zorv_syntax::Path path_of(std::string_view name, KnownPath& known) {
  return ZorvManifest::shared([&](const ZorvManifest& manifest) {
    if (known.document != manifest.manifest) {
      known.path = manifest.get_path(name);
      known.document = manifest.manifest;
    }
    return known.path;
  });
}

}  // namespace

zorv_syntax::Path zorv_ecs_path() {
  thread_local KnownPath known;
  return path_of("zorv_ecs", known);
}

zorv_syntax::Path zorv_settings_path() {
  thread_local KnownPath known;
  return path_of("zorv-settings", known);
}

}  // namespace zorv_ecs_macros
