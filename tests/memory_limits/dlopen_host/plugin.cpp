// The plugin a C host loads with dlopen: it brings the library (a shared
// build it links, or the archive inside it) and the C++ runtime into a
// process that had neither. Its entry points are C functions. No
// diagnostics sink is installed: a reason goes to the default one,
// standard error.
#include <cstddef>

#include "memory_limits/exhausted_memory.h"
#include "qvr/cxml.h"

namespace {

qvr::CXml data;

}  // namespace

extern "C" {

// Loads the data document into the plugin's builder: 1 when it loaded.
int qvr_plugin_load(const char* document) { return data.LoadXml(document) ? 1 : 0; }

// Writes a text into section A1 (the arguments are short enough to be held
// without allocating): 1 when the call was whole, 0 when it failed.
int qvr_plugin_write(void) {
  return data.StrToXml("REPORTCONTENT", "A1", "ONEOFREPORT", "x") ? 1 : 0;
}

// Runs memory out for good, leaving the calling thread about `left` bytes
// (RLIMIT_AS when `address_space`, else RLIMIT_DATA): 1 when it did.
int qvr_plugin_exhaust(int address_space, std::size_t left) {
  using qvr::test_support::LimitKind;
  return qvr::test_support::ExhaustMemory(
             address_space ? LimitKind::kAddressSpace : LimitKind::kData, left)
             ? 1
             : 0;
}

}  // extern "C"
