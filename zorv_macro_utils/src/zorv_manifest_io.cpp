/*
 * Reads a manifest through POSIX calls and renders paths and system errors as text for messages.
 * One UTF-8 scanner, first_sequence, serves both is_utf8, which gives up at the first ill-formed
 * sequence, and display, which replaces it and goes on. The time taken from the open descriptor
 * and the time taken by path go through the same conversion, so the two can be compared for
 * equality.
 */
#include "zorv_macro_utils/src/internal/zorv_manifest_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <utility>

#include "zorv_macro_utils/src/internal/zorv_manifest_file.h"

namespace zorv_macro_utils::zorv_manifest {

namespace {

// Sole owner of a descriptor. A copy would close the same number twice, and by then the number may
// belong to another file.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    // A failed open leaves -1 here, and there is nothing to close.
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// The sequence at the start of `bytes`: well-formed with its length, or
// ill-formed with the length of its longest well-formed prefix (at least 1),
// which is what one replacement character stands for.
struct Sequence {
  bool well_formed;
  size_t length;
};

// `bytes` must not be empty. The lead byte fixes how many continuation bytes follow and may narrow
// the range of the first of them. E2 82 AC gives {true, 3}; E2 82 41 gives {false, 2}, so the 41
// is then read afresh as `A`.
Sequence first_sequence(std::string_view bytes) {
  auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {true, 1};
  size_t continuation;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuation = 1;
  } else if (lead == 0xE0) {
    // A second byte below A0 would encode a value under U+0800, which has a shorter form.
    continuation = 2, low = 0xA0;
  } else if (lead == 0xED) {
    continuation = 2, high = 0x9F;  // no surrogates
  } else if (lead >= 0xE1 && lead <= 0xEF) {
    continuation = 2;
  } else if (lead == 0xF0) {
    // Below 90 the value would be under U+10000, which fits in three bytes.
    continuation = 3, low = 0x90;
  } else if (lead >= 0xF1 && lead <= 0xF3) {
    continuation = 3;
  } else if (lead == 0xF4) {
    continuation = 3, high = 0x8F;  // nothing past U+10FFFF
  } else {
    // A stray continuation byte (80 to BF), C0 or C1, which could only start overlong forms, or F5
    // and above.
    return {false, 1};
  }
  for (size_t i = 1; i <= continuation; ++i) {
    // The text ends inside the sequence; the `i` bytes seen so far form the prefix.
    if (i >= bytes.size()) return {false, i};
    auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < low || byte > high) return {false, i};
    // The narrowed range holds for the second byte only; later ones may be anything from 80 to BF.
    low = 0x80, high = 0xBF;
  }
  return {true, continuation + 1};
}

// The names are those of Rust's std::io::ErrorKind, so a message reads like the Debug output of a
// Rust I/O error.
const char* error_kind(int code) {
  switch (code) {
    case EPERM:
    case EACCES:
      return "PermissionDenied";
    case ENOENT:
      return "NotFound";
    case EINTR:
      return "Interrupted";
    case E2BIG:
      return "ArgumentListTooLong";
    // EWOULDBLOCK has the same value on Linux, where a case of its own would be a duplicate label.
    case EAGAIN:
      return "WouldBlock";
    case ENOMEM:
      return "OutOfMemory";
    case EBUSY:
      return "ResourceBusy";
    case EEXIST:
      return "AlreadyExists";
    case EXDEV:
      return "CrossesDevices";
    case ENOTDIR:
      return "NotADirectory";
    case EISDIR:
      return "IsADirectory";
    case EINVAL:
      return "InvalidInput";
    case ETXTBSY:
      return "ExecutableFileBusy";
    case EFBIG:
      return "FileTooLarge";
    case ENOSPC:
      return "StorageFull";
    case ESPIPE:
      return "NotSeekable";
    case EROFS:
      return "ReadOnlyFilesystem";
    case EMLINK:
      return "TooManyLinks";
    case EPIPE:
      return "BrokenPipe";
    case EDEADLK:
      return "Deadlock";
    case ENAMETOOLONG:
      return "InvalidFilename";
    case ENOSYS:
      return "Unsupported";
    case ENOTEMPTY:
      return "DirectoryNotEmpty";
    case ELOOP:
      return "FilesystemLoop";
    case EADDRINUSE:
      return "AddrInUse";
    case EADDRNOTAVAIL:
      return "AddrNotAvailable";
    case ENETDOWN:
      return "NetworkDown";
    case ENETUNREACH:
      return "NetworkUnreachable";
    case ECONNABORTED:
      return "ConnectionAborted";
    case ECONNRESET:
      return "ConnectionReset";
    case ENOTCONN:
      return "NotConnected";
    case ETIMEDOUT:
      return "TimedOut";
    case ECONNREFUSED:
      return "ConnectionRefused";
    case EHOSTUNREACH:
      return "HostUnreachable";
    case ESTALE:
      return "StaleNetworkFileHandle";
    case EDQUOT:
      return "QuotaExceeded";
    default:
      return "Uncategorized";
  }
}

ModifiedTime modified_time_of(const struct stat& status) {
  return {status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

std::string debug_string(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::optional<FileBytes> read_file_bytes(const std::filesystem::path& path) {
  // Opening a FIFO without O_NONBLOCK waits for a writer; reading a device
  // may never end. Only a regular file is read, and it never blocks.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.get() < 0) return std::nullopt;
  struct stat status;
  // The check is made on the open descriptor, not the path, so it describes the very file that is
  // read even if the path is replaced meanwhile.
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  // The time is taken before the first read. If the file is written during the reading, its newer
  // time no longer matches this one, and the cached entry counts as stale.
  FileBytes file_bytes{{}, modified_time_of(status)};
  std::string& bytes = file_bytes.bytes;
  char buffer[8192];
  for (;;) {
    ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n == 0) return file_bytes;
    if (n < 0) {
      // A signal arrived before any data was read; nothing is lost by trying again.
      if (errno == EINTR) continue;
      // Any other error discards what was read so far, so a caller never gets a partial file.
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
}

// On failure the returned time is all zeros and means nothing; callers must look at `error` first.
ModifiedTime get_manifest_modified_time(const std::filesystem::path& path, std::error_code& error) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) {
    error.assign(errno, std::system_category());
    return {};
  }
  // Drops an error left in the variable by an earlier call.
  error.clear();
  return modified_time_of(status);
}

// Empty input counts as valid.
bool is_utf8(std::string_view bytes) {
  while (!bytes.empty()) {
    Sequence sequence = first_sequence(bytes);
    if (!sequence.well_formed) return false;
    bytes.remove_prefix(sequence.length);
  }
  return true;
}

std::string display(const std::filesystem::path& path) {
  std::string_view bytes = path.native();
  std::string out;
  while (!bytes.empty()) {
    Sequence sequence = first_sequence(bytes);
    if (sequence.well_formed) {
      out.append(bytes.substr(0, sequence.length));
    } else {
      // U+FFFD in UTF-8. The bytes `a`, FF, `b` come out as `a`, one replacement character, `b`.
      out += "\xEF\xBF\xBD";
    }
    // The length is at least 1 even for an ill-formed sequence, so the loop always ends.
    bytes.remove_prefix(sequence.length);
  }
  return out;
}

// For ENOENT on Linux: `Os { code: 2, kind: NotFound, message: "No such file or directory" }`.
std::string debug_os_error(const std::error_code& error) {
  return "Os { code: " + std::to_string(error.value()) + ", kind: " + error_kind(error.value()) +
         ", message: " + debug_string(error.message()) + " }";
}

}  // namespace zorv_macro_utils::zorv_manifest
