#include <utility>

#include "business/core/method_boundary.h"
#include "business/core/statement_check_form.h"
#include "business/evaluation/evaluation_lookups.h"
#include "business/evaluation/evaluation_summary.h"
#include "business/evaluation/evaluation_tables.h"
#include "business/evaluation/grade_thresholds.h"
#include "qvr/report_business.h"

namespace qvr {

namespace {

constexpr char kIntroduction[] = "用功效系数法效绩评价得分来分析公司的业绩状况。";
constexpr char kNote[] =
    "如果某部分修正指标值为空，其权数将均等分配于本部分其他指标。综合修正系数将根据重新配置的权数计"
    "算。本档档次可能取值为1，2，3，4，5，1是最差档，5是最优档。";

// Writes `table` as table `table_number` of the section. The table writer
// stops at the first row shorter than its first row and drops every row after
// it, so a modifying-indicator row cut short by an error ends a run of rows
// and the next run is written by a call of its own: the short row keeps the
// cells it has and the rows after it are not lost.
void WriteEvaluationTable(CXml& builder, const std::string& section_id, int table_number,
                          const EvaluationTable& table) {
  std::vector<std::vector<std::string>> run;
  for (const std::vector<std::string>& row : table.rows) {
    run.push_back(row);
    if (row.size() < table.keys.size()) {
      WriteSectionTable(builder, section_id, table_number, table.keys, std::move(run));
      run.clear();
    }
  }
  if (!run.empty())
    WriteSectionTable(builder, section_id, table_number, table.keys, std::move(run));
}

}  // namespace

// Traps nothing: an error reaches the host. Every table is built before the
// first write, so a failed call leaves the report section as it was.
bool CReportBusiness::EffAssess(const std::string& AnalyseID, Recordset& RstTotalScore,
                                Recordset& RstStandard, Recordset& RstQZ, Recordset& RstValue,
                                const std::string& /*Period*/, std::string& isHaveError,
                                bool isAnalyse, std::int16_t zQZA, std::int16_t zQZB,
                                std::int16_t zQZC, std::int16_t zQZD, const std::string& Indcode,
                                const std::string& sCode) {
  const MethodCall call{"EffAssess",
                        AnalyseID,
                        {{"RstTotalScore", &RstTotalScore},
                         {"RstStandard", &RstStandard},
                         {"RstQZ", &RstQZ},
                         {"RstValue", &RstValue}},
                        OnFailure::kRaise,
                        isAnalyse};
  return RunMethod(call, [&] {
    if (RstTotalScore.Eof()) ReturnFalseForNoRow(RstTotalScore);
    const GradeThresholds thresholds = ReadGradeThresholds(RstStandard);
    EvaluationTable summary{SummaryKeys(), {TotalScoreRow(RstTotalScore, thresholds)}};
    if (!isAnalyse) {
      const std::string& grade = summary.rows[0][2];
      isHaveError = grade == "-" ? "" : grade;
      return true;
    }

    const FullMarks full_marks = {zQZA, zQZB, zQZC, zQZD};
    EvaluationLookups lookups(RstQZ, RstValue, sCode, Indcode);
    const EvaluationTable score_totals = BuildScoreTotalsTable(lookups, full_marks);
    const EvaluationTable preliminary = BuildPreliminaryTable(lookups, full_marks);
    const EvaluationTable basic = BuildBasicTable(lookups, full_marks);
    for (auto& row : AspectScoreRows(RstTotalScore, thresholds, full_marks)) {
      summary.rows.push_back(std::move(row));
    }

    CXml& builder = Cxml();
    WriteSectionTitle(builder, AnalyseID, "");
    WriteSectionIntroduction(builder, AnalyseID, kIntroduction);
    int table_number = 1;
    const EvaluationTable* const tables[] = {&summary, &score_totals, &preliminary, &basic};
    for (const EvaluationTable* table : tables) {
      WriteEvaluationTable(builder, AnalyseID, table_number++, *table);
    }
    WriteSectionNarrative(builder, AnalyseID, kNote);
    return true;
  });
}

bool CReportBusiness::EffAssessXSL(const std::string& AnalyseID) {
  return RunMethod({"EffAssessXSL", AnalyseID, {}, OnFailure::kRaise}, [&] {
    std::vector<TablePresentation> tables = {
        {SummaryKeys(), SummaryKeys(), "效绩评价表"},
        {ScoreTotalsKeys(), ScoreTotalsKeys(), "企业效绩评价得分总表"},
        {PreliminaryKeys(), PreliminaryKeys(), "企业效绩初步评价计分表"},
        {BasicKeys(), BasicKeys(), "企业效绩基本评价计分表"},
    };
    // The summary table's first column has no caption.
    tables[0].captions[0] = "";
    PresentSectionTables(Cxml(), AnalyseID, std::move(tables));
    return true;
  });
}

}  // namespace qvr
