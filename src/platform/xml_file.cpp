#include "platform/xml_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "qvr/error.h"

namespace qvr::xml {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void RaiseFileError(const std::string& what, const std::string& path, int error) {
  throw Error(ErrorKind::kFileError, what + " " + path + ": " + std::strerror(error));
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  // Closes now, reporting the error a late write may only show here.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// The file a save replaces: the one a symbolic link names, so that the link
// survives the rename.
fs::path ReplacedFile(const std::string& path) {
  std::error_code error;
  if (fs::is_symlink(path, error)) {
    fs::path resolved = fs::canonical(path, error);
    if (!error) return resolved;
  }
  return fs::path(path);
}

// A new file next to `target`, created exclusively so that two saves never
// share one. The mode 0666 lets the umask decide, as for any new file.
int CreateTemporaryNextTo(const fs::path& target, fs::path* temporary) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = target;
    candidate.replace_filename("." + target.filename().string() + ".saving-" +
                               std::to_string(::getpid()) + "-" + std::to_string(counter++));
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      *temporary = candidate;
      return fd;
    }
    if (errno != EEXIST) RaiseFileError("Cannot create a temporary file for", target, errno);
  }
  RaiseFileError("Cannot create a temporary file for", target, EEXIST);
}

void WriteAll(int fd, std::string_view bytes, const fs::path& path) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      RaiseFileError("Cannot write", path, errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) RaiseFileError("Cannot open", path, errno);
  std::string content;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      RaiseFileError("Cannot read", path, errno);
    }
    if (count == 0) return content;
    content.append(buffer, static_cast<std::size_t>(count));
  }
}

void ReplaceWholeFile(const std::string& path, std::string_view bytes) {
  const fs::path target = ReplacedFile(path);
  fs::path temporary;
  Descriptor file(CreateTemporaryNextTo(target, &temporary));
  try {
    struct stat existing;
    if (::stat(target.c_str(), &existing) == 0) ::fchmod(file.get(), existing.st_mode & 07777);
    WriteAll(file.get(), bytes, temporary);
    if (::fsync(file.get()) != 0) RaiseFileError("Cannot flush", temporary, errno);
    if (file.Close() != 0) RaiseFileError("Cannot write", temporary, errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
      RaiseFileError("Cannot replace", target, errno);
    }
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
}

}  // namespace qvr::xml
