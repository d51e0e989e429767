#include "business/group/group_ratio_table.h"

#include <unordered_set>
#include <utility>

#include "business/core/display_helpers.h"
#include "business/core/method_boundary.h"
#include "business/group/group_ratio_builder.h"
#include "business/group/industry_tiers.h"
#include "business/group/listed_industries.h"
#include "platform/recordset_index.h"
#include "platform/text.h"
#include "qvr/error.h"

namespace qvr {

GroupRatioBuilder::GroupRatioBuilder(const GroupRatioFamily& family, GroupRatioInputs& inputs,
                                     TableRowSink& rows)
    : family_(family),
      in_(inputs),
      // A code of blanks (a blank-padded fixed-width column) names no
      // company: it means "no consolidated company", as "" does.
      consolidated_code_(Trim(inputs.hb_code)),
      columns_(GroupRatioColumnCount(family)),
      rows_(rows) {}

void GroupRatioBuilder::Size() {
  percentages_ = ReadGradePercentages(in_.parameters);
  in_.standards.SetFilter("");
  long standard_rows = in_.standards.RecordCount();
  if (standard_rows == 0) ReturnFalseForNoRow(in_.standards);
  long industries = IndustryCount(standard_rows);
  table_.industries = Array<RatioItem>(0, static_cast<int>(industries));
  table_.industry_standards = Array<IndustryStandard>(0, static_cast<int>(industries));
  industry_values_.resize(static_cast<std::size_t>(industries) + 1);

  standard_cursor_ = in_.standards.Clone();

  in_.members.SetFilter("");
  in_.members.SetFilter("recordclass='b'");
  long member_rows = in_.members.RecordCount();
  if (member_rows == 0) ReturnFalseForNoRow(in_.members);
  // The consolidated company has a "b" row of its own but is no member.
  bool has_consolidated = !consolidated_code_.empty();
  long members = has_consolidated ? member_rows - 1 : member_rows;
  table_.members = Array<RatioItem>(0, static_cast<int>(members));
  // Three rows per industry (header, average, standard), one per member,
  // then the consolidated, group average and group standard rows.
  table_size_ = static_cast<std::size_t>(
      Variant(standard_rows / static_cast<double>(kTierRowsPerIndustry) * 3 + member_rows + (has_consolidated ? 2 : 3))
          .ToInteger());
}

// The consolidated company never counts as a member, nor does a row
// without a code (a missing code is never "different").
bool GroupRatioBuilder::IsMemberCode(const Variant& code) const {
  if (code.IsNull()) return false;
  if (code.IsString()) return !EqualIgnoringCase(TrimmedView(code.Text()), consolidated_code_);
  return !EqualIgnoringCase(TrimmedView(code.ToString()), consolidated_code_);
}

// A member's missing ratio enters the averages as the standard value of its
// own tier in the industry, or as 0 when there is none.
double GroupRatioBuilder::RatioForSum(const Variant& value, const std::string& member_code,
                                      std::size_t k, const std::string& industry_code) {
  if (!value.IsNull()) return NumericValue(value).ToDouble();
  Variant standard = LookupStandardByScore(standard_cursor_, CoefficientOf(member_code, k),
                                           industry_code, family_.ratios[k].field);
  return standard.IsNull() ? 0 : NumericValue(standard).ToDouble();
}

// Industries are the runs of equal names among the "C3" rows, in their
// order; a run's slot keeps the code of its first row. Rows before the first
// name start no industry. The table is sized for five tier rows (C1 to C5)
// per industry: tier rows that are not five for each industry named (one
// short, or two runs of one name) would leave the rows and the table apart,
// so such input is refused, naming the counts, before anything is built.
void GroupRatioBuilder::WalkIndustries() {
  Recordset& standards = in_.standards;
  standards.SetFilter("");
  const long tier_rows = standards.RecordCount();
  standards.SetFilter("recordclass='C3'");
  std::vector<std::pair<std::string, std::string>> named;  // name, code
  std::string current_name;  // a blank name before the first starts nothing
  for (; !standards.Eof(); standards.MoveNext()) {
    const Variant& name = standards.Field("class_name");
    if (name.IsNull() || Trim(name.ToString()) == current_name) continue;
    current_name = Trim(name.ToString());
    named.emplace_back(current_name, TrimmedText(standards.Field("code")));
  }
  if (tier_rows != static_cast<long>(named.size()) * kTierRowsPerIndustry) {
    throw Error(ErrorKind::kInvalidArgument,
                TierRowsMisfit(tier_rows, static_cast<long>(named.size())));
  }
  for (std::size_t i = 0; i < named.size(); ++i) {
    RatioItem& slot = table_.industries(static_cast<int>(i) + 1);
    slot.name = std::move(named[i].first);
    slot.industry_code = std::move(named[i].second);
  }
}

// Every "b" row must have a code (with no consolidated company, a blank one
// is none), the consolidated company (when hbCode names one) must stand in
// exactly one of them, and every member must stand under one industry the
// table lists, and once: otherwise a member would count in no row or in
// two, a row would show another company's score and coefficients, or the
// member list would not fill (such input used to fail with no reason a host
// could act on). Such input is refused by name before anything is built on
// it.
void GroupRatioBuilder::CheckMembers() {
  ListedIndustries listed;
  ListedIndustries listed_twice;
  for (int slot = 1; slot <= table_.industries.UBound(); ++slot) {
    const std::string code = TrimmedText(table_.industries(slot).industry_code);
    if (!listed.Add(code)) listed_twice.Add(code);
  }
  std::unordered_set<std::string> codes;
  int consolidated_rows = 0;
  Recordset& members = in_.members;
  members.SetFilter("");
  members.SetFilter("recordclass='b'");
  for (; !members.Eof(); members.MoveNext()) {
    const Variant& code = members.Field("code");
    if (!IsMemberCode(code)) {
      // Not a member: the consolidated company, or a row without a code (a
      // blank one is a code only beside a consolidated company's).
      if (code.IsNull() || consolidated_code_.empty()) {
        throw Error(ErrorKind::kInvalidArgument,
                    "a \"b\" row of RstRatioRank (" + QuotedValue(members.Field("stock_abbr")) +
                        ") has no code");
      }
      ++consolidated_rows;
      continue;
    }
    const std::string member = "member code " + QuotedValue(code) + " of RstRatioRank";
    const Variant& industry_class = members.Field("industry_class");
    if (!listed.Lists(industry_class)) throw UnlistedIndustryError(member, industry_class);
    if (listed_twice.Lists(industry_class)) {
      throw Error(ErrorKind::kInvalidArgument,
                  member + " has industry_class " + QuotedValue(industry_class) +
                      ", the code of more than one industry listed in RstRatio");
    }
    // As the company's score and coefficient rows are found.
    if (!codes.insert(MatchKey(TrimmedText(code))).second) {
      throw Error(ErrorKind::kInvalidArgument, member + " stands in more than one \"b\" row");
    }
  }
  if (!consolidated_code_.empty() && consolidated_rows != 1) {
    throw Error(ErrorKind::kInvalidArgument,
                "hbCode " + QuotedValue(Variant(in_.hb_code)) + " " +
                    (consolidated_rows == 0 ? "names no \"b\" row of RstRatioRank"
                                            : "stands in more than one \"b\" row of RstRatioRank"));
  }
}

// The table shows every company, each member and the consolidated company,
// with its score from its row of RstEF and each ratio's grade from its "C"
// row, found by its code as a filter on the code finds them. A company
// without either is refused by name before anything is built: the lookup
// midway through the table could only name the field it missed, and a host
// with hundreds of members compared codes by hand to find the company.
void GroupRatioBuilder::CheckCompanyRows() {
  Recordset& members = in_.members;
  members.SetFilter("");
  members.SetFilter("recordclass='b'");
  for (; !members.Eof(); members.MoveNext()) {
    const Variant& code = members.Field("code");
    if (!IsMemberCode(code)) continue;  // the consolidated company, checked last as it is shown
    if (const char* missing = MissingCompanyRow(TrimmedText(code))) {
      throw Error(ErrorKind::kInvalidArgument,
                  "member code " + QuotedValue(code) + " of RstRatioRank has no " + missing);
    }
  }
  if (consolidated_code_.empty()) return;
  if (const char* missing = MissingCompanyRow(consolidated_code_)) {
    throw Error(ErrorKind::kInvalidArgument,
                "hbCode " + QuotedValue(Variant(in_.hb_code)) + " has no " + missing);
  }
}

// The row the company of `code` (as the table looks its rows up) lacks, its
// score row first; nullptr when it has both.
const char* GroupRatioBuilder::MissingCompanyRow(const std::string& code) {
  if (ScoreRows().Find(code) == nullptr) return "row in RstEF";
  if (CoefficientRows().Find(code) == nullptr) return "\"C\" row in RstRatioRank";
  return nullptr;
}

// A member counts in its industry's averages and in the group's: its score
// when it has one, and each ratio.
void GroupRatioBuilder::AddToAverages(const RatioItem& member, const std::string& member_code,
                                      const std::string& industry_code, AverageValues& industry) {
  if (!member.score.IsNull()) {
    double score = NumericValue(member.score).ToDouble();
    industry.score.Add(score);
    group_values_.score.Add(score);
  }
  for (std::size_t k = 0; k < family_.ratios.size(); ++k) {
    double value = RatioForSum(member.ratio[k], member_code, k, industry_code);
    industry.ratio[k].Add(value);
    group_values_.ratio[k].Add(value);
  }
}

void GroupRatioBuilder::AppendRow(std::vector<std::string> row) {
  if (rows_added_ >= table_size_) {
    throw Error(ErrorKind::kSubscriptOutOfRange, "Subscript out of range");
  }
  ++rows_added_;
  rows_.Add(std::move(row));
}

// The checks above make the rows fill the table and the members fill the
// member list exactly; this one stays as the last guard. An empty member
// slot would act as a nameless member in every share and extreme, and the
// group rows must stand last, where the narratives read them: input that
// passed the checks and still does not fit is refused rather than written
// half right.
GroupRatioTable GroupRatioBuilder::Finish() {
  if (rows_added_ != table_size_ || member_counter_ != table_.members.UBound()) {
    throw Error(ErrorKind::kSubscriptOutOfRange, "Subscript out of range");
  }
  return std::move(table_);
}

GroupRatioTable BuildGroupRatioTable(const GroupRatioFamily& family, GroupRatioInputs& inputs,
                                     TableRowSink& rows) {
  GroupRatioBuilder builder(family, inputs, rows);
  builder.Size();
  builder.WalkIndustries();
  builder.CheckMembers();
  builder.CheckCompanyRows();
  builder.AddIndustryBlocks();
  builder.AddConsolidatedRow();
  builder.LeaveScoreFilter();
  builder.AddGroupAverageRow();
  builder.AddGroupStandardRow();
  builder.AddOverallVerdict();
  return builder.Finish();
}

}  // namespace qvr
