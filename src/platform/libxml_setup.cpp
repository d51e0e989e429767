#include "platform/libxml_setup.h"

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/threads.h>
#include <libxml/xmlversion.h>

#include <dlfcn.h>
#include <pthread.h>
#include <sys/mman.h>

#include <atomic>
#include <bitset>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <exception>
#include <mutex>

#include "platform/process_wide.h"

// libxml2 keeps a state of its own for each thread (its error handlers among
// them), made at the thread's first use of libxml2. How depends on the
// release the process runs, which may be later than the headers the library
// was built with: a system upgrade swaps libxml2.so.2 of 2.12 or 2.13 in
// under a library built against 2.9.
// - Before 2.12, libxml2 makes the state with malloc and, when that fails,
//   reports the failure through the very state it lacks and recurses until
//   the stack overflows. So the library makes the state itself and hands it
//   to libxml2 under libxml2's pthread key, which libxml2 does not name: it
//   is learnt, by finding the one key that holds the state libxml2 hands
//   out.
// - From 2.12 on, libxml2 ends the process when it cannot make the state,
//   unless the thread first asked xmlCheckThreadLocalStorage, which makes it
//   or says it cannot; the state's layout is libxml2's own business.
// - Without threads, libxml2 keeps no state per thread.
#if !defined(LIBXML_THREAD_ENABLED)
#define QVR_LIBXML_THREADS 0
#elif LIBXML_VERSION >= 21200
#define QVR_LIBXML_THREADS 12
#else
#define QVR_LIBXML_THREADS 9
#endif

namespace qvr::xml {

namespace {

// More than libxml2's one-time set-up allocates (its encoding table and
// converters, a few locks, the dictionary's), with a margin; also what a
// thread's state needs, with room to spare.
constexpr std::size_t kSetUpRoom = 256 * 1024;

constinit std::mutex set_up_lock;
constinit std::atomic<bool> libxml_set_up{false};

// True once this thread's first call made what the library and the C++
// run-time keep for it.
thread_local bool thread_prepared = false;

// True when memory for the set-up is there now: a mapping of its size can be
// had. libxml2's set-up runs once and goes on where an allocation fails,
// leaving libxml2 without its UTF-8 converter for good; so it is not begun
// without the room for it. The room is asked of the kernel, not of malloc:
// a block of this size that malloc maps and frees again would raise glibc's
// threshold for mapping blocks for the rest of the process, and one from the
// heap would stay counted in the host's data segment.
bool RoomToSetUp() noexcept {
  void* const room =
      mmap(nullptr, kSetUpRoom, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (room == MAP_FAILED) return false;
  munmap(room, kSetUpRoom);
  return true;
}

#if QVR_LIBXML_THREADS == 12

// The headers are of 2.12 or later, and so is the release that runs.
void LearnHowLibxmlKeepsThreads() noexcept {}
bool LibxmlThreadReady() noexcept { return xmlCheckThreadLocalStorage() == 0; }

#elif QVR_LIBXML_THREADS == 9

enum class Keeping {
  kUnknown,          // not set up yet
  kMadeByLibrary,    // before 2.12: the library makes the state, under the learnt key
  kCheckedFirst,     // 2.12 or later: xmlCheckThreadLocalStorage makes it first
  kLeftToLibxml,     // no single key holds the state: libxml2 makes it as it always did
};
constinit std::atomic<Keeping> keeping{Keeping::kUnknown};

using CheckFunction = int (*)();
constinit std::atomic<CheckFunction> check_thread_local_storage{nullptr};

// libxml2's key, once learnt. A clean-up (xmlCleanupParser) deletes it, and
// libxml2 makes a new one at its next use, maybe under another number.
constexpr long kNoKey = -1;
constinit std::atomic<long> libxml_state_key{kNoKey};

// The state this thread saw libxml2 take as its own under the key; null
// before. The value under a key is this thread's alone, and a key deleted
// and made again gives null for it: finding this pointer under the key
// proves the key is still the one libxml2 took it under.
thread_local const void* thread_state = nullptr;
// True once libxml2 took this thread for its main thread, which needs no
// state of its own: a thread that stops being so saw libxml2 set up anew.
thread_local bool thread_was_main = false;

// The keys that hold `state` on this thread: the one, or kNoKey when none
// or more than one does (a C library that keeps thread-specific data
// otherwise). glibc's pthread_getspecific reads any key number safely.
long OnlyKeyHolding(const void* state) noexcept {
  long found = kNoKey;
  for (pthread_key_t key = 0; key < PTHREAD_KEYS_MAX; ++key) {
    if (pthread_getspecific(key) != state) continue;
    if (found != kNoKey) return kNoKey;
    found = static_cast<long>(key);
  }
  return found;
}

// Learns libxml2's key on this thread by letting libxml2 make (or hand out)
// the thread's state: libxml2 does not survive that allocation failing off
// its main thread, so only with room for it. False when memory is short.
bool LearnKeyOnThisThread() noexcept {
  if (!RoomToSetUp()) return false;
  // Keys that already held a value before: on libxml2's main thread, a
  // state found under one of them was not made here.
  std::bitset<PTHREAD_KEYS_MAX> held_before;
  const bool main_thread = xmlIsMainThread() != 0;
  if (main_thread) {
    for (pthread_key_t key = 0; key < PTHREAD_KEYS_MAX; ++key) {
      held_before[key] = pthread_getspecific(key) != nullptr;
    }
  }
  xmlGlobalState* const state = xmlGetGlobalState();
  if (state == nullptr) return false;
  const long found = OnlyKeyHolding(state);
  if (found == kNoKey) {
    keeping.store(Keeping::kLeftToLibxml, std::memory_order_release);
    return true;
  }
  const auto key = static_cast<pthread_key_t>(found);
  if (!main_thread) {
    thread_state = state;
  } else if (!held_before[key]) {
    // The main thread never uses a state of its own: one made just now for
    // learning is given back.
    pthread_setspecific(key, nullptr);
    std::free(state);
  }
  libxml_state_key.store(found, std::memory_order_release);
  return true;
}

// xmlCheckThreadLocalStorage of the libxml2 the process runs, which the
// headers do not declare: looked up under the soname the library was linked
// with, wherever the loader put it (a plugin's libraries are not in the
// global scope), else in the global scope.
CheckFunction FindCheckFunction() noexcept {
  void* found = nullptr;
  if (void* libxml = dlopen("libxml2.so.2", RTLD_LAZY | RTLD_NOLOAD)) {
    found = dlsym(libxml, "xmlCheckThreadLocalStorage");
    // The process still holds libxml2: this only gives back the reference
    // the lookup took.
    dlclose(libxml);
  }
  if (found == nullptr) found = dlsym(RTLD_DEFAULT, "xmlCheckThreadLocalStorage");
  return reinterpret_cast<CheckFunction>(found);
}

// Part of the set-up, with its room: which way the release that runs keeps
// a thread's state (its number, from the library itself, not the headers).
void LearnHowLibxmlKeepsThreads() noexcept {
  if (keeping.load(std::memory_order_acquire) != Keeping::kUnknown) return;
  if (std::atoi(xmlParserVersion) >= 21200) {
    const CheckFunction check = FindCheckFunction();
    check_thread_local_storage.store(check, std::memory_order_relaxed);
    keeping.store(check != nullptr ? Keeping::kCheckedFirst : Keeping::kLeftToLibxml,
                  std::memory_order_release);
    return;
  }
  keeping.store(Keeping::kMadeByLibrary, std::memory_order_release);
  // Learnt now, while memory is there; where it is not, at a later call.
  LearnKeyOnThisThread();
}

// Makes sure libxml2 finds a state of this thread's under its key `key`
// (kNoKey: not learnt yet), without letting libxml2 allocate one where the
// library cannot tell whether that would succeed. False when memory is short.
[[gnu::noinline]] bool HandOverState(long key) noexcept {
  // A thread whose state libxml2 had taken, or that libxml2 took for its
  // main thread, finds it gone: libxml2 was cleaned up and set up anew
  // (maybe under another key), or the thread is ending and libxml2 freed
  // the state already. The key is learnt again, here.
  if (key == kNoKey || thread_state != nullptr || thread_was_main) return LearnKeyOnThisThread();
  const auto libxml_key = static_cast<pthread_key_t>(key);
  const void* held = pthread_getspecific(libxml_key);
  bool made_here = false;
  if (held == nullptr) {
    // libxml2 frees the state with free() when the thread ends.
    auto* state = static_cast<xmlGlobalState*>(std::calloc(1, sizeof(xmlGlobalState)));
    if (state == nullptr) return false;
    xmlInitializeGlobalState(state);
    const int set = pthread_setspecific(libxml_key, state);
    if (set != 0) {
      std::free(state);
      // No such key any more: libxml2 was cleaned up.
      return set == EINVAL && LearnKeyOnThisThread();
    }
    held = state;
    made_here = true;
  }
  // libxml2 hands back what it finds under its key, allocating nothing,
  // unless a clean-up gave its key another number and this one is now a
  // host's key.
  const xmlGlobalState* libxml_state = xmlGetGlobalState();
  if (libxml_state == held) {
    thread_state = held;
    return true;
  }
  if (made_here) {
    pthread_setspecific(libxml_key, nullptr);
    std::free(const_cast<void*>(held));
  }
  if (libxml_state == nullptr) return false;
  const long found = OnlyKeyHolding(libxml_state);
  if (found == kNoKey) {
    keeping.store(Keeping::kLeftToLibxml, std::memory_order_release);
    return true;
  }
  libxml_state_key.store(found, std::memory_order_release);
  thread_state = libxml_state;
  return true;
}

bool LibxmlThreadReady() noexcept {
  switch (keeping.load(std::memory_order_acquire)) {
    case Keeping::kCheckedFirst:
      return check_thread_local_storage.load(std::memory_order_relaxed)() == 0;
    case Keeping::kMadeByLibrary:
      break;
    default:
      return true;
  }
  // Asked at every call: after a clean-up, libxml2 takes whichever thread
  // touches it first for its main thread, which uses process-wide state.
  if (xmlIsMainThread()) {
    thread_was_main = true;
    return true;
  }
  const long key = libxml_state_key.load(std::memory_order_acquire);
  // Read each time: libxml2 frees the state when the thread ends, and a
  // host's own key destructor may call the library after that.
  if (key != kNoKey && thread_state != nullptr &&
      pthread_getspecific(static_cast<pthread_key_t>(key)) == thread_state) {
    return true;
  }
  return HandOverState(key);
}

#else

void LearnHowLibxmlKeepsThreads() noexcept {}
bool LibxmlThreadReady() noexcept { return true; }

#endif

[[gnu::noinline]] bool SetUpLibxmlOnce() noexcept {
  const std::lock_guard<std::mutex> lock(set_up_lock);
  if (libxml_set_up.load(std::memory_order_relaxed)) return true;
  if (!RoomToSetUp()) return false;
  xmlInitParser();
  LearnHowLibxmlKeepsThreads();
  libxml_set_up.store(true, std::memory_order_release);
  return true;
}

// Sets libxml2 up once, before its first use; false while memory is too
// short for the set-up, which is tried again at the next call.
bool SetUpLibxml() noexcept {
  return libxml_set_up.load(std::memory_order_acquire) || SetUpLibxmlOnce();
}

// libxml2 is set up when the library is loaded, while memory is there: a
// host's static initialiser that calls first, with memory gone, would find
// it set up only once memory allows (the call fails until then).
QVR_SET_UP_AT_LOAD(kLibxmlSetUpAtLoad, SetUpLibxml());

}  // namespace

bool PrepareThread() noexcept {
  if (!thread_prepared) {
    // libstdc++ makes its per-thread exception state at a thread's first
    // throw: where libstdc++ was loaded with dlopen, that state is
    // thread-local data that the C library allocates and, when it cannot,
    // ends the process. A memory failure inside a call throws, so the
    // state is made now, with the library's own (this flag is in it).
    volatile int touched = std::uncaught_exceptions();
    (void)touched;
    thread_prepared = true;
  }
  return SetUpLibxml() && LibxmlThreadReady();
}

}  // namespace qvr::xml
