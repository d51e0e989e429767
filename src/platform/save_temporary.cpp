#include "platform/save_temporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/text.h"

namespace qvr::xml {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemporaryPrefix = ".qvr-saving-";

// FNV-1a over 64 bits, in 16 hex digits: small, and the same in every
// process, on every machine and in every version, as the names require.
std::string NameDigest(std::string_view name) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const unsigned char byte : name) {
    hash ^= byte;
    hash *= 0x100000001b3u;
  }
  std::string digits(16, '0');
  for (auto at = digits.rbegin(); at != digits.rend(); ++at, hash >>= 4) {
    *at = "0123456789abcdef"[hash & 0xf];
  }
  return digits;
}

// The prefix earlier versions gave the temporary files of `target`; files so
// named may still be left over from a killed save.
std::string LegacyTemporaryPrefix(const fs::path& target) {
  return Concat({".", target.filename().string(), ".saving-"});
}

// The process that named a temporary file "PREFIX<pid>-<n>"; 0 when `name`
// is no such file.
pid_t TemporaryFileOwner(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return 0;
  name.remove_prefix(prefix.size());
  pid_t pid = 0;
  const char* end = name.data() + name.size();
  const auto [after_pid, error] = std::from_chars(name.data(), end, pid);
  if (error != std::errc() || pid <= 0 || after_pid == end || *after_pid != '-') return 0;
  const std::string_view counter(after_pid + 1, static_cast<std::size_t>(end - after_pid - 1));
  if (counter.empty() || counter.find_first_not_of("0123456789") != std::string_view::npos)
    return 0;
  return pid;
}

// True when `name` in `directory` names the open file `fd`.
bool NamesFileIn(int directory, const char* name, int fd) {
  struct stat named, opened;
  return ::fstatat(directory, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         ::fstat(fd, &opened) == 0 && named.st_dev == opened.st_dev &&
         named.st_ino == opened.st_ino;
}

// Removes the temporary file `name` in `directory` unless a save holds it.
// The file is opened without following a link and without waiting on a
// pipe, and only a regular file is removed. A shared lock is enough to see
// that no save holds the file, and on NFS, which turns it into a byte-range
// lock, an exclusive one would need the file open for writing.
void RemoveUnlessHeld(int directory, const char* name) {
  const int fd =
      ::openat(directory, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened;
  // Another save cleaning up may have removed the file since it was opened,
  // and a new save have taken its name.
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_SH | LOCK_NB) == 0 &&
      NamesFileIn(directory, name, fd)) {
    ::unlinkat(directory, name, 0);
  }
  ::close(fd);
}

// A file named the way earlier versions named them holds no lock: it is
// removed when its process is gone, as those versions did.
void RemoveIfOwnerGone(int directory, const char* name, pid_t owner) {
  if (owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH) {
    ::unlinkat(directory, name, 0);
  }
}

}  // namespace

fs::path DirectoryOf(const fs::path& target) {
  return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

std::string TemporaryPrefix(const fs::path& target) {
  return std::string(kTemporaryPrefix) + NameDigest(target.filename().string()) + "-";
}

bool LockTemporaryFile(int fd) {
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  return locked == 0 || errno != EWOULDBLOCK;
}

bool NamesFile(const std::string& name, int fd) { return NamesFileIn(AT_FDCWD, name.c_str(), fd); }

void RemoveLeftoversOfKilledSaves(const fs::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  const std::string legacy_prefix = LegacyTemporaryPrefix(target);
  // Closed on every way out.
  struct Closer {
    void operator()(DIR* directory) const { ::closedir(directory); }
  };
  const std::unique_ptr<DIR, Closer> directory(::opendir(DirectoryOf(target).c_str()));
  if (directory == nullptr) return;
  const int directory_fd = ::dirfd(directory.get());
  while (const dirent* entry = ::readdir(directory.get())) {
    if (TemporaryFileOwner(entry->d_name, prefix) != 0) {
      RemoveUnlessHeld(directory_fd, entry->d_name);
    } else if (const pid_t owner = TemporaryFileOwner(entry->d_name, legacy_prefix); owner != 0) {
      RemoveIfOwnerGone(directory_fd, entry->d_name, owner);
    }
  }
}

}  // namespace qvr::xml
