// Every array a host hands the document builder, in the wrong number of
// dimensions: the call fails, writes nothing, and its reason names the
// argument and the shape it needs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "qvr/array.h"
#include "qvr/collection.h"
#include "qvr/cxml.h"
#include "qvr/recordset.h"
#include "support/captured_diagnostics.h"
#include "support/loaded_builder.h"

namespace qvr {
namespace {

using test_support::CapturedDiagnostics;
using test_support::FixtureFile;
using test_support::LoadedBuilder;

// One row of the table below: the fixture to load, a call that passes one array of the wrong
// shape, and the expected reason without the suffix the loop adds.
struct ShapeCase {
  const char* fixture;  // the document the builder holds
  std::function<bool(CXml&)> call;
  std::string reason;
};

TEST(ArrayArgumentsTest, AnArrayOfAnotherShapeSaysWhichAndTheShapeItNeeds) {
  // Bounds come in lower/upper pairs, as the reasons show: tables and flat are one-dimensional (1
  // To 1, 0 To 6), and grid and table are two-dimensional. Each case passes grid where one
  // dimension is needed, or flat where two are.
  const Array<Collection> tables(1, 1);
  const Array<Collection> grid(1, 1, 1, 1);
  const Array<std::string> flat(0, 6);
  const Array<std::string> table(0, 6, 0, 2);
  const Collection titles;
  Recordset rst;
  // Mutable copies, used only by the last case in place of the const flat and table.
  Array<std::string> flat_copy = flat;
  Array<std::string> table_copy = table;
  const ShapeCase cases[] = {
      {"report_data.xml",
       [&](CXml& b) {
         // Here grid is the last array argument, which the reason calls ElementValue.
         return b.TableToXmlNew("REPORTCONTENT", "A1", "SECONDOFREPORT", "A11", titles, grid);
       },
       "TableToXmlNew: ElementValue must be a one-dimensional array; it has (1 To 1, 1 To 1)"},
      {"report_style.xsl",
       [&](CXml& b) { return b.AnalysePartTableToXsl("A1", grid, tables, titles); },
       "AnalysePartTableToXsl: ElementTableColName must be a one-dimensional array; it has (1 "
       "To 1, 1 To 1)"},
      {"report_style.xsl",
       [&](CXml& b) {
         return b.AnalysePartToXslForOutput("A1", "A1", titles, tables, grid, titles);
       },
       "AnalysePartToXslForOutput: ElementTableColNameForDisplay must be a one-dimensional "
       "array; it has (1 To 1, 1 To 1)"},
      {"report_data.xml",
       [&](CXml& b) {
         return b.TableToXmlForReportForm("REPORTCONTENT", "A1", "SECONDOFREPORT", "A1", flat,
                                          table, "", rst);
       },
       "TableToXmlForReportForm: ChildElementAsColName must be a two-dimensional array; it has "
       "(0 To 6)"},
      {"report_style.xsl", [&](CXml& b) { return b.AnalysePartForReportFormToXsl("A1", flat, ""); },
       "AnalysePartForReportFormToXsl: ElementTableColName must be a two-dimensional array; it "
       "has (0 To 6)"},
      {"report_data.xml",
       [&](CXml& b) {
         return b.GraphDataToXml("REPORTCONTENT", "A1", "", "", table, flat, "", rst, "", "");
       },
       "GraphDataToXml: ElementAsRowValue must be a two-dimensional array; it has (0 To 6)"},
      {"report_data.xml",
       [&](CXml& b) {
         return b.GraphPieDataToXml("REPORTCONTENT", "A1", "", "", flat, table, "", rst);
       },
       "GraphPieDataToXml: ChildElementAsColName must be a two-dimensional array; it has (0 To "
       "6)"},
      {"report_data.xml",
       [&](CXml& b) {
         return b.GraphDataToXml_For_Q470DVZQ("REPORTCONTENT", "A1", "", "", table_copy, flat_copy,
                                              "", rst, "", "");
       },
       "GraphDataToXml_For_Q470DVZQ: ElementAsRowValue must be a two-dimensional array; it has "
       "(0 To 6)"},
  };
  // Each case gets a fresh builder from its fixture, so an earlier case's writes cannot change
  // what this one sees.
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.reason);
    LoadedBuilder builder(FixtureFile{c.fixture});
    const std::string before = builder.SavedMarkup();
    // Created after the markup is read, so it holds only what the call itself reports.
    CapturedDiagnostics diagnostics;
    EXPECT_FALSE(c.call(builder.builder()));
    // Exactly one message is expected: the reason with " (subscript out of range)" appended. A
    // second message, or another argument name, fails the case.
    EXPECT_EQ(diagnostics.messages(),
              std::vector<std::string>{c.reason + " (subscript out of range)"});
    // Unchanged markup shows the call wrote nothing before it refused.
    EXPECT_EQ(builder.SavedMarkup(), before);
  }
}

}  // namespace
}  // namespace qvr
