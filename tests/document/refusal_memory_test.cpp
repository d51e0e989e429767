// What a refused write leaves behind: nothing. Measured as libxml2's blocks
// still held after many refused calls on one loaded document, counted by an
// allocator installed for the measurement.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <libxml/xmlmemory.h>

#include "qvr/array.h"
#include "qvr/collection.h"
#include "qvr/cxml.h"
#include "qvr/report_business.h"
#include "support/captured_diagnostics.h"
#include "support/fixtures.h"

namespace qvr {
namespace {

// Counts the blocks libxml2 allocates and frees while it lives.
class LibxmlBlockCount {
 public:
  LibxmlBlockCount() {
    xmlMemGet(&free_, &malloc_, &realloc_, &strdup_);
    held_ = 0;
    xmlMemSetup(&Free, &Malloc, &Realloc, &Strdup);
  }
  ~LibxmlBlockCount() { xmlMemSetup(free_, malloc_, realloc_, strdup_); }
  LibxmlBlockCount(const LibxmlBlockCount&) = delete;
  LibxmlBlockCount& operator=(const LibxmlBlockCount&) = delete;

  // Blocks allocated, less blocks freed, since the count began.
  long held() const { return held_; }

 private:
  static void* Malloc(std::size_t size) {
    void* block = std::malloc(size);
    if (block != nullptr) ++held_;
    return block;
  }
  static void* Realloc(void* block, std::size_t size) {
    void* moved = std::realloc(block, size);
    if (block == nullptr && moved != nullptr) ++held_;
    return moved;
  }
  static void Free(void* block) {
    if (block != nullptr) --held_;
    std::free(block);
  }
  static char* Strdup(const char* text) {
    char* copy = ::strdup(text);
    if (copy != nullptr) ++held_;
    return copy;
  }

  static inline std::atomic<long> held_{0};
  xmlFreeFunc free_;
  xmlMallocFunc malloc_;
  xmlReallocFunc realloc_;
  xmlStrdupFunc strdup_;
};

// A writer's refusal, a document's refusal of an attribute value, and a
// business method whose writes are taken back: each call is refused, and
// after a thousand of them the document holds no more than after the first.
TEST(RefusalMemoryTest, RefusedWritesKeepNothing) {
  constexpr int kCalls = 1000;
  const std::string kBad = "说明\x01";
  struct Case {
    const char* label;
    std::function<bool(CXml&, CReportBusiness&)> call;
  };
  Array<Collection> rows(0, 1);
  rows(1) = Collection{"甲"};
  const std::vector<Case> cases = {
      {"a text refused",
       [&](CXml& b, CReportBusiness&) {
         return b.StrToXml("REPORTCONTENT", "R1", "ONEOFREPORT", kBad);
       }},
      {"an attribute value refused",
       [&](CXml& b, CReportBusiness&) {
         return b.TableToXmlNew("REPORTCONTENT", "R1", "SECONDOFREPORT", kBad, Collection{"a"},
                                rows);
       }},
      {"a business method's writes taken back",
       [&](CXml&, CReportBusiness& business) { return business.BrowsPs("R1", kBad); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test_support::ScratchDirectory dir;
    const std::string path = dir.File("data.xml");
    test_support::WriteFileBytes(
        path, "<ANALYSEREPORT><HEAD/><REPORTCONTENT name=\"R1\"/></ANALYSEREPORT>");
    auto builder = std::make_shared<CXml>();
    ASSERT_TRUE(builder->LoadXml(path));
    CReportBusiness business;
    business.setObjCxml(builder);
    test_support::CapturedDiagnostics quiet;
    ASSERT_FALSE(c.call(*builder, business));  // whatever is made once, is made

    LibxmlBlockCount blocks;
    for (int i = 0; i < kCalls; ++i) ASSERT_FALSE(c.call(*builder, business));
    EXPECT_EQ(blocks.held(), 0);
  }
}

}  // namespace
}  // namespace qvr
