#ifndef QVR_BUSINESS_GROUP_GROUP_RATIO_BUILDER_H_
#define QVR_BUSINESS_GROUP_GROUP_RATIO_BUILDER_H_

#include <optional>
#include <string>
#include <vector>

#include "business/group/company_rows.h"
#include "business/group/graded_average.h"
#include "business/group/group_ratio_family.h"
#include "business/group/group_ratio_grading.h"
#include "business/group/group_ratio_table.h"
#include "platform/text.h"

// The working data of one distribution table and its steps. The sizing,
// the group totals and the industry sums live in group_ratio_table.cpp, the
// row kinds in group_ratio_rows.cpp.
namespace qvr {

// A code or name as the group tables compare and show it: its text, trimmed.
inline std::string TrimmedText(const Variant& value) { return Trim(CatText(value)); }

class GroupRatioBuilder {
 public:
  GroupRatioBuilder(const GroupRatioFamily& family, GroupRatioInputs& inputs, TableRowSink& rows);

  // Ends the method with ReturnFalse, with nothing built, when there is no
  // industry or no member.
  void Size();
  void WalkIndustries();
  void CheckMembers();
  void CheckCompanyRows();
  void AddIndustryBlocks();
  void AddConsolidatedRow();
  // Leaves the host's score recordset on the last company's score row, as
  // reading each score through a filter on its code does.
  void LeaveScoreFilter();
  void AddGroupAverageRow();
  void AddGroupStandardRow();
  void AddOverallVerdict();
  GroupRatioTable Finish();

 private:
  struct IndustryCounts {
    int members = 0;
    int scored = 0;
  };
  // The values behind the averages of an industry or of the group: the
  // scores of its member rows that have one, and each ratio of every member
  // row.
  struct AverageValues {
    GradedAverage score;
    GradedAverage ratio[2];
  };

  // group_ratio_table.cpp
  bool IsMemberCode(const Variant& code) const;
  double RatioForSum(const Variant& value, const std::string& member_code, std::size_t k,
                     const std::string& industry_code);
  void AddToAverages(const RatioItem& member, const std::string& member_code,
                     const std::string& industry_code, AverageValues& industry);
  void AppendRow(std::vector<std::string> row);
  const char* MissingCompanyRow(const std::string& code);

  // group_ratio_rows.cpp
  IndustryCounts AddMemberRows(const std::string& industry_code, AverageValues& values);
  void AddIndustryAverageRow(RatioItem& industry, const AverageValues& values,
                             const std::string& industry_code, const IndustryCounts& counts);
  void AddIndustryStandardRow(int slot, const std::string& industry_code);
  void AppendCompanyCells(std::vector<std::string>& row, const std::string& code,
                          RatioItem* item);
  const Variant& ScoreOf(const std::string& code);
  const CompanyRows& ScoreRows();
  const CompanyRows& CoefficientRows();
  const Variant& CoefficientOf(const std::string& code, std::size_t k);
  Variant GradeScore(const Variant& score) const;
  Variant GradeAverageScore(const AgainstTier& average) const;
  Variant GradeIndustryAverage(const AgainstTier& average, const GroupRatio& ratio,
                               const std::string& industry_code);
  Variant GradeGroupAverage(const AgainstTier& average, const GroupRatio& ratio);
  double GroupAverageScore() const;

  const GroupRatioFamily& family_;
  GroupRatioInputs& in_;
  // The consolidated company's code, trimmed; "" when there is none.
  std::string consolidated_code_;
  int columns_;
  GradeThresholds percentages_;
  // The companies' score rows and "C" rows, gathered at their first use.
  std::optional<CompanyRows> score_rows_;
  std::optional<CompanyRows> coefficient_rows_;
  // The last company whose score was read; nothing before the first.
  std::optional<std::string> last_scored_code_;
  Recordset standard_cursor_;  // second cursor over the tier rows, for lookups during the walk
  GroupRatioTable table_;
  TableRowSink& rows_;
  std::size_t table_size_ = 0;
  std::size_t rows_added_ = 0;
  AverageValues group_values_;
  std::vector<AverageValues> industry_values_;  // by industry slot
  int member_counter_ = 0;
  int group_scored_ = 0;
};

}  // namespace qvr

#endif  // QVR_BUSINESS_GROUP_GROUP_RATIO_BUILDER_H_
