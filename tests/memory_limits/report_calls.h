#ifndef QVR_TESTS_MEMORY_LIMITS_REPORT_CALLS_H_
#define QVR_TESTS_MEMORY_LIMITS_REPORT_CALLS_H_

#include <filesystem>
#include <iosfwd>
#include <string>

#include "memory_limits/limited_child.h"
#include "support/solvency_figures.h"
#include "qvr/array.h"
#include "qvr/report_business.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"
#include "support/text_table.h"

// The calls the memory-limit tests make once memory is gone, and what they
// work on, made while memory is there.
namespace qvr::test_support {

// A report laid out with the solvency section A1, its figures, the tables
// of a report form of one figure, and a business object that holds no
// builder. Made by the test, so that the process has used the library
// (libxml2 is set up) before its children run.
struct ReportObjects {
  ReportSession session{{{"A", "财务比率分析", "偿债能力分析"}}};
  Recordset figures = SolvencyFigures();
  std::string standard = "G";
  // One column (the company's actual figures of code X) and one row.
  Array<std::string> form_columns = TextTable(
      {{"", ""}, {"项目", "X"}, {"", "2003年"}, {"", "je"}, {"", "决算"}, {"", "B"}, {"", "数"}});
  Array<std::string> form_rows = TextTable({{"", "sr"}, {"", "营业收入"}});
  Recordset form_figures =
      RecordsetBuilder({"RecordClass", "code", "sr_je"}).Row({"B", "X", 1200}).Build();
  CReportBusiness bare;
  // A builder of its own, and the data document's name in its folder.
  CXml loader;
  std::string data_name = std::filesystem::path(session.data_path()).filename().string();
};

// One call. `make` runs it in a child (it takes arguments made before, so
// that the test itself allocates nothing) and says "whole" or "failed" to
// the parent, or what else it gave.
struct LimitedCall {
  const char* name;
  void (*make)(ReportObjects& objects);
  // Its reason when memory is gone.
  ReasonForm reason;
};

// Test parameters print as the call's name.
void PrintTo(const LimitedCall* call, std::ostream* out);

// AnalyseDebt of section A1 (a business method that writes numbers).
extern const LimitedCall kAnalyseDebt;
// StrToXml into section A1 of the loaded data document (a CXml writer).
extern const LimitedCall kStrToXml;
// TableToXmlForReportForm into section A1 (a CXml writer that formats its
// figure with a number pattern, and only with that one).
extern const LimitedCall kReportForm;
// lobjCxml() of the business object that holds no builder: "whole" when it
// returns one, "failed" when it raises qvr::Error of kind overflow.
extern const LimitedCall kLobjCxml;
// LoadXml of the data document by its name alone, from its folder, which
// the call makes the working directory: the load reads the working
// directory to make the name absolute.
extern const LimitedCall kRelativeLoad;

}  // namespace qvr::test_support

#endif  // QVR_TESTS_MEMORY_LIMITS_REPORT_CALLS_H_
