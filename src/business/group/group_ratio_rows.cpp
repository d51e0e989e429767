// The row kinds of the distribution table.

#include <utility>

#include "business/core/display_helpers.h"
#include "business/group/group_ratio_builder.h"
#include "platform/text.h"
#include "qvr/error.h"

namespace qvr {

namespace {

constexpr char kScorePattern[] = "#,###0.00";
constexpr char kNotApplicable[] = "×";
// The label of every industry's standard row and of the group's.
constexpr char kStandardRowLabel[] = "行业平均标准值";

double Average(const Variant& sum, int count) {
  if (count == 0) throw Error(ErrorKind::kDivisionByZero, "Division by zero");
  return sum.ToDouble() / count;
}

// A text cell for a grade that may be missing (Null).
std::string GradeCell(const Variant& grade) { return grade.IsNull() ? kMissingMark : grade.Text(); }

}  // namespace

void GroupRatioBuilder::AddIndustryBlocks() {
  // Every slot is visited, also one the industry walk left empty: its
  // block then fails for want of members and tier rows.
  for (int slot = 1; slot <= table_.industries.UBound(); ++slot) {
    RatioItem& industry = table_.industries(slot);
    std::string code = TrimmedText(industry.industry_code);
    std::vector<std::string> header(columns_);
    header[0] = TrimmedText(industry.name);
    AppendRow(std::move(header));
    IndustryCounts counts = AddMemberRows(code);
    AddIndustryAverageRow(industry, code, counts);
    AddIndustryStandardRow(slot, code);
    group_scored_ += counts.scored;
  }
}

GroupRatioBuilder::IndustryCounts GroupRatioBuilder::AddMemberRows(
    const std::string& industry_code) {
  IndustryCounts counts;
  Recordset& members = in_.members;
  members.SetFilter("");
  members.SetFilter("recordclass='b' and industry_class=" + FilterLiteral(industry_code));
  for (; !members.Eof(); members.MoveNext()) {
    Variant code = members.Field("code");
    if (!IsMemberCode(code)) continue;
    ++member_counter_;
    ++counts.members;
    RatioItem& item = table_.members(member_counter_);
    const Variant& abbreviation = members.Field("stock_abbr");
    item.name = abbreviation.IsNull() ? Variant::Null() : Variant(Trim(abbreviation.ToString()));
    item.industry_code = industry_code;
    std::vector<std::string> row{"┗━" + CatText(item.name)};
    AppendCompanyCells(row, TrimmedText(code), &item);
    if (!item.score.IsNull()) ++counts.scored;
    AppendRow(std::move(row));
  }
  return counts;
}

// The cells of a company (a member or the consolidated company) after its
// name: its score graded against the score thresholds, and each ratio
// graded by the company's own tier coefficient. `in_.members` stands on the
// company's "b" row. Fills `item` when given.
void GroupRatioBuilder::AppendCompanyCells(std::vector<std::string>& row, const std::string& code,
                                           RatioItem* item) {
  in_.scores.SetFilter("");
  in_.scores.SetFilter("code=" + FilterLiteral(code));
  Variant score = in_.scores.Field(family_.score_field);
  row.push_back(FormatOrDash(score, kScorePattern));
  Variant score_grade = Variant::Null();
  if (in_.weight != 0) {
    score_grade = GradeAspectScore(score, in_.weight, percentages_);
    row.push_back(score_grade.Text());
  } else {
    // Without full marks there is nothing to grade a company's score by.
    row.push_back(kMissingMark);
  }

  coefficients_.SetFilter("");
  coefficients_.SetFilter("code=" + FilterLiteral(code) + " and recordclass='C'");
  for (std::size_t k = 0; k < family_.ratios.size(); ++k) {
    const GroupRatio& ratio = family_.ratios[k];
    Variant value = in_.members.Field(ratio.field);
    std::string grade = GradeWordOfScore(coefficients_.Field(ratio.field));
    row.push_back(FormatOrDash(value, ratio.pattern));
    row.push_back(grade);
    if (item != nullptr) {
      item->ratio[k] = value;
      item->ratio_grade[k] = grade;
    }
  }
  if (item != nullptr) {
    item->score = score;
    item->score_grade = score_grade;
  }
}

// Turns the industry's sums into averages. The score divides by the members
// that have one; the ratios, whose missing values were replaced by
// standards, by all members.
void GroupRatioBuilder::AddIndustryAverageRow(RatioItem& industry,
                                              const std::string& industry_code,
                                              const IndustryCounts& counts) {
  std::vector<std::string> row{"平均值"};
  if (counts.scored == 0) {
    row.push_back(kMissingMark);
    row.push_back(kMissingMark);
    industry.score_grade = Variant::Null();
  } else {
    industry.score = Average(industry.score, counts.scored);
    row.push_back(FormatOrDash(industry.score, kScorePattern));
    industry.score_grade = GradeAspectScore(industry.score, in_.weight, percentages_);
    row.push_back(industry.score_grade.Text());
  }
  for (std::size_t k = 0; k < family_.ratios.size(); ++k) {
    const GroupRatio& ratio = family_.ratios[k];
    double average = Average(industry.ratio[k], counts.members);
    industry.ratio[k] = average;
    row.push_back(FormatOrDash(average, ratio.pattern));
    industry.ratio_grade[k] = GradeIndustryAverage(average, ratio, industry_code);
    row.push_back(GradeCell(industry.ratio_grade[k]));
  }
  AppendRow(std::move(row));
}

void GroupRatioBuilder::AddIndustryStandardRow(int slot, const std::string& industry_code) {
  Recordset& standards = in_.standards;
  standards.SetFilter("");
  standards.SetFilter("code=" + FilterLiteral(industry_code) + " and recordclass='C3'");
  IndustryStandard& standard = table_.industry_standards(slot);
  standard.name = TrimmedText(table_.industries(slot).name);
  std::vector<std::string> row{kStandardRowLabel, kNotApplicable, kNotApplicable};
  for (std::size_t k = 0; k < family_.ratios.size(); ++k) {
    const GroupRatio& ratio = family_.ratios[k];
    standard.ratio[k] = standards.Field(ratio.field);
    row.push_back(FormatOrDash(standard.ratio[k], ratio.pattern));
    row.push_back(kNotApplicable);
  }
  AppendRow(std::move(row));
}

void GroupRatioBuilder::AddConsolidatedRow() {
  // A code of blanks counts as a code: only "" means there is none.
  if (in_.hb_code.empty()) {
    std::vector<std::string> row(columns_, kMissingMark);
    row[0] = "集团合并报表(无)";
    AppendRow(std::move(row));
    return;
  }
  std::string code = Trim(in_.hb_code);
  in_.members.SetFilter("");
  in_.members.SetFilter("code=" + FilterLiteral(code) + " and recordclass='B'");
  std::vector<std::string> row{"集团合并报表(" + code + ")"};
  // Shown only: the consolidated company enters no list, count or total.
  AppendCompanyCells(row, code, nullptr);
  AppendRow(std::move(row));
}

double GroupRatioBuilder::GroupAverageScore() const { return score_total_ / group_scored_; }

void GroupRatioBuilder::AddGroupAverageRow() {
  std::vector<std::string> row{"集团内所有公司平均"};
  if (group_scored_ == 0) {
    row.push_back(kMissingMark);
    row.push_back(kMissingMark);
  } else {
    double score = GroupAverageScore();
    row.push_back(FormatOrDash(score, kScorePattern));
    row.push_back(GradeAspectScore(score, in_.weight, percentages_));
  }
  for (std::size_t k = 0; k < family_.ratios.size(); ++k) {
    const GroupRatio& ratio = family_.ratios[k];
    double average = Average(ratio_total_[k], member_counter_);
    row.push_back(FormatOrDash(average, ratio.pattern));
    row.push_back(GradeCell(GradeGroupAverage(average, ratio)));
  }
  AppendRow(std::move(row));
}

void GroupRatioBuilder::AddGroupStandardRow() {
  Recordset& group_standards = in_.group_standards;
  bool open = group_standards.State() == Recordset::kStateOpen;
  if (open) {
    group_standards.SetFilter("");
    group_standards.SetFilter("recordclass='c3'");
  }
  std::vector<std::string> row{kStandardRowLabel, kNotApplicable, kNotApplicable};
  for (const GroupRatio& ratio : family_.ratios) {
    row.push_back(open ? FormatOrDash(group_standards.Field(ratio.field), ratio.pattern)
                       : kMissingMark);
    row.push_back(kNotApplicable);
  }
  AppendRow(std::move(row));
}

void GroupRatioBuilder::AddOverallVerdict() {
  if (group_scored_ == 0) return;
  table_.verdict = std::string("集团的") + family_.aspect + "总体评价为" +
                   GradeAspectScore(GroupAverageScore(), in_.weight, percentages_) + "。";
}

// An industry average of 0 or less is poor whatever its tiers, except the
// debt ratio, where a low value is good. Null when the first tier row lacks
// the ratio.
Variant GroupRatioBuilder::GradeIndustryAverage(double average, const GroupRatio& ratio,
                                                const std::string& industry_code) {
  if (ratio.grading == RatioGrading::kHigherBetter && average <= 0) return kGradeWords[4];
  Recordset& standards = in_.standards;
  standards.SetFilter("");
  standards.SetFilter("code=" + FilterLiteral(industry_code));
  if (!ReadTiers(standards, ratio.field)) return Variant::Null();
  return GradeAgainstTiers(average, ratio.grading);
}

// The group's tiers are those of the consolidated company's industry, under
// whatever filter the host left; without them the group is not graded.
Variant GroupRatioBuilder::GradeGroupAverage(double average, const GroupRatio& ratio) {
  Recordset& group_standards = in_.group_standards;
  if (group_standards.State() != Recordset::kStateOpen) return Variant::Null();
  group_standards.MoveFirst();
  if (!ReadTiers(group_standards, ratio.field)) return Variant::Null();
  return GradeAgainstTiers(average, ratio.grading);
}

// Reads the tier values of `field` from the selected rows, starting at the
// current (first) one. False, with the tiers untouched, when the first row
// lacks the value; a tier whose row is absent keeps its earlier value.
bool GroupRatioBuilder::ReadTiers(Recordset& tier_rows, const std::string& field) {
  if (tier_rows.Field(field).IsNull()) return false;
  double* const tiers[] = {&tiers_.c1, &tiers_.c2, &tiers_.c3, &tiers_.c4, &tiers_.c5};
  static const char* const kClasses[] = {"c1", "c2", "c3", "c4", "c5"};
  for (; !tier_rows.Eof(); tier_rows.MoveNext()) {
    const Variant& record_class = tier_rows.Field("recordclass");
    if (record_class.IsNull()) continue;
    std::string lowered = LCase(record_class.ToString());
    for (int tier = 0; tier < 5; ++tier) {
      if (lowered == kClasses[tier]) *tiers[tier] = NumericValue(tier_rows.Field(field)).ToDouble();
    }
  }
  return true;
}

std::string GroupRatioBuilder::GradeAgainstTiers(double average, RatioGrading grading) const {
  if (grading == RatioGrading::kDebtRatio) {
    if (average <= tiers_.c3) return GradeWordOfScore(1);
    return GradeLowerBetter(average, tiers_);
  }
  return GradeHigherBetter(average, tiers_);
}

}  // namespace qvr
