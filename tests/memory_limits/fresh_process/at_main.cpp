// A host as it stands at the first instruction of main, for the test of
// what loading the library does to a host's process. Built twice from this
// source: with the library (QVR_AT_MAIN_WITH_LIBRARY: the host loads a
// document after its measures, so the library's load-time set-up is linked
// in, as it is into any host that uses it) and without it.
//
//   at_main <data document>
//
// Says on standard output, written without allocating:
//   "VmData <bytes>"   the process's data segment as main begins
//   "mapped" or "heap" where a block of 200 kB the host allocates next came
//                      from: glibc maps a block that large on its own unless
//                      its threshold for mapping was raised before main
//   "loaded" or "not loaded" (with the library only) the document's load
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "memory_limits/exhausted_memory.h"
#ifdef QVR_AT_MAIN_WITH_LIBRARY
#include <string>

#include "qvr/cxml.h"
#endif

namespace {

// Held here so that no compiler leaves the allocation out.
void* volatile block;

void Say(const char* text) {
  if (write(1, text, std::strlen(text)) < 0 || write(1, "\n", 1) < 0) _exit(2);
}

}  // namespace

int main(int argc, [[maybe_unused]] char** argv) {
  if (argc != 2) return 64;
  const std::size_t data = qvr::test_support::StatusBytes("VmData:");
  block = std::malloc(200 * 1024);
  // The heap lies below the program break; glibc maps a block far above it.
  const bool mapped =
      reinterpret_cast<std::uintptr_t>(block) > reinterpret_cast<std::uintptr_t>(sbrk(0));
  char line[64];
  std::snprintf(line, sizeof line, "VmData %zu", data);
  Say(line);
  Say(mapped ? "mapped" : "heap");
#ifdef QVR_AT_MAIN_WITH_LIBRARY
  qvr::CXml builder;
  Say(builder.LoadXml(argv[1]) ? "loaded" : "not loaded");
#endif
  return 0;
}
