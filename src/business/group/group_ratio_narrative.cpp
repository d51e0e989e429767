#include "business/group/group_ratio_narrative.h"

#include <array>
#include <string_view>
#include <unordered_set>

#include "business/core/display_helpers.h"
#include "business/group/group_ratio_grading.h"
#include "platform/exact_decimal.h"
#include "platform/failure_reason.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "qvr/error.h"

namespace qvr {

namespace {

// Sentences that end where a run-time failure stops them (a value that is
// no number): what was appended stays, and the section goes on with its
// next sentences. Memory that runs out fails the section.
template <typename Describe>
void EndingAtAFailure(Describe describe) {
  try {
    describe();
  } catch (const Error&) {
    RethrowIfOutOfMemory();
  }
}

constexpr char kSharePattern[] = "#,###0.00%";
constexpr char kClauseEnd[] = "，";
constexpr char kListSeparator[] = "、";

// Removes `ending` from the end of `text` where it stands there, in place: a
// narrative that lists thousands of tied members is long, and it is closed
// several times. True when it was removed.
bool DropEnding(std::string& text, std::string_view ending) {
  if (!EndsWith(text, ending)) return false;
  text.resize(text.size() - ending.size());
  return true;
}

// The position of a grade word in kGradeWords, or -1 for anything else
// ("-", "", Null, empty).
int GradeIndex(const Variant& grade) {
  if (!grade.IsString()) return -1;
  for (int i = 0; i < 5; ++i) {
    if (grade.Text() == kGradeWords[i]) return i;
  }
  return -1;
}

using GradeCounts = std::array<int, 5>;

template <typename GradeOf>
GradeCounts CountGrades(const Array<RatioItem>& list, GradeOf grade_of) {
  GradeCounts counts{};
  for (int i = 1; i <= list.UBound(); ++i) {
    int index = GradeIndex(grade_of(list(i)));
    if (index >= 0) ++counts[index];
  }
  return counts;
}


// "<phrase><n>个，占总数的<share>，" for each grade word that some entry
// earned, best first; the share is of all the list's entries.
template <typename PhraseOf>
void DescribeGradeCounts(const GradeCounts& counts, int total, PhraseOf phrase_of,
                         std::string& narrative) {
  for (int i = 0; i < 5; ++i) {
    if (counts[i] == 0) continue;
    narrative += phrase_of(i) + std::to_string(counts[i]) + "个，占总数的" +
                 FormatRatio(Variant(counts[i]), Variant(total), kSharePattern, kNoBaseCell) +
                 kClauseEnd;
  }
}

double Number(const Variant& value) { return NumericValue(value).ToDouble(); }

// The single highest and lowest entry by a value; among values equal as read
// (binary noise decides no rank) the first in list order stays. Names stay
// empty when no entry has a value.
struct Extremes {
  double highest = 0;
  double lowest = 0;
  std::string highest_name;
  std::string lowest_name;
};

Extremes FindExtremes(const Array<RatioItem>& list, int index) {
  Extremes extremes;
  bool found = false;
  for (int i = 1; i <= list.UBound(); ++i) {
    const Variant& value = list(i).ratio[index];
    if (value.IsNull()) continue;
    double number = Number(value);
    std::string name = CatText(list(i).name);
    if (!found) {
      found = true;
      extremes.highest = extremes.lowest = number;
      extremes.highest_name = extremes.lowest_name = name;
    }
    if (CompareAsRead(number, extremes.highest) > 0) {
      extremes.highest = number;
      extremes.highest_name = name;
    }
    if (CompareAsRead(number, extremes.lowest) < 0) {
      extremes.lowest = number;
      extremes.lowest_name = name;
    }
  }
  return extremes;
}

// The members that share the highest (or lowest) score as read, in list order. A
// name is listed once, ignoring ASCII case; a name that merely stands inside
// another ("AB" and "ABC", as short names often do) is a member of its own.
class TiedNames {
 public:
  // Starts the list afresh with `name` alone.
  void Restart(const std::string& name) {
    names_ = name;
    seen_ = {LCase(name)};
  }
  // A member without a name adds nothing to the list.
  void Add(const std::string& name) {
    if (!name.empty() && seen_.insert(LCase(name)).second) names_ += kListSeparator + name;
  }
  const std::string& text() const { return names_; }

 private:
  std::string names_;
  std::unordered_set<std::string> seen_;
};

void DescribeIndustryScores(const Array<RatioItem>& industries, const std::string& aspect,
                            std::string& narrative) {
  std::array<std::string, 5> names;
  for (int i = 1; i <= industries.UBound(); ++i) {
    int index = GradeIndex(industries(i).score_grade);
    if (index < 0) continue;
    names[index] += CatText(industries(i).name) + kListSeparator;
  }
  for (int i = 0; i < 5; ++i) {
    DropEnding(names[i], kListSeparator);
    if (names[i].empty()) continue;
    // Only the best grade names the aspect.
    narrative += i == 0 ? names[i] + "的" + aspect + "为优秀，"
                        : names[i] + "评价为" + kGradeWords[i] + kClauseEnd;
  }
}

void DescribeMemberScores(const Array<RatioItem>& members, const std::string& aspect,
                          std::string& narrative) {
  double highest = 0;
  double lowest = 0;
  TiedNames highest_names;
  TiedNames lowest_names;
  bool found = false;
  for (int i = 1; i <= members.UBound(); ++i) {
    const RatioItem& member = members(i);
    if (member.score.IsNull()) continue;
    double score = Number(member.score);
    std::string name = CatText(member.name);
    if (!found) {
      found = true;
      highest = lowest = score;
      highest_names.Restart(name);
      lowest_names.Restart(name);
    }
    const int against_highest = CompareAsRead(score, highest);
    if (against_highest > 0) {
      highest = score;
      highest_names.Restart(name);
    } else if (against_highest == 0) {
      highest_names.Add(name);
    }
    const int against_lowest = CompareAsRead(score, lowest);
    if (against_lowest < 0) {
      lowest = score;
      lowest_names.Restart(name);
    } else if (against_lowest == 0) {
      lowest_names.Add(name);
    }
  }
  if (!highest_names.text().empty()) {
    narrative += highest_names.text() + "的" + aspect + "得分最高，";
  }
  if (!lowest_names.text().empty()) narrative += lowest_names.text() + "得分最低，";
}

// The group average cell against the group standard cell, both as shown.
void DescribeGroupAverage(const GroupRatioTable& table, const std::string& aspect,
                          const std::string& ratio_name, int column, std::string& narrative) {
  const std::string& average = table.group_average[column];
  const std::string& standard = table.group_standard[column];
  if (average == kMissingMark) return;
  narrative += "构成" + aspect + "指标之一的" + ratio_name + "集团平均值为" + average;
  // Without a standard there is nothing to compare with: the sentence ends
  // at the average.
  if (standard == kMissingMark) {
    narrative += "。";
    return;
  }
  double shown_average = ParseNumber(average);
  double shown_standard = ParseNumber(standard);
  narrative += shown_average > shown_standard    ? "，高于"
               : shown_average == shown_standard ? "，等于"
                                                 : "，低于";
  narrative += ratio_name + "的行业平均标准值。";
}

// The wording against an industry's own standard, for the highest
// industry ("并且高于") and the lowest ("但是高于").
struct StandardWords {
  const char* higher;
  const char* lower;
};

void DescribeExtremeIndustry(const GroupRatioTable& table, int index, const std::string& name,
                             double value, const std::string& opening,
                             const StandardWords& words, std::string& narrative) {
  if (name.empty()) return;
  for (int i = 1; i <= table.industry_standards.UBound(); ++i) {
    const IndustryStandard& standard = table.industry_standards(i);
    if (CatText(standard.name) != name) continue;
    narrative += opening;
    // A standard given as missing ("-", so shown in the table) has nothing
    // to compare with, as one that is Null.
    if (IsMissing(standard.ratio[index])) continue;
    const int against_standard = CompareAsRead(value, Number(standard.ratio[index]));
    narrative += against_standard > 0    ? words.higher
                 : against_standard == 0 ? "同时等于行业的平均标准值，"
                                         : words.lower;
  }
}

constexpr char kIndustriesOpening[] = "其中集团内";
constexpr char kMembersOpening[] = "从成员公司看，";
// The two openings as they stand when nothing follows either.
constexpr char kBareOpenings[] = "其中集团内从成员公司看；";

void DescribeAspectScoreUntrapped(const GroupRatioTable& table, const std::string& aspect,
                                  std::string& narrative) {
  narrative += kIndustriesOpening;
  DescribeIndustryScores(table.industries, aspect, narrative);
  CloseClauses(narrative, "；");
  narrative += kMembersOpening;
  DescribeMemberScores(table.members, aspect, narrative);
  CloseClauses(narrative, "；");
  GradeCounts counts =
      CountGrades(table.members, [](const RatioItem& member) { return member.score_grade; });
  DescribeGradeCounts(
      counts, table.members.UBound(),
      [&aspect](int grade) { return aspect + kGradeWords[grade] + "的成员公司有"; }, narrative);
  CloseClauses(narrative, "。");
}

void DescribeRatioUntrapped(const GroupRatioTable& table, const GroupRatioFamily& family,
                            int index, std::string& narrative) {
  const GroupRatio& ratio = family.ratios[index];
  // The ratio's value column: "值3" for the first, "值5" for the second.
  int column = 3 + 2 * index;
  DescribeGroupAverage(table, family.aspect, ratio.name, column, narrative);

  Extremes industries = FindExtremes(table.industries, index);
  DescribeExtremeIndustry(table, index, industries.highest_name, industries.highest,
                          "其中，集团内的" + industries.highest_name +
                              "的该比率平均值在集团内所有行业中是最高的，",
                          {"并且高于行业的平均标准值，", "但是低于行业的平均标准值，"},
                          narrative);
  DescribeExtremeIndustry(table, index, industries.lowest_name, industries.lowest,
                          "而集团内的" + industries.lowest_name + "的该比率平均值为最低的，",
                          {"但是高于行业的平均标准值，", "并且低于行业的平均标准值，"},
                          narrative);
  CloseClauses(narrative, "；");

  auto ratio_grade = [index](const RatioItem& item) { return item.ratio_grade[index]; };
  GradeCounts industry_counts = CountGrades(table.industries, ratio_grade);
  DescribeGradeCounts(
      industry_counts, table.industries.UBound(),
      [](int grade) { return std::string("该比率为") + kGradeWords[grade] + "的集团内行业有"; },
      narrative);
  CloseClauses(narrative, "。");

  // The first place goes to the best value and the last to the worst: for
  // a ratio where lower is better (the debt ratio), the lowest is first.
  Extremes members = FindExtremes(table.members, index);
  const bool lowest_first = ratio.grading == RatioGrading::kLowerBetter;
  const std::string& first_name = lowest_first ? members.lowest_name : members.highest_name;
  const std::string& last_name = lowest_first ? members.highest_name : members.lowest_name;
  if (!first_name.empty()) {
    narrative += "从集团内各成员公司的该比率取值来看，" + first_name + "公司以" +
                 FormatOrDash(lowest_first ? members.lowest : members.highest, ratio.pattern) +
                 "占有集团内第一的位置，";
  }
  if (!last_name.empty()) narrative += last_name + "公司的该比率却在集团居于末位。";
  CloseClauses(narrative, "。");

  GradeCounts member_counts = CountGrades(table.members, ratio_grade);
  // The clause on the best grade has always opened with a blank.
  DescribeGradeCounts(
      member_counts, table.members.UBound(),
      [](int grade) {
        return std::string(grade == 0 ? " " : "") + "该比率评价为" + kGradeWords[grade] +
               "的成员公司有";
      },
      narrative);
  // Left open: the next ratio's sentences follow, and the caller closes the
  // narrative.
}

}  // namespace

void CloseClauses(std::string& narrative, const char* mark) {
  if (DropEnding(narrative, kClauseEnd)) narrative += mark;
}

void DescribeAspectScore(const GroupRatioTable& table, const std::string& aspect,
                         std::string& narrative) {
  const std::size_t start = narrative.size();
  EndingAtAFailure([&] { DescribeAspectScoreUntrapped(table, aspect, narrative); });
  // With no industry graded and no member scored nothing follows the two
  // openings, and on their own they are no sentence: they are not written.
  if (std::string_view(narrative).substr(start) == kBareOpenings) narrative.resize(start);
}

void DescribeRatio(const GroupRatioTable& table, const GroupRatioFamily& family, int index,
                   std::string& narrative) {
  // Only the first ratio's sentences stop quietly; a failure in the second
  // ratio's fails the section.
  if (index == 0) {
    EndingAtAFailure([&] { DescribeRatioUntrapped(table, family, index, narrative); });
  } else {
    DescribeRatioUntrapped(table, family, index, narrative);
  }
}

}  // namespace qvr
