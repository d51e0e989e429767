// Links the library from a host's own build and uses its public headers.
#include <cstddef>
#include <cstdio>
#include <memory>

#include "qvr/cxml.h"
#include "qvr/report_business.h"
#include "qvr/variant.h"

int main() {
  qvr::CReportBusiness business;
  auto builder = std::make_shared<qvr::CXml>();
  business.setObjCxml(builder);
  std::size_t rows = 3;
  qvr::Variant count(rows);
  // No document is loaded: the free-text section cannot be written.
  bool written = business.BrowsPs("T1", "text");
  std::printf("rows %lld, written %d\n", static_cast<long long>(count.ToInteger()), written);
  return count.ToInteger() == 3 ? 0 : 1;
}
