#include "platform/libxml_setup.h"

#include <dlfcn.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/threads.h>
#include <libxml/xmlversion.h>
#include <pthread.h>
#include <sys/mman.h>

#include <atomic>
#include <bitset>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <exception>
#include <mutex>

#include "platform/failure_reason.h"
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

using LibxmlFunction = int (*)();

#if QVR_LIBXML_THREADS != 0

constexpr long kNoKey = -1;

// glibc keeps a thread's values of the first 32 keys in the thread itself,
// and allocates a block for each further range of 32 keys at the thread's
// first store of a key in that range.
constexpr pthread_key_t kKeysKeptInThread = 32;

// The function `name` of the libxml2 the process runs: looked up in the
// object that holds xmlInitParser, wherever the loader put it (a plugin's
// libraries are not in the global scope), else in the global scope. Null
// where that libxml2 has none.
LibxmlFunction FindLibxmlFunction(const char* name) noexcept {
  void* found = nullptr;
  Dl_info object{};
  if (dladdr(reinterpret_cast<void*>(&xmlInitParser), &object) != 0 &&
      object.dli_fname != nullptr) {
    if (void* libxml = dlopen(object.dli_fname, RTLD_LAZY | RTLD_NOLOAD)) {
      found = dlsym(libxml, name);
      // The process still holds libxml2: this only gives back the reference
      // the lookup took.
      dlclose(libxml);
    }
  }
  if (found == nullptr) found = dlsym(RTLD_DEFAULT, name);
  return reinterpret_cast<LibxmlFunction>(found);
}

// The keys that hold a value on this thread. glibc's pthread_getspecific
// reads any key number safely.
using HeldKeys = std::bitset<PTHREAD_KEYS_MAX>;
HeldKeys KeysHeld() noexcept {
  HeldKeys held;
  for (pthread_key_t key = 0; key < PTHREAD_KEYS_MAX; ++key) {
    held[key] = pthread_getspecific(key) != nullptr;
  }
  return held;
}

// The state this thread saw libxml2 take as its own under its key; null
// before. The value under a key is this thread's alone, and a key deleted
// and made again holds nothing: finding this pointer under the key proves
// the key is still the one libxml2 took it under (a clean-up may have given
// its number to a host's key).
thread_local const void* thread_state = nullptr;

// libxml2's key, once learnt. A clean-up (xmlCleanupParser) deletes it, and
// libxml2 makes a new one at its next use, maybe under another number.
constinit std::atomic<long> libxml_key{kNoKey};

// ---- libxml2 from 2.12 on ----------------------------------------------------
//
// xmlCheckThreadLocalStorage makes the thread's state or says it cannot;
// libxml2 stores the state under its key and does not look at whether the
// store succeeded. Where libxml2's key lies past glibc's first 32 (a host
// made keys of its own before libxml2 was set up) and glibc cannot allocate
// the key's block, the check succeeds all the same, libxml2 finds no state
// at its next use, makes another, and ends the process when that fails. So
// the library learns libxml2's key, as the key that a thread's first check
// filled, and before each later thread's first check stores a placeholder
// under it and takes it back: glibc allocates the block then, or the call
// fails as memory.

constinit std::atomic<LibxmlFunction> check_storage{nullptr};
// Null from 2.14 on, where every thread keeps a state of its own.
constinit std::atomic<LibxmlFunction> is_main_thread{nullptr};

void FindCheckFunctions() noexcept {
#if QVR_LIBXML_THREADS == 12
  check_storage.store(&xmlCheckThreadLocalStorage, std::memory_order_relaxed);
#else
  check_storage.store(FindLibxmlFunction("xmlCheckThreadLocalStorage"), std::memory_order_relaxed);
#endif
  is_main_thread.store(FindLibxmlFunction("xmlIsMainThread"), std::memory_order_relaxed);
}

// Makes glibc's block for `key`'s range on this thread, where the key holds
// nothing, which it then holds again. False where the block cannot be
// allocated (a key that no longer exists is learnt anew by the caller).
bool MakeBlockFor(pthread_key_t key) noexcept {
  static constexpr char kPlaceholder = 0;
  const int stored = pthread_setspecific(key, &kPlaceholder);
  if (stored == 0) pthread_setspecific(key, nullptr);
  return stored != ENOMEM;
}

// The one key that holds a value now and held none in `before`; kNoKey where
// none does, or more than one.
long OnlyKeyFilled(const HeldKeys& before) noexcept {
  long found = kNoKey;
  for (pthread_key_t key = 0; key < PTHREAD_KEYS_MAX; ++key) {
    if (before[key] || pthread_getspecific(key) == nullptr) continue;
    if (found != kNoKey) return kNoKey;
    found = static_cast<long>(key);
  }
  return found;
}

// Has libxml2 make this thread's state where it finds none of its own under
// `key` (kNoKey: not learnt yet), and learns the key it is stored under.
// Runs at a thread's first call, and again after a clean-up.
[[gnu::noinline]] bool CheckThisThread(long key) noexcept {
  const LibxmlFunction check = check_storage.load(std::memory_order_relaxed);
  // libxml2's main thread (before 2.14) keeps no state of its own. Asked at
  // every call: after a clean-up, libxml2 takes whichever thread sets it up
  // again for its main thread.
  const LibxmlFunction is_main = is_main_thread.load(std::memory_order_relaxed);
  if (is_main != nullptr && is_main() != 0) return check() == 0;
  // A key that holds a value has its block already.
  if (key != kNoKey && static_cast<pthread_key_t>(key) >= kKeysKeptInThread &&
      pthread_getspecific(static_cast<pthread_key_t>(key)) == nullptr &&
      !MakeBlockFor(static_cast<pthread_key_t>(key))) {
    return false;
  }
  // Where the key is not known yet, or a clean-up gave it another number,
  // nothing made its block: the check is made only with room to spare.
  if (!RoomToSetUp()) return false;
  const HeldKeys before = KeysHeld();
  if (check() != 0) return false;
  const long filled = OnlyKeyFilled(before);
  if (filled != kNoKey) {
    thread_state = pthread_getspecific(static_cast<pthread_key_t>(filled));
    if (filled != key) libxml_key.store(filled, std::memory_order_release);
  }
  // Where no key was filled, libxml2 held a state for this thread already,
  // made outside the library's calls.
  return true;
}

bool CheckedThreadReady() noexcept {
  const long key = libxml_key.load(std::memory_order_acquire);
  // Read at every call: a clean-up deletes the key, which then holds nothing.
  if (key != kNoKey && thread_state != nullptr &&
      pthread_getspecific(static_cast<pthread_key_t>(key)) == thread_state) {
    return true;
  }
  return CheckThisThread(key);
}

#endif

#if QVR_LIBXML_THREADS == 12

// The headers are of 2.12 or later, and so is the release that runs.
void LearnHowLibxmlKeepsThreads() noexcept { FindCheckFunctions(); }
bool LibxmlThreadReady() noexcept { return CheckedThreadReady(); }

#elif QVR_LIBXML_THREADS == 9

// ---- libxml2 before 2.12 -----------------------------------------------------

enum class Keeping {
  kUnknown,        // not set up yet
  kMadeByLibrary,  // before 2.12: the library makes the state, under the learnt key
  kCheckedFirst,   // 2.12 or later: xmlCheckThreadLocalStorage makes it first
  kLeftToLibxml,   // no single key holds the state: libxml2 makes it as it always did
};
constinit std::atomic<Keeping> keeping{Keeping::kUnknown};


// True once libxml2 took this thread for its main thread, which needs no
// state of its own: a thread that stops being so saw libxml2 set up anew.
thread_local bool thread_was_main = false;

// The key that holds `state` on this thread: the one, or kNoKey when none
// or more than one does (a C library that keeps thread-specific data
// otherwise).
long OnlyKeyHolding(const void* state) noexcept {
  long found = kNoKey;
  for (pthread_key_t key = 0; key < PTHREAD_KEYS_MAX; ++key) {
    if (pthread_getspecific(key) != state) continue;
    if (found != kNoKey) return kNoKey;
    found = static_cast<long>(key);
  }
  return found;
}

// Learns libxml2's key as the one that holds `state`, which libxml2 just
// handed out on this thread: kNoKey where no single key does, and libxml2
// is then left to make its states as it always did.
long LearnKeyHolding(const xmlGlobalState* state) noexcept {
  const long found = OnlyKeyHolding(state);
  if (found == kNoKey) {
    keeping.store(Keeping::kLeftToLibxml, std::memory_order_release);
  } else {
    libxml_key.store(found, std::memory_order_release);
  }
  return found;
}

// Learns libxml2's key on this thread by letting libxml2 make (or hand out)
// the thread's state: libxml2 does not survive that allocation failing off
// its main thread, so only with room for it. False when memory is short.
bool LearnKeyOnThisThread() noexcept {
  if (!RoomToSetUp()) return false;
  const bool main_thread = xmlIsMainThread() != 0;
  // On libxml2's main thread, which uses process-wide state, a state found
  // under a key that held nothing before was made only for the asking.
  const HeldKeys held_before = main_thread ? KeysHeld() : HeldKeys();
  xmlGlobalState* const state = xmlGetGlobalState();
  if (state == nullptr) return false;
  const long key = LearnKeyHolding(state);
  if (key == kNoKey) return true;
  if (!main_thread) {
    thread_state = state;
  } else if (!held_before[static_cast<std::size_t>(key)]) {
    pthread_setspecific(static_cast<pthread_key_t>(key), nullptr);
    std::free(state);
  }
  return true;
}

// Part of the set-up, with its room: which way the release that runs keeps
// a thread's state (its number, from the library itself, not the headers).
void LearnHowLibxmlKeepsThreads() noexcept {
  if (keeping.load(std::memory_order_acquire) != Keeping::kUnknown) return;
  if (std::atoi(xmlParserVersion) >= 21200) {
    FindCheckFunctions();
    const bool found = check_storage.load(std::memory_order_relaxed) != nullptr;
    keeping.store(found ? Keeping::kCheckedFirst : Keeping::kLeftToLibxml,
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
  // the state already. A value under the key that this thread never saw
  // libxml2 take is a host's, under a number a clean-up gave up, or a state
  // libxml2 made outside the library's calls. Either way the key is learnt
  // again, here.
  if (key == kNoKey || thread_state != nullptr || thread_was_main) return LearnKeyOnThisThread();
  const auto state_key = static_cast<pthread_key_t>(key);
  if (pthread_getspecific(state_key) != nullptr) return LearnKeyOnThisThread();
  // Where a clean-up gave libxml2's key another number, libxml2 makes a
  // state of its own below, when asked for it.
  if (!RoomToSetUp()) return false;
  // libxml2 frees the state with free() when the thread ends.
  auto* state = static_cast<xmlGlobalState*>(std::calloc(1, sizeof(xmlGlobalState)));
  if (state == nullptr) return false;
  xmlInitializeGlobalState(state);
  const int set = pthread_setspecific(state_key, state);
  if (set != 0) {
    std::free(state);
    // No such key any more: libxml2 was cleaned up.
    return set == EINVAL && LearnKeyOnThisThread();
  }
  // libxml2 hands back what it finds under its key, allocating nothing,
  // unless a clean-up gave its key another number and this one is now a
  // host's key, whose value on this thread is put back as it was.
  const xmlGlobalState* libxml_state = xmlGetGlobalState();
  if (libxml_state == state) {
    thread_state = state;
    return true;
  }
  pthread_setspecific(state_key, nullptr);
  std::free(state);
  if (libxml_state == nullptr) return false;
  if (LearnKeyHolding(libxml_state) != kNoKey) thread_state = libxml_state;
  return true;
}

bool LibxmlThreadReady() noexcept {
  switch (keeping.load(std::memory_order_acquire)) {
    case Keeping::kCheckedFirst:
      return CheckedThreadReady();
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
  const long key = libxml_key.load(std::memory_order_acquire);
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

// What the library and the C++ run-time keep for this thread.
void PrepareLibraryState() noexcept {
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
  MakeFallbackRoom();
}

bool LibxmlPartReady() noexcept { return SetUpLibxml() && LibxmlThreadReady(); }

}  // namespace

void PrepareThread() noexcept {
  PrepareLibraryState();
  // Where memory is short now, a later call that needs libxml2 tries again.
  static_cast<void>(LibxmlPartReady());
}

bool LibxmlReady() noexcept {
  PrepareLibraryState();
  return LibxmlPartReady();
}

}  // namespace qvr::xml
