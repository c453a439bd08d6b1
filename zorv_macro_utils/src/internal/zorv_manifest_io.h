// The file-system side of the manifest lookup: reading bytes, checking and
// showing text, and describing the system's errors as the compiler's users
// know them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "zorv_macro_utils/src/zorv_manifest.h"

namespace zorv_macro_utils::zorv_manifest {

struct FileBytes {
  std::string bytes;
  // Of the file that was read, which a rename may have put in place after
  // the path was last looked at.
  ModifiedTime modified_time;
};

// The whole file, or none when it cannot be opened or read (missing
// permissions) or is no regular file (a directory, a FIFO, a device).
std::optional<FileBytes> read_file_bytes(const std::filesystem::path& path);

bool is_utf8(std::string_view bytes);

// The path as text: each ill-formed UTF-8 sequence shows as U+FFFD.
std::string display(const std::filesystem::path& path);

// `Os { code: 2, kind: NotFound, message: "No such file or directory" }`.
std::string debug_os_error(const std::error_code& error);

}  // namespace zorv_macro_utils::zorv_manifest
