// The row kinds of the distribution table.

#include <array>
#include <optional>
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

// A text cell for a grade that may be missing (Null).
std::string GradeCell(const Variant& grade) { return grade.IsNull() ? kMissingMark : grade.Text(); }

// Reads the tier values of `field` from the selected rows, starting at the
// current (first) one; a later row of a tier overrides an earlier one.
// Every walk starts afresh, so a tier never borrows a value read for another
// ratio or industry. Nothing when the first row lacks the value, or when a
// tier that decides a grade (C1 to C4) has no row or no value: such an
// average is not graded.
std::optional<TierValues> ReadTiers(Recordset& tier_rows, const std::string& field) {
  if (IsMissing(tier_rows.Field(field))) return std::nullopt;
  static const char* const kClasses[] = {"c1", "c2", "c3", "c4", "c5"};
  std::array<std::optional<double>, 5> read;
  for (; !tier_rows.Eof(); tier_rows.MoveNext()) {
    const Variant& record_class = tier_rows.Field("recordclass");
    if (record_class.IsNull()) continue;
    std::string lowered = LCase(record_class.ToString());
    for (int tier = 0; tier < 5; ++tier) {
      if (lowered != kClasses[tier]) continue;
      const Variant& value = tier_rows.Field(field);
      RequireNumberValue(tier_rows, field, value);
      read[tier] = IsMissing(value) ? std::nullopt
                                    : std::optional<double>(NumericValue(value).ToDouble());
    }
  }
  for (int tier = 0; tier < 4; ++tier) {
    if (!read[tier]) return std::nullopt;
  }
  // The lowest tier decides nothing.
  return TierValues{*read[0], *read[1], *read[2], *read[3], read[4].value_or(0)};
}

// An average is graded in its ratio's one direction against all its tiers,
// as its members' coefficients are: one value, one grade, wherever it
// stands.
std::string GradeAgainstTiers(const AgainstTier& average, RatioGrading grading,
                              const TierValues& tiers) {
  if (grading == RatioGrading::kLowerBetter) return GradeLowerBetter(average, tiers);
  return GradeHigherBetter(average, tiers);
}

// An average as graded: `shown` is the sum of `values` over `count` as the
// table shows it.
AgainstTier Average(double shown, const GradedAverage& values, int count) {
  return [shown, &values, count](double tier) { return values.Compare(shown, count, tier); };
}

// The values of the company's first row in `rows`. CheckCompanyRows found a
// row for every company the table shows before it was built; a company
// without one here would be a fault of the table's own walk, refused rather
// than read.
const Variant* const* RowOfCompany(const CompanyRows& rows, const std::string& code) {
  const Variant* const* values = rows.Find(code);
  if (values == nullptr) throw Error(ErrorKind::kSubscriptOutOfRange, "Subscript out of range");
  return values;
}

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
    IndustryCounts counts = AddMemberRows(code, industry_values_[slot]);
    AddIndustryAverageRow(industry, industry_values_[slot], code, counts);
    AddIndustryStandardRow(slot, code);
    group_scored_ += counts.scored;
  }
}

GroupRatioBuilder::IndustryCounts GroupRatioBuilder::AddMemberRows(
    const std::string& industry_code, AverageValues& values) {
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
    std::string member_code = TrimmedText(code);
    AppendCompanyCells(row, member_code, &item);
    AddToAverages(item, member_code, industry_code, values);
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
  const Variant& score = ScoreOf(code);
  row.push_back(FormatOrDash(score, kScorePattern));
  Variant score_grade = GradeScore(score);
  row.push_back(GradeCell(score_grade));

  for (std::size_t k = 0; k < family_.ratios.size(); ++k) {
    const GroupRatio& ratio = family_.ratios[k];
    const Variant value = NumberField(in_.members, ratio.field);
    std::string grade = GradeWordOfScore(CoefficientOf(code, k));
    row.push_back(FormatOrDash(value, ratio.pattern));
    row.push_back(grade);
    if (item != nullptr) {
      item->ratio[k] = value;
      item->ratio_grade[k] = std::move(grade);
    }
  }
  if (item != nullptr) {
    item->score = score;
    item->score_grade = std::move(score_grade);
  }
}

// The company's score: the first score row of its code.
const Variant& GroupRatioBuilder::ScoreOf(const std::string& code) {
  last_scored_code_ = code;
  return *RowOfCompany(ScoreRows(), code)[0];
}

// The companies' scores: the first score row of each code.
const CompanyRows& GroupRatioBuilder::ScoreRows() {
  if (!score_rows_) {
    Recordset rows = in_.scores.Clone();
    score_rows_.emplace(rows, std::vector<const char*>{family_.score_field});
  }
  return *score_rows_;
}

// The companies' tier coefficients, one per ratio: the first "C" row of
// each code.
const CompanyRows& GroupRatioBuilder::CoefficientRows() {
  if (!coefficient_rows_) {
    Recordset rows = in_.members.Clone();
    rows.SetFilter("recordclass='C'");
    std::vector<const char*> fields;
    for (const GroupRatio& ratio : family_.ratios) fields.push_back(ratio.field);
    coefficient_rows_.emplace(rows, fields);
  }
  return *coefficient_rows_;
}

// The company's tier coefficient of ratio `k`, from its first "C" row.
const Variant& GroupRatioBuilder::CoefficientOf(const std::string& code, std::size_t k) {
  return *RowOfCompany(CoefficientRows(), code)[k];
}

void GroupRatioBuilder::LeaveScoreFilter() {
  if (!last_scored_code_) return;
  in_.scores.SetFilter("");
  in_.scores.SetFilter("code=" + FilterLiteral(*last_scored_code_));
}

// The grade of a company's score, or of an average score; missing (Null)
// when the aspect has no full marks to grade by.
Variant GroupRatioBuilder::GradeScore(const Variant& score) const {
  if (in_.weight == 0) return Variant::Null();
  return GradeAspectScore(score, in_.weight, percentages_);
}

Variant GroupRatioBuilder::GradeAverageScore(const AgainstTier& average) const {
  if (in_.weight == 0) return Variant::Null();
  return GradeAspectScore(average, in_.weight, percentages_);
}

// The industry's averages over its member rows. The score divides by the
// members that have one; the ratios, whose missing values were replaced by
// standards, by all members. An industry without members (one whose only
// company is the consolidated one) has no averages: its ratios stay
// missing, so the narratives pass it over.
void GroupRatioBuilder::AddIndustryAverageRow(RatioItem& industry, const AverageValues& values,
                                              const std::string& industry_code,
                                              const IndustryCounts& counts) {
  std::vector<std::string> row{"平均值"};
  if (counts.scored == 0) {
    row.push_back(kMissingMark);
    row.push_back(kMissingMark);
    industry.score_grade = Variant::Null();
  } else {
    double average = values.score.Sum() / counts.scored;
    industry.score = average;
    row.push_back(FormatOrDash(industry.score, kScorePattern));
    industry.score_grade = GradeAverageScore(Average(average, values.score, counts.scored));
    row.push_back(GradeCell(industry.score_grade));
  }
  for (std::size_t k = 0; k < family_.ratios.size(); ++k) {
    const GroupRatio& ratio = family_.ratios[k];
    if (counts.members == 0) {
      industry.ratio[k] = Variant::Null();
      industry.ratio_grade[k] = Variant::Null();
    } else {
      double average = values.ratio[k].Sum() / counts.members;
      industry.ratio[k] = average;
      industry.ratio_grade[k] = GradeIndustryAverage(
          Average(average, values.ratio[k], counts.members), ratio, industry_code);
    }
    row.push_back(FormatOrDash(industry.ratio[k], ratio.pattern));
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
    RequireNumberValue(standards, ratio.field, standard.ratio[k]);
    row.push_back(FormatOrDash(standard.ratio[k], ratio.pattern));
    row.push_back(kNotApplicable);
  }
  AppendRow(std::move(row));
}

void GroupRatioBuilder::AddConsolidatedRow() {
  if (consolidated_code_.empty()) {
    std::vector<std::string> row(columns_, kMissingMark);
    row[0] = "集团合并报表(无)";
    AppendRow(std::move(row));
    return;
  }
  const std::string& code = consolidated_code_;
  in_.members.SetFilter("");
  in_.members.SetFilter("code=" + FilterLiteral(code) + " and recordclass='B'");
  std::vector<std::string> row{"集团合并报表(" + code + ")"};
  // Shown only: the consolidated company enters no list, count or total.
  AppendCompanyCells(row, code, nullptr);
  AppendRow(std::move(row));
}

double GroupRatioBuilder::GroupAverageScore() const {
  return group_values_.score.Sum() / group_scored_;
}

// A group without members (its only company the consolidated one) has no
// ratio averages: "-" in their cells and grades.
void GroupRatioBuilder::AddGroupAverageRow() {
  std::vector<std::string> row{"集团内所有公司平均"};
  if (group_scored_ == 0) {
    row.push_back(kMissingMark);
    row.push_back(kMissingMark);
  } else {
    double score = GroupAverageScore();
    row.push_back(FormatOrDash(score, kScorePattern));
    row.push_back(GradeCell(GradeAverageScore(Average(score, group_values_.score, group_scored_))));
  }
  for (std::size_t k = 0; k < family_.ratios.size(); ++k) {
    const GroupRatio& ratio = family_.ratios[k];
    if (member_counter_ == 0) {
      row.push_back(kMissingMark);
      row.push_back(kMissingMark);
      continue;
    }
    double average = group_values_.ratio[k].Sum() / member_counter_;
    row.push_back(FormatOrDash(average, ratio.pattern));
    row.push_back(GradeCell(GradeGroupAverage(
        Average(average, group_values_.ratio[k], member_counter_), ratio)));
  }
  table_.group_average = row;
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
    row.push_back(open ? FormatOrDash(NumberField(group_standards, ratio.field), ratio.pattern)
                       : kMissingMark);
    row.push_back(kNotApplicable);
  }
  table_.group_standard = row;
  AppendRow(std::move(row));
}

// No verdict without a scored member, nor without full marks to grade by.
void GroupRatioBuilder::AddOverallVerdict() {
  if (group_scored_ == 0) return;
  Variant grade =
      GradeAverageScore(Average(GroupAverageScore(), group_values_.score, group_scored_));
  if (grade.IsNull()) return;
  table_.verdict = std::string("集团的") + family_.aspect + "总体评价为" + grade.Text() + "。";
}

// Null when the industry's tiers cannot grade the average.
Variant GroupRatioBuilder::GradeIndustryAverage(const AgainstTier& average, const GroupRatio& ratio,
                                                const std::string& industry_code) {
  Recordset& standards = in_.standards;
  standards.SetFilter("");
  standards.SetFilter("code=" + FilterLiteral(industry_code));
  std::optional<TierValues> tiers = ReadTiers(standards, ratio.field);
  if (!tiers) return Variant::Null();
  return GradeAgainstTiers(average, ratio.grading, *tiers);
}

// The group's tiers are those of the consolidated company's industry, all of
// its rows: a filter left by an earlier call (the group standard row sets
// one) must not hide tiers. Without them the group is not graded.
Variant GroupRatioBuilder::GradeGroupAverage(const AgainstTier& average, const GroupRatio& ratio) {
  Recordset& group_standards = in_.group_standards;
  if (group_standards.State() != Recordset::kStateOpen) return Variant::Null();
  group_standards.SetFilter("");
  std::optional<TierValues> tiers = ReadTiers(group_standards, ratio.field);
  if (!tiers) return Variant::Null();
  return GradeAgainstTiers(average, ratio.grading, *tiers);
}

}  // namespace qvr
