#include "memory_limits/exhausted_memory.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace qvr::test_support {

namespace {

// Room above what the process holds when the limit is set: enough for the
// fill to run into it from glibc's arenas and from mmap alike.
constexpr std::size_t kHeadroom = 4u << 20;

// The fill's blocks are only ever stored here, so that no compiler takes
// an allocation whose block goes unused for one it may leave out.
void* volatile last_block;

// QVR_HOST_KEYS_BEFORE_LOAD=<n> makes n pthread keys before the library and
// libxml2 are set up, as a host's other libraries do before it loads this
// one: libxml2's key then lies past the first n, maybe past the 32 whose
// values glibc keeps in the thread itself. Runs before every initialiser of
// default priority, the library's set-up among them, in each program that
// links this file.
[[gnu::constructor(101)]] void MakeHostKeysBeforeLoad() {
  const char* count = std::getenv("QVR_HOST_KEYS_BEFORE_LOAD");
  if (count == nullptr) return;
  for (long made = std::strtol(count, nullptr, 10); made > 0; --made) {
    pthread_key_t key;
    if (pthread_key_create(&key, nullptr) != 0) _exit(4);
  }
}

}  // namespace

std::size_t StatusBytes(const char* field) {
  char text[8192];
  const int file = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (file < 0) return 0;
  const ssize_t got = read(file, text, sizeof text - 1);
  close(file);
  if (got <= 0) return 0;
  text[got] = '\0';
  const char* at = std::strstr(text, field);
  return at == nullptr ? 0 : std::strtoul(at + std::strlen(field), nullptr, 10) * 1024;
}

namespace {

// A main thread's stack grows as calls reach deeper, and under RLIMIT_AS a
// growth the limit refuses ends the process with SIGSEGV, which no library
// can report. The stack is made deep enough for the calls after the fill
// before the limit is set; a thread's stack is mapped whole already.
[[gnu::noinline]] void ReachStack() {
  volatile char deep[256 * 1024];
  for (std::size_t at = 0; at < sizeof deep; at += 4096) deep[at] = 0;
}

}  // namespace

const char* LimitName(LimitKind kind) {
  return kind == LimitKind::kAddressSpace ? "RLIMIT_AS" : "RLIMIT_DATA";
}

LimitKind LimitNamed(const char* name) {
  return std::strcmp(name, "RLIMIT_AS") == 0 ? LimitKind::kAddressSpace : LimitKind::kData;
}

int SayLine(const char* text) {
  if (write(1, text, std::strlen(text)) < 0 || write(1, "\n", 1) < 0) return 2;
  return 0;
}

const char* LimitCaseSuffix(LimitKind kind) {
  return kind == LimitKind::kAddressSpace ? "_AddressSpace" : "_Data";
}

bool SetLimitAbove(LimitKind kind, std::size_t headroom) {
  ReachStack();
  const std::size_t held = StatusBytes(kind == LimitKind::kAddressSpace ? "VmSize:" : "VmData:");
  if (held == 0) return false;
  const rlimit limit{held + headroom, held + headroom};
  return setrlimit(kind == LimitKind::kAddressSpace ? RLIMIT_AS : RLIMIT_DATA, &limit) == 0;
}

bool ExhaustMemory(LimitKind kind, std::size_t left) {
  // Taken before the limit: the thread's first allocation also sets up its
  // arena, which under the limit would fail rather than fill.
  void* const kept = std::malloc(left);
  if (kept == nullptr || !SetLimitAbove(kind, kHeadroom)) return false;
  return FillThreadArena(kept);
}

bool FillThreadArena(void* kept) {
  // A limit that does not hold (a kernel that ignores RLIMIT_DATA) would
  // let the fill run on: it stops far beyond what the limit can leave. That
  // is more than the headroom: a thread's arena grows inside the 64 MB glibc
  // reserved for it, which RLIMIT_AS counted already.
  constexpr std::size_t kMostFilled = 256u << 20;
  std::size_t filled = 0;
  // Halving down to 1 kB, then every size class of glibc's per-thread cache
  // down to 16 bytes, so that no cached block of some size is left over.
  for (std::size_t size = 1u << 20; size >= 16; size = size > 1024 ? size / 2 : size - 16) {
    for (void* block; (block = std::malloc(size)) != nullptr;) {
      last_block = block;
      filled += size;
      if (filled > kMostFilled) return false;
    }
  }
  std::free(kept);
  return true;
}

}  // namespace qvr::test_support
