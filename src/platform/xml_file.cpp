#include "platform/xml_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "platform/save_temporary.h"
#include "qvr/error.h"

namespace qvr::xml {

namespace {

namespace fs = std::filesystem;

// Bytes gathered before they go to the system: few calls, bounded memory.
constexpr std::size_t kWriteBufferSize = 1 << 16;

// The least room a read adds when a file turns out longer than it said.
constexpr std::size_t kReadGrowth = 1 << 16;

std::atomic<SaveFault> installed_fault{nullptr};

// True when the installed fault makes `step` fail; errno then holds its
// error.
bool Injected(SaveStep step) {
  const SaveFault fault = installed_fault.load();
  const int error = fault != nullptr ? fault(step) : 0;
  if (error == 0) return false;
  errno = error;
  return true;
}

[[noreturn]] void RaiseFileError(const std::string& what, const std::string& path, int error) {
  throw Error(ErrorKind::kFileError, what + " " + path + ": " + std::strerror(error));
}

// The C library allocates to read the working directory or resolve a link,
// and std::filesystem hands its failure back as an error code: memory that
// ran out there is the call's, not the file's.
void ThrowIfOutOfMemory(const std::error_code& error) {
  if (error == std::errc::not_enough_memory) throw std::bad_alloc();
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

 private:
  int fd_;
};

// The file a save replaces: the one a symbolic link names, so that the link
// survives the rename. A link that cannot be resolved (it names nothing) is
// replaced itself; one that could not be resolved for memory is not, since
// the file it names would keep the old document.
std::string ReplacedFile(const std::string& path) {
  std::error_code error;
  if (fs::is_symlink(path, error)) {
    fs::path resolved = fs::canonical(path, error);
    if (!error) return resolved;
    ThrowIfOutOfMemory(error);
  }
  return path;
}

// Gives a new file a fresh temporary name next to `target`: `attempt` tries
// one name and returns 0 or an error number; a name already taken is
// skipped. Errors name the target `named_as`.
template <typename Attempt>
std::string WithFreshTemporaryName(const fs::path& target, const std::string& named_as,
                                   Attempt attempt) {
  static std::atomic<unsigned> counter{0};
  const fs::path prefix = DirectoryOf(target) / TemporaryPrefix(target);
  for (int tries = 0; tries < 100; ++tries) {
    std::string candidate =
        prefix.string() + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int error = attempt(candidate);
    if (error == 0) return candidate;
    if (error != EEXIST) RaiseFileError("Cannot create a temporary file for", named_as, error);
  }
  RaiseFileError("Cannot create a temporary file for", named_as, EEXIST);
}

// An unnamed file in the target's directory (on the target's file system, so
// that it can be renamed over it); -1 where the file system has none. The
// mode 0666 lets the umask decide, as for any new file.
int OpenUnnamedNextTo(const fs::path& target, const std::string& named_as) {
  const int fd = Injected(SaveStep::kOpen)
                     ? -1
                     : ::open(DirectoryOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0) {
    // Locked before it has a name, so that it never shows unlocked; nothing
    // else can open it before, so the lock is had.
    LockTemporaryFile(fd);
    return fd;
  }
  if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return -1;
  RaiseFileError("Cannot create a temporary file for", named_as, errno);
}

// A named file, created exclusively so that two saves never share one.
int CreateNamedNextTo(const fs::path& target, const std::string& named_as, std::string* name) {
  int fd = -1;
  *name = WithFreshTemporaryName(target, named_as, [&](const std::string& candidate) {
    if (Injected(SaveStep::kOpen)) return errno;
    fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    // Until the lock is taken, a save cleaning up may take the new file for
    // a leftover; the name is then another's to remove.
    if (LockTemporaryFile(fd) && NamesFile(candidate, fd)) return 0;
    ::close(fd);
    fd = -1;
    return EEXIST;
  });
  return fd;
}

// Links the complete unnamed file `fd` into the directory under a temporary
// name, the step before the rename.
std::string NameUnnamed(int fd, const fs::path& target, const std::string& named_as) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return WithFreshTemporaryName(target, named_as, [&](const std::string& candidate) {
    if (Injected(SaveStep::kName)) return errno;
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return 0;
    }
    // Without /proc a privileged process can still link the descriptor.
    if (errno == ENOENT && ::linkat(fd, "", AT_FDCWD, candidate.c_str(), AT_EMPTY_PATH) == 0) {
      return 0;
    }
    return errno;
  });
}

void RequireWritable(const std::string& target, const std::string& named_as) {
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT) return;
  RaiseFileError("Cannot write", named_as, errno);
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) RaiseFileError("Cannot open", path, errno);
  // Read straight into the string, with no buffer on the stack (a host may
  // load on a thread with a small one). It starts with room for the size
  // the file gives and a byte more, so that the read which finds the end
  // needs no more room; a file that grows meanwhile, or gives no size (a
  // pipe), gets more as it comes.
  struct stat status;
  const std::size_t first_room = ::fstat(file.get(), &status) == 0 && status.st_size > 0
                                     ? static_cast<std::size_t>(status.st_size) + 1
                                     : 0;
  std::string content(first_room, '\0');
  std::size_t size = 0;
  for (;;) {
    if (size == content.size()) content.resize(size + std::max(size, kReadGrowth));
    const ssize_t count = ::read(file.get(), content.data() + size, content.size() - size);
    if (count < 0) {
      if (errno == EINTR) continue;
      RaiseFileError("Cannot read", path, errno);
    }
    if (count == 0) break;
    size += static_cast<std::size_t>(count);
  }
  content.resize(size);
  return content;
}

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  ThrowIfOutOfMemory(error);
  if (error) RaiseFileError("Cannot read the working directory to locate", path, error.value());
  return absolute;
}

ReplacementFile::ReplacementFile(const std::string& path, const std::string& named_as)
    : target_(ReplacedFile(path)), named_as_(named_as) {
  RequireWritable(target_, named_as_);
  RemoveLeftoversOfKilledSaves(target_);
  buffer_.reserve(kWriteBufferSize);
  fd_ = OpenUnnamedNextTo(target_, named_as_);
  if (fd_ < 0) fd_ = CreateNamedNextTo(target_, named_as_, &temporary_);
  struct stat existing;
  if (::stat(target_.c_str(), &existing) == 0) ::fchmod(fd_, existing.st_mode & 07777);
}

ReplacementFile::~ReplacementFile() { Discard(); }

void ReplacementFile::Write(std::string_view bytes) {
  // The buffer is filled up to its size and never grows, so no byte is
  // copied more than once on its way to the system.
  if (buffer_.size() + bytes.size() > kWriteBufferSize) FlushBuffer();
  if (bytes.size() >= kWriteBufferSize) {
    WriteAll(bytes);
  } else {
    buffer_.append(bytes);
  }
}

void ReplacementFile::FlushBuffer() {
  WriteAll(buffer_);
  buffer_.clear();
}

void ReplacementFile::WriteAll(std::string_view rest) {
  while (!rest.empty()) {
    const ssize_t written = Injected(SaveStep::kWrite) ? -1 : ::write(fd_, rest.data(), rest.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      RaiseFileError("Cannot write", named_as_, errno);
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

void ReplacementFile::Commit() {
  try {
    FlushBuffer();
    if (Injected(SaveStep::kFlush) || ::fsync(fd_) != 0) {
      RaiseFileError("Cannot flush", named_as_, errno);
    }
    if (temporary_.empty()) temporary_ = NameUnnamed(fd_, target_, named_as_);
    // A late write error may show only when the file is closed; a copy of
    // the descriptor keeps the lock, which belongs to the open file, until
    // the rename is done.
    held_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (held_ < 0) RaiseFileError("Cannot write", named_as_, errno);
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) RaiseFileError("Cannot write", named_as_, errno);
    if (Injected(SaveStep::kRename) || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
      RaiseFileError("Cannot replace", named_as_, errno);
    }
    temporary_.clear();
  } catch (...) {
    Discard();
    throw;
  }
}

void ReplacementFile::Discard() {
  // The name goes before the lock, so that no save takes it for a leftover.
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  for (int* fd : {&fd_, &held_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

SaveFault SetSaveFault(SaveFault fault) { return installed_fault.exchange(fault); }

}  // namespace qvr::xml
