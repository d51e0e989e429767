// Memory that runs out inside libxml2: each call is run with one of its
// libxml2 allocations failing, and never gives a true that lost a write,
// a document that does not save and load, or a crash.
#include <gtest/gtest.h>
#include <libxml/xmlmemory.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "memory_faults/allocation_sweep.h"
#include "qvr/array.h"
#include "qvr/collection.h"
#include "qvr/report_business.h"
#include "support/recordset_builder.h"

namespace qvr {
namespace {

using test_support::DocumentBytes;
using test_support::FaultRun;
using test_support::RecordsetBuilder;
using test_support::ReportSession;

test_support::FaultCounter libxml_allocations;

void* FailingMalloc(std::size_t size) {
  return libxml_allocations.NextFails() ? nullptr : std::malloc(size);
}
void* FailingRealloc(void* block, std::size_t size) {
  return libxml_allocations.NextFails() ? nullptr : std::realloc(block, size);
}
char* FailingStrdup(const char* text) {
  return libxml_allocations.NextFails() ? nullptr : ::strdup(text);
}

// Installed before libxml2's first use, as its documentation asks.
const bool kInstalled = xmlMemSetup(std::free, FailingMalloc, FailingRealloc, FailingStrdup) == 0;

void Sweep(ReportSession& session, const std::function<bool()>& call,
           const test_support::FaultJudge& judge) {
  ASSERT_TRUE(kInstalled);
  session.Save();
  test_support::SweepAllocations(session, libxml_allocations, call, judge);
}

TEST(LibxmlAllocationTest, CompanySection) {
  ReportSession session({{"A", "财务比率分析", "偿债能力分析"}});
  test_support::SolvencySection section;
  Sweep(
      session, [&] { return section.Write(session); }, test_support::SectionCompleteOrUntouched);
}

TEST(LibxmlAllocationTest, CompanyPresentation) {
  ReportSession session({{"A", "财务比率分析", "偿债能力分析"}});
  session.UseStyleBuilder();
  Sweep(
      session,
      [&] { return session.business().AnalyseDebtXSL("A1", "2023年", "2022年", "B", "B", "G"); },
      test_support::SectionCompleteOrUntouched);
}

TEST(LibxmlAllocationTest, GroupSection) {
  ReportSession session({{"G", "集团分析", "集团贡献"}});
  RecordsetBuilder industries({"recordclass", "code", "class_name"});
  for (const char* record_class : {"C1", "C2", "C3", "C4", "C5"}) {
    industries.Row({record_class, "01", "制造业"});
    industries.Row({record_class, "02", "商业"});
  }
  Recordset standard = industries.Build();
  Recordset members =
      RecordsetBuilder({"stock_abbr", "industry_class", "ntsl", "ml", "jjlr", "INATX"})
          .Row({"甲", "01", 1000000, 1000000, 1000000, 1000000})
          .Row({"乙", "01", 500000, 500000, 500000, 500000})
          .Row({"丙", "02", -100000, -100000, -100000, -100000})
          .Build();
  Sweep(
      session,
      [&] { return session.business().AnalyseGroupSale1("G1", standard, members, "", ""); },
      test_support::SectionCompleteOrUntouched);
}

// The rows the writer below appends, as a sequence of start tags and texts:
// without the closing tags of its rows, and an empty element written as
// a start tag. A row cut short keeps the cells written into it and is closed
// where they end; a row without a cell is empty.
std::string WithoutRowEnds(std::string markup) {
  for (std::size_t at; (at = markup.find("</LINE>")) != std::string::npos;) markup.erase(at, 7);
  for (std::size_t at; (at = markup.find("/>")) != std::string::npos;) markup.erase(at, 1);
  return markup;
}

// A writer that fails keeps what it appended before the failure, and no
// part of the node it was making: the saved data document is the one
// before, with a first part of the rows and cells of the one after.
std::string KeepsWhatItAppended(const FaultRun& run, const DocumentBytes& before,
                                const DocumentBytes& after) {
  if (!run.saved_and_loaded) return "a document does not save and load";
  if (run.result) {
    return run.reasons.empty() && run.saved == after ? "" : "true without the whole table";
  }
  if (run.reasons.size() != 1)
    return "false with " + std::to_string(run.reasons.size()) + " reasons";
  if (run.saved.style != before.style) return "the stylesheet changed";
  std::size_t head = 0;
  while (head < before.data.size() && before.data[head] == after.data[head]) ++head;
  while (head > 0 && before.data[head - 1] != '>') --head;  // back to a tag's end
  const std::size_t tail = before.data.size() - head;
  const std::string& saved = run.saved.data;
  if (saved.size() < head + tail || saved.compare(0, head, before.data, 0, head) != 0 ||
      saved.compare(saved.size() - tail, tail, before.data, head, tail) != 0) {
    return "the document around the table changed";
  }
  const std::string written = WithoutRowEnds(saved.substr(head, saved.size() - head - tail));
  const std::string whole =
      WithoutRowEnds(after.data.substr(head, after.data.size() - head - tail));
  if (whole.compare(0, written.size(), written) != 0 ||
      (written.size() < whole.size() && whole[written.size()] != '<')) {
    return "not a first part of the table: " + written;
  }
  return "";
}

TEST(LibxmlAllocationTest, WriterCall) {
  ReportSession session({{"T", "概述", "说明"}});
  ASSERT_TRUE(session.data().StrToXml("REPORTCONTENT", "T1", "ONEOFREPORT", "引言"));
  Array<Collection> rows(0, 3);
  rows(1) = Collection{"甲", 1, "一"};
  rows(2) = Collection{"乙", 2.5, "二"};
  rows(3) = Collection{"丙", "", "三"};
  Sweep(
      session,
      [&] {
        return session.data().TableToXmlNew("REPORTCONTENT", "T1", "LINE", "T1X",
                                            Collection{"name", "value", "note"}, rows);
      },
      KeepsWhatItAppended);
}

// A save that fails keeps the old file; one that succeeds wrote the whole
// document.
std::string SavedWholeOrOldFileKept(const FaultRun& run, const DocumentBytes& before,
                                    const DocumentBytes& after) {
  if (!run.saved_and_loaded || run.saved != after) return "the document does not save and load";
  if (run.result) return run.reasons.empty() && run.on_disk == after ? "" : "a true partial save";
  if (run.reasons.size() != 1)
    return "false with " + std::to_string(run.reasons.size()) + " reasons";
  return run.on_disk == before ? "" : "a failed save changed the file";
}

TEST(LibxmlAllocationTest, Save) {
  ReportSession session({{"T", "概述", "说明"}});
  session.Save();
  ASSERT_TRUE(session.data().StrToXml("REPORTCONTENT", "T1", "ONEOFREPORT", "未保存的说明"));
  ASSERT_TRUE(kInstalled);
  test_support::SweepAllocations(
      session, libxml_allocations, [&] { return session.data().SaveXml(); },
      SavedWholeOrOldFileKept);
}

}  // namespace
}  // namespace qvr
