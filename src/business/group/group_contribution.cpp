// The group contribution analyses: the contribution table (every industry of
// the group followed by its members, then the group), and the narrative that
// names the largest member contributors, the members with a negative amount
// and the two leading industries.

#include "business/group/group_contribution.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "business/core/display_helpers.h"
#include "business/core/exchange_sort.h"
#include "business/core/method_boundary.h"
#include "business/core/statement_check_form.h"
#include "business/group/group_section.h"
#include "business/group/industry_tiers.h"
#include "business/group/listed_industries.h"
#include "document/number_pattern.h"
#include "platform/exact_decimal.h"
#include "platform/text.h"
#include "qvr/error.h"
#include "qvr/report_business.h"

namespace qvr {

namespace {

// What one analysis reads and says; everything else is shared.
struct AmountTexts {
  const char* field;
  // Sales show a member without an amount as 0; the profits show it missing.
  bool missing_member_shows_zero;
  const char* total_opening;
  const char* one_contributor;
  const char* several_contributors;
  const char* negative_ending;
  const char* industry_opening;
  const char* introduction;
};

// Indexed by GroupAmount.
const AmountTexts kAmountTexts[] = {
    {"ntsl", true, "集团实现的销售总额为", "，它对集团销售额的贡献分别为",
     "，它们对集团销售额的贡献分别为", "等却出现销售收入为负的情况；",
     "从集团投资的行业来看，对整个集团销售贡献最大的是",
     "对集团各成员公司对集团销售的贡献进行分析。"},
    {"ml", false, "集团实现的毛利总额为", "，它对集团毛利额的贡献分别为",
     "，它们对集团毛利额的贡献分别为", "等却出现毛利为负的情况；",
     "从集团投资的行业来看，对整个集团毛利贡献最大的是",
     "对集团各成员公司对集团毛利的贡献进行分析。"},
    {"jjlr", false, "集团实现的经营利润总额为", "，它对集团经营利润额的贡献分别为",
     "，它们对集团经营利润额的贡献分别为", "等却出现经营利润为负的情况；",
     "从集团投资的行业来看，对整个集团经营利润贡献最大的是",
     "对集团各成员公司对集团经营利润(利润表中的营业利润加回财务费用)的贡献进行分析。"},
    {"INATX", false, "集团实现的净利润总额为", "，它对集团净利润额的贡献分别为",
     "，它们对集团净利润额的贡献分别为", "等却出现净利润为负的情况；",
     "从集团投资的行业来看，对整个集团净利润贡献最大的是",
     "对集团各成员公司对集团净利润的贡献进行分析。"},
};

// Openings of the largest-contributors sentence, by the number of companies.
const char* const kContributorOpenings[] = {
    "其中贡献最大的前一家公司为", "其中贡献最大的前两家公司为", "其中贡献最大的前三家公司为"};
constexpr std::size_t kMostContributorsNamed = 3;

constexpr char kAmountPattern[] = "#,###0.00";
constexpr char kSharePattern[] = "#,###0.00%";
constexpr char kWholeShare[] = "100.00%";
constexpr char kMemberMark[] = "┗━";
constexpr char kGroupName[] = "整个集团";
constexpr char kNotApplicable[] = "×";
constexpr char kListSeparator[] = "、";
constexpr char kTenThousandYuan[] = "万元";
constexpr char kContributedAmount[] = "，贡献金额为";
constexpr char kIndustryRecordClass[] = "C3";
constexpr double kYuanPerUnit = 10000;
// The industry standard recordset holds one row per record class C1 to C5
// for every industry.

const AmountTexts& TextsOf(GroupAmount amount) {
  return kAmountTexts[static_cast<std::size_t>(amount)];
}

// The amount of the current row in units of 10000 yuan; Null when missing.
Variant AmountInUnits(const Recordset& rst, const char* field) {
  const Variant amount = NumberField(rst, field);
  if (amount.IsNull()) return Variant::Null();
  return Variant(NumericValue(amount).ToDouble() / kYuanPerUnit);
}

// Adds an amount as its cell reads to an exact sum; a missing amount adds
// nothing. Sums of the amounts as read, read in turn to 15 digits, show
// alike where the members' cells add up alike: two industries of 123.57
// are tied however their members' binary noise would have summed.
void AddAsRead(ExactDecimal& sum, const Variant& amount) {
  if (!amount.IsNull()) sum = sum + ExactDecimal::Of(amount);
}

std::string TrimmedText(const Recordset& rst, const char* field) {
  return Trim(CatText(rst.Field(field)));
}

// An industry amount or the group total as the base of shares, taken as
// the amount's 万元 cell shows it: a base that shows 0.00 (members that
// cancel out, a group total under 50 yuan) gives "-".
ShareBase AmountBase(double amount) { return ShareBase(Variant(amount), BaseCell{kAmountPattern}); }

// The sign of an amount as its 万元 cell shows it, 0 for a missing one: a
// member whose amount shows 0.00 neither contributes nor makes a loss.
int SignAsShown(const Variant& amount) {
  if (amount.IsNull() || ShowsAsZero(amount, kAmountPattern)) return 0;
  return amount > Variant(0) ? 1 : -1;
}

std::vector<std::string> IndustryRow(const ContributionItem& industry,
                                     const ShareBase& group_total) {
  return {industry.Name, FormatOrDash(industry.Amount, kAmountPattern), kWholeShare,
          group_total.Format(industry.Amount, kSharePattern)};
}

std::vector<std::string> MemberRow(const AmountTexts& texts, const ContributionItem& member,
                                   const ShareBase& industry_amount, const ShareBase& group_total) {
  Variant value = member.Amount;
  if (value.IsNull() && texts.missing_member_shows_zero) value = Variant(0.0);
  return {kMemberMark + member.Name, FormatOrDash(value, kAmountPattern),
          industry_amount.Format(value, kSharePattern), group_total.Format(value, kSharePattern)};
}

std::vector<std::string> GroupRow(double group_total) {
  return {kGroupName, FormatOrDash(Variant(group_total), kAmountPattern), kNotApplicable,
          kWholeShare};
}

// Items in ranked order (RankDescending), read in place: ranking thousands
// of members copies none of them.
class Ranking {
 public:
  explicit Ranking(const std::vector<ContributionItem>& items)
      : items_(items), order_(RankDescending(items)) {}
  std::size_t size() const { return order_.size(); }
  const ContributionItem& operator[](std::size_t rank) const { return items_[order_[rank]]; }

 private:
  const std::vector<ContributionItem>& items_;
  std::vector<std::size_t> order_;
};

// The first ranked members, at most three, up to the first whose amount is
// missing or does not show above 0.
std::string LargestContributors(const AmountTexts& texts, const Ranking& ranking) {
  std::vector<std::string> names;
  std::vector<std::string> amounts;
  for (std::size_t rank = 0; rank < ranking.size(); ++rank) {
    const ContributionItem& member = ranking[rank];
    if (names.size() == kMostContributorsNamed || SignAsShown(member.Amount) <= 0) break;
    names.push_back(member.Name);
    amounts.push_back(FormatOrDash(member.Amount, kAmountPattern));
  }
  if (names.empty()) return "";
  return kContributorOpenings[names.size() - 1] + Join(names, kListSeparator) +
         (names.size() == 1 ? texts.one_contributor : texts.several_contributors) +
         Join(amounts, std::string(kTenThousandYuan) + kListSeparator) + kTenThousandYuan + "。";
}

// Every member whose amount shows below 0, in ranked order; the names are
// appended where they stand, not copied into a list first.
std::string NegativeMembers(const AmountTexts& texts, const Ranking& ranking) {
  std::string text;
  bool any = false;
  for (std::size_t rank = 0; rank < ranking.size(); ++rank) {
    const ContributionItem& member = ranking[rank];
    if (SignAsShown(member.Amount) >= 0) continue;
    text += any ? kListSeparator : "但是，";
    text += member.Name;
    any = true;
  }
  if (!any) return "";
  return text + texts.negative_ending;
}

// Only when the first industry's amount shows above 0; the second industry
// is named whatever its amount.
std::string LeadingIndustries(const AmountTexts& texts, const Ranking& industries) {
  if (industries.size() < 2 || SignAsShown(industries[0].Amount) <= 0) return "";
  return texts.industry_opening + industries[0].Name + kContributedAmount +
         FormatOrDash(industries[0].Amount, kAmountPattern) + kTenThousandYuan + "，其次是" +
         industries[1].Name + kContributedAmount +
         FormatOrDash(industries[1].Amount, kAmountPattern) + kTenThousandYuan + "。";
}

// A member of an industry the table does not list would count in 整个集团
// with no row of its own, so the shares shown would not add up to the
// group's: the first such member is refused by name and row.
void CheckEveryMemberListed(const Recordset& members, const ListedIndustries& listed) {
  Recordset rows = members.Clone();
  for (long row = 1; !rows.Eof(); rows.MoveNext(), ++row) {
    const Variant& industry_class = rows.Field("industry_class");
    if (listed.Lists(industry_class)) continue;
    throw UnlistedIndustryError("member " + QuotedValue(rows.Field("stock_abbr")) + " (row " +
                                    std::to_string(row) + " of RstIS)",
                                industry_class);
  }
}

// Two "C3" rows of one code (an industry renamed under its old code) would
// list that code's members twice, under each name, and count them twice in
// the group. The code is named: the members are not at fault. A repeated code
// that no member has lists nobody twice and is shown as given.
[[noreturn]] void RefuseRepeatedIndustryCode(const Variant& code) {
  throw Error(ErrorKind::kSubscriptOutOfRange, "industry code " + QuotedValue(code) +
                                                   " stands in more than one " +
                                                   kIndustryRecordClass + " row of RstRatio");
}

// Ends the method with ReturnFalse, writing nothing, when the host handed no
// member or no industry.
void RunGroupContribution(CXml& builder, GroupAmount amount, const std::string& section_id,
                          Recordset& industries, Recordset& members) {
  GroupSection section(builder, section_id, TextsOf(amount).introduction, GroupContributionKeys());
  section.Finish(AnalyseGroupContribution(amount, industries, members, section));
}

// The method's boundary: the recordsets by their parameter names; it writes
// its section as it computes it.
MethodCall ContributionCall(const char* method, const std::string& section_id,
                            const Recordset& RstRatio, const Recordset& RstIS) {
  return {method,
          section_id,
          {{"RstRatio", &RstRatio}, {"RstIS", &RstIS}},
          OnFailure::kFalse,
          /*writes=*/true,
          /*writes_as_it_computes=*/true};
}

}  // namespace

std::vector<std::string> GroupContributionKeys() { return {"指标名称", "值1", "值2", "值3"}; }

std::vector<std::size_t> RankDescending(const std::vector<ContributionItem>& items) {
  return ExchangeSortOrderOf(items, [](const ContributionItem& item) {
    // As read: amounts that show alike are ties, whatever binary noise the
    // host's sums left in them.
    return item.Amount.IsNull() ? std::nullopt : std::optional<double>(ValueAsRead(item.Amount));
  });
}

std::string FormatOrZero(const Variant& value, const std::string& pattern) {
  if (value.IsNull() || ShowsAsZero(value, pattern)) return "零";
  return FormatByPattern(value, pattern);
}

std::string AnalyseGroupContribution(GroupAmount amount, Recordset& industries, Recordset& members,
                                     TableRowSink& rows) {
  const AmountTexts& texts = TextsOf(amount);
  industries.SetFilter("");
  members.SetFilter("");
  const long member_count = members.RecordCount();
  if (member_count == 0) ReturnFalseForNoRow(members);
  const long industry_rows = industries.RecordCount();
  if (industry_rows == 0) ReturnFalseForNoRow(industries);
  const long industry_count = IndustryCount(industry_rows);
  if (industry_count == 0) {
    throw Error(ErrorKind::kSubscriptOutOfRange, "The industry standard rows hold no industry");
  }

  ExactDecimal group_sum;
  for (members.MoveFirst(); !members.Eof(); members.MoveNext()) {
    AddAsRead(group_sum, AmountInUnits(members, texts.field));
  }
  const double group_total = group_sum.ToDouble();
  const ShareBase group_base = AmountBase(group_total);

  // Sized once: a list that grew by copying would hand back its old memory
  // while the call still needs more.
  std::vector<ContributionItem> industry_list;
  industry_list.reserve(static_cast<std::size_t>(industry_count));
  std::vector<ContributionItem> ranking;
  ranking.reserve(static_cast<std::size_t>(member_count));
  std::vector<ContributionItem> industry_members;
  ListedIndustries listed;
  long listed_members = 0;  // the member rows of distinct industry codes
  SelectRecordClass(industries, "recordclass", kIndustryRecordClass);
  for (; !industries.Eof(); industries.MoveNext()) {
    if (static_cast<long>(industry_list.size()) == industry_count) {
      throw Error(ErrorKind::kSubscriptOutOfRange,
                  TierRowsMisfit(industry_rows, industries.RecordCount()));
    }
    const std::string name = TrimmedText(industries, "class_name");
    const std::string code = TrimmedText(industries, "code");
    SelectRecordClass(members, "industry_class", code);
    if (listed.Add(code)) {
      listed_members += members.RecordCount();
    } else if (members.RecordCount() != 0) {
      RefuseRepeatedIndustryCode(industries.Field("code"));
    }
    industry_members.clear();
    ExactDecimal industry_sum;
    for (; !members.Eof(); members.MoveNext()) {
      ContributionItem member{TrimmedText(members, "stock_abbr"),
                              AmountInUnits(members, texts.field)};
      AddAsRead(industry_sum, member.Amount);
      industry_members.push_back(std::move(member));
    }
    const double industry_amount = industry_sum.ToDouble();
    industry_list.push_back({name, Variant(industry_amount)});
    rows.Add(IndustryRow(industry_list.back(), group_base));
    const ShareBase industry_base = AmountBase(industry_amount);
    for (ContributionItem& member : industry_members) {
      rows.Add(MemberRow(texts, member, industry_base, group_base));
      ranking.push_back(std::move(member));
    }
  }
  // Cheap to know: the rows the industries selected, each industry once.
  if (listed_members < member_count) CheckEveryMemberListed(members, listed);
  rows.Add(GroupRow(group_total));

  const Ranking ranked_members(ranking);
  const Ranking ranked_industries(industry_list);
  std::string narrative = texts.total_opening + FormatOrZero(Variant(group_total), kAmountPattern) +
                          kTenThousandYuan + "，";
  // The sentence needs three member rows in all, ranked or not.
  if (member_count >= 3) narrative += LargestContributors(texts, ranked_members);
  narrative += NegativeMembers(texts, ranked_members);
  narrative += LeadingIndustries(texts, ranked_industries);
  return narrative;
}

// Period and AnalyseStandard are part of the host's call and not needed here.
bool CReportBusiness::AnalyseGroupSale1(const std::string& AnalyseID, Recordset& RstRatio,
                                        Recordset& RstIS, const std::string& /*Period*/,
                                        const std::string& /*AnalyseStandard*/) {
  return RunMethod(ContributionCall("AnalyseGroupSale1", AnalyseID, RstRatio, RstIS), [&] {
    RunGroupContribution(Cxml(), GroupAmount::kSales, AnalyseID, RstRatio, RstIS);
    return true;
  });
}

bool CReportBusiness::AnalyseGroupSale2(const std::string& AnalyseID, Recordset& RstRatio,
                                        Recordset& RstIS, const std::string& /*Period*/,
                                        const std::string& /*AnalyseStandard*/) {
  return RunMethod(ContributionCall("AnalyseGroupSale2", AnalyseID, RstRatio, RstIS), [&] {
    RunGroupContribution(Cxml(), GroupAmount::kGrossProfit, AnalyseID, RstRatio, RstIS);
    return true;
  });
}

bool CReportBusiness::AnalyseGroupSale3(const std::string& AnalyseID, Recordset& RstRatio,
                                        Recordset& RstIS, const std::string& /*Period*/,
                                        const std::string& /*AnalyseStandard*/) {
  return RunMethod(ContributionCall("AnalyseGroupSale3", AnalyseID, RstRatio, RstIS), [&] {
    RunGroupContribution(Cxml(), GroupAmount::kOperatingProfit, AnalyseID, RstRatio, RstIS);
    return true;
  });
}

bool CReportBusiness::AnalyseGroupSale4(const std::string& AnalyseID, Recordset& RstRatio,
                                        Recordset& RstIS, const std::string& /*Period*/,
                                        const std::string& /*AnalyseStandard*/) {
  return RunMethod(ContributionCall("AnalyseGroupSale4", AnalyseID, RstRatio, RstIS), [&] {
    RunGroupContribution(Cxml(), GroupAmount::kNetProfit, AnalyseID, RstRatio, RstIS);
    return true;
  });
}

}  // namespace qvr
