#ifndef QVR_TESTS_BUSINESS_CORE_STATEMENT_CHECK_CASES_H_
#define QVR_TESTS_BUSINESS_CORE_STATEMENT_CHECK_CASES_H_

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "qvr/recordset.h"
#include "qvr/report_business.h"
#include "qvr/variant.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"

// Tables of verdict cases for the statement checks that write their title
// and introduction first and judge one row of amounts: each case runs on a
// real report, once writing its section and once asking for the verdict
// only, and is compared with the section, result and anomaly phrase it must
// give.
namespace qvr::test_support {

// A statement check as the host calls it.
using CheckCall =
    std::function<bool(CReportBusiness& business, const std::string& section_id, Recordset& rst,
                       const std::string& period, std::string& anomaly, bool is_analyse)>;

// What a check writes around its verdict.
struct CheckForm {
  std::string title;
  std::string introduction;
  std::vector<std::string> fields;  // the item fields, in item order
  std::vector<std::string> keys;    // their column keys
  std::string period;
};

struct VerdictCase {
  std::string label;  // test name
  std::vector<Variant> values;
  std::vector<std::string> cells;
  bool result;
  std::string narrative;
  std::optional<std::string> anomaly;  // nullopt: isHaveError left alone
};

inline void PrintTo(const VerdictCase& c, std::ostream* out) { *out << c.label; }

inline std::string VerdictCaseName(const ::testing::TestParamInfo<VerdictCase>& info) {
  return info.param.label;
}

// Residues a host's own arithmetic leaves where it meant zero; the table
// shows both as 0.00.
inline const double kNegativeResidue = 100.1 - 100.0 - 0.1;  // -5.7e-15
inline const double kPositiveResidue = 0.1 + 0.2 - 0.3;      // 5.6e-17

// A narrative's item text without its closing "，", as a verdict that cuts
// it writes it.
inline std::string WithoutClosingComma(const std::string& text) {
  return text.substr(0, text.size() - std::string("，").size());
}

// Stands in isHaveError before a call, to tell a phrase from "left alone".
inline const std::string kUntouched = "(left alone)";
inline constexpr char kRecordClass[] = "B";

// The analysed row of record class "B", behind a row of another class whose
// figures would give another verdict if it were read instead.
inline Recordset CheckRecordset(const std::vector<std::string>& fields,
                                const std::vector<Variant>& values) {
  std::vector<std::string> names = {"RecordClass"};
  names.insert(names.end(), fields.begin(), fields.end());
  std::vector<Variant> other = {"G"};
  std::vector<Variant> analysed = {kRecordClass};
  for (const Variant& value : values) {
    other.push_back(-7777);
    analysed.push_back(value);
  }
  return RecordsetBuilder(names).Row(other).Row(analysed).Build();
}

inline std::vector<std::pair<std::string, std::string>> Cells(
    const std::vector<std::string>& keys, const std::vector<std::string>& texts) {
  std::vector<std::pair<std::string, std::string>> cells;
  for (std::size_t i = 0; i < keys.size() && i < texts.size(); ++i) {
    cells.emplace_back(keys[i], texts[i]);
  }
  return cells;
}

inline void ExpectVerdictCase(const CheckCall& call, const CheckForm& form, const VerdictCase& c) {
  ReportSession session({{"R", "报表检查", "检查"}, {"R", "报表检查", "只要结论"}});
  Recordset written = CheckRecordset(form.fields, c.values);
  Recordset verdict_only = written.Clone();

  std::string anomaly = kUntouched;
  EXPECT_EQ(call(session.business(), "R1", written, form.period, anomaly, true), c.result);
  EXPECT_EQ(anomaly, c.anomaly.value_or(kUntouched));
  EXPECT_EQ(written.Filter(), "RecordClass='B'");

  std::string verdict_anomaly = kUntouched;
  EXPECT_EQ(call(session.business(), "R2", verdict_only, form.period, verdict_anomaly, false),
            c.result);
  EXPECT_EQ(verdict_anomaly, c.anomaly.value_or(kUntouched));
  EXPECT_EQ(verdict_only.Filter(), "RecordClass='B'");

  session.Save();
  EXPECT_EQ(session.SavedSection("R1"), (std::vector<SectionElement>{
                                            TextElement("REPORTCONTENTTITLE", form.title),
                                            TextElement("ONEOFREPORT", form.introduction),
                                            RowElement("R11", Cells(form.keys, c.cells)),
                                            TextElement("THIRDOFREPORT", c.narrative),
                                        }));
  EXPECT_TRUE(session.SavedSection("R2").empty());
}

}  // namespace qvr::test_support

#endif  // QVR_TESTS_BUSINESS_CORE_STATEMENT_CHECK_CASES_H_
