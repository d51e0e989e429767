// A host that gives libxml2 an allocator of its own: a count of libxml2's
// allocations around the C library's, set up after the library set libxml2
// up, as the integrator's reference says under Embedding. libxml2's headers
// come through the package: the host links PkgConfig::LIBXML2, which the
// package's configuration found, beside qvr::qvrreport. Loads the installed
// data template and fails unless libxml2 allocated through the host.
//
//   qvr-consumer-allocator
#include <libxml/xmlmemory.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "qvr/cxml.h"

namespace {

std::atomic<long> allocations{0};

void* CountedMalloc(std::size_t size) {
  ++allocations;
  return std::malloc(size);
}

void* CountedRealloc(void* block, std::size_t size) {
  ++allocations;
  return std::realloc(block, size);
}

char* CountedStrdup(const char* text) {
  ++allocations;
  return strdup(text);
}

// Also takes the blocks libxml2 allocated with malloc before the set-up.
void Free(void* block) { std::free(block); }

}  // namespace

int main() {
  if (xmlMemSetup(Free, CountedMalloc, CountedRealloc, CountedStrdup) != 0) return 1;
  qvr::CXml data;
  const bool loaded = data.LoadXml(std::string(QVR_TEMPLATE_DIR) + "/report_template.xml");
  std::cout << "libxml2 allocated " << allocations << " times through the host\n";
  return loaded && allocations > 0 ? 0 : 1;
}
