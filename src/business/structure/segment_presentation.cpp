// The presentation of the two segment sections: one column group per
// segment row of the host, captioned with the segment's name, the period
// and the standard.

#include <string>
#include <utility>

#include "business/core/method_boundary.h"
#include "business/core/sentence_helpers.h"
#include "business/core/statement_check_form.h"
#include "business/structure/segment_rows.h"
#include "business/structure/structure_values.h"
#include "platform/text.h"
#include "qvr/report_business.h"

namespace qvr {

namespace {

struct GroupColumn {
  const char* key;      // numbered by the segment's position
  const char* caption;
};

// The keys are those the analysis writes for the same rows; the title does
// not depend on the rows, so a section without segments still has one.
TablePresentation SegmentGroups(Recordset& rst, Recordset& self_stand,
                                const std::string& period, const std::string& compare_period,
                                const std::string& record_class, const std::string& compare_class,
                                std::int16_t ywOrdq, const GroupColumn& third) {
  const SegmentGroupKeys group_keys(SegmentKindWord(ywOrdq), period, compare_period);
  TablePresentation table{{"指标名称"}, {"项目名称"}, SegmentTableTitle(ywOrdq)};
  SelectClassRows(rst, record_class);
  long count = rst.RecordCount();
  // Without segments the standards are not named, so a standard that cannot
  // be named fails only a table that would show it.
  std::string label, compare_label;
  if (count > 0) {
    label = GetStandardLabel(record_class, "AnalyseStandard", self_stand);
    compare_label = GetStandardLabel(compare_class, "CompareStandard", self_stand);
  }
  for (int position = 1; position <= count; ++position) {
    std::string name = CatText(rst.Field("fbname"));
    group_keys.Append(table.keys, position, third.key);
    table.captions.push_back(Concat({name, "(", period, label, ")"}));
    table.captions.push_back(Concat({name, "(", compare_period, compare_label, ")"}));
    table.captions.push_back(third.caption);
    rst.MoveNext();
  }
  return table;
}

constexpr char kChange[] = "变化百分比";

}  // namespace

bool CReportBusiness::AnalyseFbXSL(const std::string& AnalyseID, const std::string& Period,
                                   const std::string& PeriodToC,
                                   const std::string& AnalyseStandard,
                                   const std::string& CompareStandard, Recordset& Rst,
                                   std::int16_t ywOrdq) {
  return RunMethod({"AnalyseFbXSL", AnalyseID, {{"Rst", &Rst}}}, [&] {
    TablePresentation table = SegmentGroups(Rst, SelfStand(), Period, PeriodToC, AnalyseStandard,
                                            CompareStandard, ywOrdq, {kChange, kChange});
    int totals_position = static_cast<int>((table.keys.size() - 1) / 3) + 1;
    table.keys.insert(table.keys.end(), {"分析期合计", "比较期合计",
                                         kChange + std::to_string(totals_position)});
    table.captions.push_back(Concat({Period, "合计"}));
    table.captions.push_back(Concat({PeriodToC, "合计"}));
    table.captions.push_back(kChange);
    PresentSectionTable(Cxml(), AnalyseID, std::move(table));
    return true;
  });
}

bool CReportBusiness::AnalyseFbRatioXSL(const std::string& AnalyseID, const std::string& Period,
                                        const std::string& PeriodToC,
                                        const std::string& AnalyseStandard,
                                        const std::string& CompareStandard, Recordset& Rst,
                                        std::int16_t ywOrdq) {
  return RunMethod({"AnalyseFbRatioXSL", AnalyseID, {{"Rst", &Rst}}}, [&] {
    TablePresentation table = SegmentGroups(Rst, SelfStand(), Period, PeriodToC, AnalyseStandard,
                                            CompareStandard, ywOrdq, {"差值", "差值"});
    PresentSectionTable(Cxml(), AnalyseID, std::move(table));
    return true;
  });
}

}  // namespace qvr
