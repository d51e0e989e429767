// The group contribution analyses: the contribution table and narrative of
// the four amounts, the data they refuse, the ranking sort, and each section
// laid out, analysed, presented, saved and rendered.
#include "business/group/group_contribution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "document/number_pattern.h"
#include "platform/exact_decimal.h"
#include "qvr/report_business.h"
#include "support/captured_diagnostics.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::kNull;
using test_support::RecordsetBuilder;
using test_support::ReportSession;
using Rows = std::vector<std::vector<std::string>>;

struct Industry {
  std::string code;
  std::string name;
};

// Five rows per industry, record classes C1 to C5, as the host hands them.
Recordset IndustryStandard(const std::vector<Industry>& industries) {
  RecordsetBuilder builder({"recordclass", "code", "class_name"});
  for (const Industry& industry : industries) {
    for (const char* record_class : {"C1", "C2", "C3", "C4", "C5"}) {
      builder.Row({record_class, industry.code, industry.name});
    }
  }
  return builder.Build();
}

struct Member {
  std::string name;
  std::string industry;
  Variant amount;  // yuan
};

// Every amount field holds the same amount, so one recordset serves the four
// analyses.
Recordset MemberIncome(const std::vector<Member>& members) {
  RecordsetBuilder builder({"stock_abbr", "industry_class", "ntsl", "ml", "jjlr", "INATX"});
  for (const Member& member : members) {
    builder.Row(
        {member.name, member.industry, member.amount, member.amount, member.amount, member.amount});
  }
  return builder.Build();
}

const std::vector<Industry> kTwoIndustries = {{"01", "制造业"}, {"02", "商业"}};
const std::vector<Member> kWorkedMembers = {
    {"甲", "01", 1000000}, {"乙", "01", 500000}, {"丙", "02", -100000}};

// What the analysis hands over: the table's rows, as they were made, and
// the narrative.
struct Section {
  Rows rows;
  std::string narrative;
};

struct CollectedRows final : TableRowSink {
  Rows rows;
  void Add(std::vector<std::string> row) override { rows.push_back(std::move(row)); }
};

std::optional<Section> AnalyseSection(GroupAmount amount, Recordset& industries,
                                      Recordset& members) {
  CollectedRows rows;
  std::string narrative = AnalyseGroupContribution(amount, industries, members, rows);
  return Section{std::move(rows.rows), std::move(narrative)};
}

Section Analyse(GroupAmount amount, const std::vector<Industry>& industries,
                const std::vector<Member>& members) {
  Recordset industry_rst = IndustryStandard(industries);
  Recordset member_rst = MemberIncome(members);
  std::optional<Section> section = AnalyseSection(amount, industry_rst, member_rst);
  if (!section) throw std::runtime_error("the analysis refused its data");
  return *section;
}

std::string Narrative(const std::vector<Industry>& industries, const std::vector<Member>& members) {
  return Analyse(GroupAmount::kSales, industries, members).narrative;
}

using Analysis = bool (CReportBusiness::*)(const std::string&, Recordset&, Recordset&,
                                           const std::string&, const std::string&);

// The section as a host gets it: written by the public method, saved, and
// read back from the document.
Section SavedSection(Analysis analyse, const std::vector<Industry>& industries,
                     const std::vector<Member>& members) {
  ReportSession session({{"G", "集团分析", "集团贡献"}});
  Recordset industry_rst = IndustryStandard(industries);
  Recordset member_rst = MemberIncome(members);
  if (!(session.business().*analyse)("G1", industry_rst, member_rst, "", "")) {
    throw std::runtime_error("the analysis refused its data");
  }
  session.Save();
  Section section;
  for (const test_support::SectionElement& element : session.SavedSection("G1")) {
    if (element.name == "THIRDOFREPORT") section.narrative = element.text;
    if (element.cells.empty()) continue;
    section.rows.emplace_back();
    for (const auto& cell : element.cells) section.rows.back().push_back(cell.second);
  }
  return section;
}

TEST(GroupContributionTest, WorkedExample) {
  Recordset industries = IndustryStandard(kTwoIndustries);
  Recordset members = MemberIncome(kWorkedMembers);
  std::optional<Section> section = AnalyseSection(GroupAmount::kSales, industries, members);
  ASSERT_TRUE(section);
  EXPECT_EQ(section->rows, (Rows{{"制造业", "150.00", "100.00%", "107.14%"},
                                 {"┗━甲", "100.00", "66.67%", "71.43%"},
                                 {"┗━乙", "50.00", "33.33%", "35.71%"},
                                 {"商业", "-10.00", "100.00%", "-7.14%"},
                                 {"┗━丙", "-10.00", "100.00%", "-7.14%"},
                                 {"整个集团", "140.00", "×", "100.00%"}}));
  EXPECT_EQ(section->narrative,
            "集团实现的销售总额为140.00万元，其中贡献最大的前两家公司为甲、乙，它们对集团销售额的"
            "贡献分别为100.00万元、50.00万元。但是，丙等却出现销售收入为负的情况；从集团投资的行业"
            "来看，对整个集团销售贡献最大的是制造业，贡献金额为150.00万元，其次是商业，贡献金额为-"
            "10.00万元。");
  // The filters stay on the host's recordsets: the last industry's members.
  EXPECT_EQ(industries.Filter(), "recordclass='C3'");
  EXPECT_EQ(members.Filter(), "industry_class='02'");
}

// What differs between the four amounts, on one set of data: a member
// without an amount, one negative member, three positive ones.
struct AmountCase {
  GroupAmount amount;
  std::vector<std::string> missing_member_row;
  std::string narrative;
};

TEST(GroupContributionTest, FourAmounts) {
  const std::vector<Member> members = {{"甲", "01", 3000000},
                                       {"乙", "01", kNull},
                                       {"丙", "02", 1000000},
                                       {"丁", "02", -500000},
                                       {"戊", "01", 200000}};
  const std::vector<std::string> missing_shown_as_dash = {"┗━乙", "-", "-", "-"};
  const AmountCase cases[] = {
      {GroupAmount::kSales,
       {"┗━乙", "0.00", "0.00%", "0.00%"},
       "集团实现的销售总额为370.00万元，其中贡献最大的前三家公司为甲、丙、戊，它们对集团销售额的"
       "贡献分别为300.00万元、100.00万元、20.00万元。但是，丁等却出现销售收入为负的情况；从集团投"
       "资的行业来看，对整个集团销售贡献最大的是制造业，贡献金额为320.00万元，其次是商业，贡献金"
       "额为50.00万元。"},
      {GroupAmount::kGrossProfit, missing_shown_as_dash,
       "集团实现的毛利总额为370.00万元，其中贡献最大的前三家公司为甲、丙、戊，它们对集团毛利额的"
       "贡献分别为300.00万元、100.00万元、20.00万元。但是，丁等却出现毛利为负的情况；从集团投资的"
       "行业来看，对整个集团毛利贡献最大的是制造业，贡献金额为320.00万元，其次是商业，贡献金额为"
       "50.00万元。"},
      {GroupAmount::kOperatingProfit, missing_shown_as_dash,
       "集团实现的经营利润总额为370.00万元，其中贡献最大的前三家公司为甲、丙、戊，它们对集团经营"
       "利润额的贡献分别为300.00万元、100.00万元、20.00万元。但是，丁等却出现经营利润为负的情况；"
       "从集团投资的行业来看，对整个集团经营利润贡献最大的是制造业，贡献金额为320.00万元，其次是"
       "商业，贡献金额为50.00万元。"},
      {GroupAmount::kNetProfit, missing_shown_as_dash,
       "集团实现的净利润总额为370.00万元，其中贡献最大的前三家公司为甲、丙、戊，它们对集团净利润"
       "额的贡献分别为300.00万元、100.00万元、20.00万元。但是，丁等却出现净利润为负的情况；从集团"
       "投资的行业来看，对整个集团净利润贡献最大的是制造业，贡献金额为320.00万元，其次是商业，贡献"
       "金额为50.00万元。"},
  };
  for (const AmountCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.amount));
    Section section = Analyse(c.amount, kTwoIndustries, members);
    // The missing amount adds nothing to its industry or to the group.
    EXPECT_EQ(section.rows, (Rows{{"制造业", "320.00", "100.00%", "86.49%"},
                                  {"┗━甲", "300.00", "93.75%", "81.08%"},
                                  c.missing_member_row,
                                  {"┗━戊", "20.00", "6.25%", "5.41%"},
                                  {"商业", "50.00", "100.00%", "13.51%"},
                                  {"┗━丙", "100.00", "200.00%", "27.03%"},
                                  {"┗━丁", "-50.00", "-100.00%", "-13.51%"},
                                  {"整个集团", "370.00", "×", "100.00%"}}));
    EXPECT_EQ(section.narrative, c.narrative);
  }
}

TEST(GroupContributionTest, LargestContributors) {
  const std::string total = "集团实现的销售总额为";
  struct Case {
    const char* what;
    std::vector<Member> members;
    std::string narrative;
  };
  const Case cases[] = {
      {"fewer than three members: never named",
       {{"甲", "01", 1000000}, {"乙", "02", 500000}},
       total + "150.00万元，从集团投资的行业来看，对整个集团销售贡献最大的是制造业，贡献金额为"
               "100.00万元，其次是商业，贡献金额为50.00万元。"},
      {"one member above 0 among three",
       {{"甲", "01", 1000000}, {"乙", "01", 0}, {"丙", "01", kNull}},
       total + "100.00万元，其中贡献最大的前一家公司为甲，它对集团销售额的贡献分别为100.00万元。"
               "从集团投资的行业来看，对整个集团销售贡献最大的是制造业，贡献金额为100.00万元，其次"
               "是商业，贡献金额为0.00万元。"},
      {"the first ranked not above 0: no sentence, a single negative still gets 等",
       {{"甲", "01", 0}, {"乙", "01", kNull}, {"丙", "02", -2000000}},
       total + "-200.00万元，但是，丙等却出现销售收入为负的情况；"},
      {"at most three of five, largest first",
       {{"甲", "01", 100000},
        {"乙", "01", 400000},
        {"丙", "02", 300000},
        {"丁", "02", 500000},
        {"戊", "02", 200000}},
       total + "150.00万元，其中贡献最大的前三家公司为丁、乙、丙，它们对集团销售额的贡献分别为50.00"
               "万元、40.00万元、30.00万元。从集团投资的行业来看，对整个集团销售贡献最大的是商业，"
               "贡献金额为100.00万元，其次是制造业，贡献金额为50.00万元。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Narrative(kTwoIndustries, c.members), c.narrative);
  }
}

// Amounts a host's sums left binary noise in rank as they read: two that
// read alike (6,233.86 万元 and 6,233.860000000001 万元) stand in the order
// equal amounts keep; a difference in the 15th significant digit still ranks.
TEST(GroupContributionTest, AmountsThatReadAlikeAreTies) {
  const double kExact = 62338600;             // 6,233.86 万元
  const double kNoisy = 62338600.00000001;    // 6,233.860000000001 万元
  const double kFifteenth = 62338600.0000001;  // 6,233.86000000001 万元
  const std::vector<Industry> kThreeIndustries = {
      {"01", "制造业"}, {"02", "商业"}, {"03", "金融业"}};
  const std::string kMembersOpening =
      "集团实现的销售总额为12,468.72万元，其中贡献最大的前三家公司为";
  const std::string kMembersTail =
      "，它们对集团销售额的贡献分别为6,233.86万元、6,233.86万元、1.00万元。从集团投资的行业来看，"
      "对整个集团销售贡献最大的是制造业，贡献金额为12,467.72万元，其次是商业，贡献金额为1.00万元。";
  const std::string kIndustriesOpening =
      "集团实现的销售总额为12,466.72万元，其中贡献最大的前两家公司为甲、乙，它们对集团销售额的贡献"
      "分别为6,233.86万元、6,233.86万元。但是，丙等却出现销售收入为负的情况；从集团投资的行业来看，"
      "对整个集团销售贡献最大的是";
  struct Case {
    std::vector<Industry> industries;
    std::vector<Member> members;
    std::string narrative;
  };
  const Case cases[] = {
      {kTwoIndustries,
       {{"甲", "01", kExact}, {"乙", "01", kNoisy}, {"丙", "02", 10000}},
       kMembersOpening + "甲、乙、丙" + kMembersTail},
      {kTwoIndustries,
       {{"甲", "01", kNoisy}, {"乙", "01", kExact}, {"丙", "02", 10000}},
       kMembersOpening + "甲、乙、丙" + kMembersTail},
      {kTwoIndustries,
       {{"甲", "01", kExact}, {"乙", "01", kFifteenth}, {"丙", "02", 10000}},
       kMembersOpening + "乙、甲、丙" + kMembersTail},
      {kThreeIndustries,
       {{"甲", "01", kExact}, {"乙", "02", kNoisy}, {"丙", "03", -10000}},
       kIndustriesOpening + "制造业，贡献金额为6,233.86万元，其次是商业，贡献金额为6,233.86万元。"},
      {kThreeIndustries,
       {{"甲", "01", kNoisy}, {"乙", "02", kExact}, {"丙", "03", -10000}},
       kIndustriesOpening + "制造业，贡献金额为6,233.86万元，其次是商业，贡献金额为6,233.86万元。"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Narrative(c.industries, c.members), c.narrative) << "case " << &c - cases;
  }
}

TEST(GroupContributionTest, GroupTotalOfZeroSaysZeroAndHasNoShares) {
  Section section =
      Analyse(GroupAmount::kSales, kTwoIndustries, {{"甲", "01", 100000}, {"乙", "02", -100000}});
  EXPECT_EQ(section.rows, (Rows{{"制造业", "10.00", "100.00%", "-"},
                                {"┗━甲", "10.00", "100.00%", "-"},
                                {"商业", "-10.00", "100.00%", "-"},
                                {"┗━乙", "-10.00", "100.00%", "-"},
                                {"整个集团", "0.00", "×", "100.00%"}}));
  EXPECT_EQ(
      section.narrative,
      "集团实现的销售总额为零万元，但是，乙等却出现销售收入为负的情况；从集团投资的行业来看，"
      "对整个集团销售贡献最大的是制造业，贡献金额为10.00万元，其次是商业，贡献金额为-10.00万元"
      "。");
}

TEST(GroupContributionTest, IndustryWithoutMembersAndSingleIndustry) {
  // An industry of amount 0 shows "-" as its members' share of it.
  Section section =
      Analyse(GroupAmount::kGrossProfit, {{"01", "制造业"}, {"02", "商业"}, {"03", "金融业"}},
              {{"甲", "01", 100000}, {"乙", "01", -100000}, {"丙", "03", 200000}});
  EXPECT_EQ(section.rows, (Rows{{"制造业", "0.00", "100.00%", "0.00%"},
                                {"┗━甲", "10.00", "-", "50.00%"},
                                {"┗━乙", "-10.00", "-", "-50.00%"},
                                {"商业", "0.00", "100.00%", "0.00%"},
                                {"金融业", "20.00", "100.00%", "100.00%"},
                                {"┗━丙", "20.00", "100.00%", "100.00%"},
                                {"整个集团", "20.00", "×", "100.00%"}}));

  EXPECT_EQ(Narrative({{"01", "制造业"}}, {{"甲", "01", 1000000}}),
            "集团实现的销售总额为100.00万元，");
}

// Each of the four analyses refuses `industries` and `members` (its own
// copies of them) with `reason`, after the method and section G1.
void ExpectRefusedByEveryAnalysis(ReportSession& session, const Recordset& industries,
                                  const Recordset& members, const std::string& reason) {
  using Analysis = bool (CReportBusiness::*)(const std::string&, Recordset&, Recordset&,
                                             const std::string&, const std::string&);
  const std::pair<Analysis, const char*> analyses[] = {
      {&CReportBusiness::AnalyseGroupSale1, "AnalyseGroupSale1"},
      {&CReportBusiness::AnalyseGroupSale2, "AnalyseGroupSale2"},
      {&CReportBusiness::AnalyseGroupSale3, "AnalyseGroupSale3"},
      {&CReportBusiness::AnalyseGroupSale4, "AnalyseGroupSale4"}};
  for (const auto& [analyse, method] : analyses) {
    Recordset industry_rows = industries;
    Recordset member_rows = members;
    test_support::CapturedDiagnostics diagnostics;
    EXPECT_FALSE((session.business().*analyse)("G1", industry_rows, member_rows, "", ""));
    EXPECT_EQ(diagnostics.messages(),
              std::vector<std::string>{std::string(method) + " G1: " + reason});
  }
}

// A member whose industry the table does not list would count in 整个集团
// without a row of its own, so the shares would not add up: it is refused,
// nothing is written, and the reason names it by its name, its industry code
// and its row, in each of the four analyses. A code that the member filter
// matches (trailing blanks, ASCII case) is listed as before.
TEST(GroupContributionTest, MembersOfNoListedIndustryAreRefusedByName) {
  // Tier rows C1, C2 and C4 of one industry: an industry count of 1, but no
  // "C3" row to list it.
  Recordset no_c3_rows = RecordsetBuilder({"recordclass", "code", "class_name"})
                             .Row({"C1", "01", "制造业"})
                             .Row({"C2", "01", "制造业"})
                             .Row({"C4", "01", "制造业"})
                             .Build();
  struct Case {
    const char* what;
    Recordset industries;
    Variant industry_of_c;  // 丙's industry_class
    const char* reason;     // after the method and section
  };
  const Case cases[] = {
      {"no industry", IndustryStandard(kTwoIndustries), kNull,
       "member '丙' (row 3 of RstIS) has industry_class Null, the code of no industry listed in "
       "RstRatio (invalid argument)"},
      {"a leading blank", IndustryStandard(kTwoIndustries), " 02",
       "member '丙' (row 3 of RstIS) has industry_class ' 02', the code of no industry listed in "
       "RstRatio (invalid argument)"},
      {"an unknown code", IndustryStandard(kTwoIndustries), "09",
       "member '丙' (row 3 of RstIS) has industry_class '09', the code of no industry listed in "
       "RstRatio (invalid argument)"},
      {"no industry listed at all", no_c3_rows, "02",
       "member '甲' (row 1 of RstIS) has industry_class '01', the code of no industry listed in "
       "RstRatio (invalid argument)"},
  };
  ReportSession session({{"G", "集团分析", "集团贡献"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recordset members =
        RecordsetBuilder({"stock_abbr", "industry_class", "ntsl", "ml", "jjlr", "INATX"})
            .Row({"甲", "01", 1000000, 1000000, 1000000, 1000000})
            .Row({"乙", "01", 500000, 500000, 500000, 500000})
            .Row({"丙", c.industry_of_c, -100000, -100000, -100000, -100000})
            .Build();
    ExpectRefusedByEveryAnalysis(session, c.industries, members, c.reason);
  }
  session.Save();
  EXPECT_TRUE(session.SavedSection("G1").empty());

  // The member filter's own matching lists 丙 under 商业 (02): the worked
  // example's rows.
  ReportSession listed({{"G", "集团分析", "集团贡献"}});
  Recordset industries = IndustryStandard({{"01", "制造业"}, {"o2", "商业"}});
  Recordset members =
      MemberIncome({{"甲", "01", 1000000}, {"乙", "01", 500000}, {"丙", "O2  ", -100000}});
  ASSERT_TRUE(listed.business().AnalyseGroupSale1("G1", industries, members, "", ""));
  listed.Save();
  std::vector<std::string> names;
  for (const test_support::SectionElement& element : listed.SavedSection("G1")) {
    if (!element.cells.empty()) names.push_back(element.cells[0].second);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"制造业", "┗━甲", "┗━乙", "商业", "┗━丙", "整个集团"}));
}

// Industry standard rows that do not fit the industries are refused naming
// the recordset, the code and the counts, in each of the four analyses,
// and nothing is written: an industry code with members in two "C3" rows
// (an industry renamed under its old code, which would list its members
// twice) and more "C3" rows than the rows make industries. A code in two
// "C3" rows that no member has lists nobody twice and is shown as given.
TEST(GroupContributionTest, MisfitIndustryRowsAreRefusedByName) {
  // Five tier rows of 制造业, then a "C3" and a "C1" row of 商业.
  RecordsetBuilder seven_rows({"recordclass", "code", "class_name"});
  for (const char* record_class : {"C1", "C2", "C3", "C4", "C5"}) {
    seven_rows.Row({record_class, "01", "制造业"});
  }
  seven_rows.Row({"C3", "02", "商业"}).Row({"C1", "02", "商业"});
  struct Case {
    const char* what;
    Recordset industries;
    const char* reason;  // after the method and section
  };
  const Case cases[] = {
      {"a code in two C3 rows",
       IndustryStandard({{"01", "制造业"}, {"02", "商业"}, {"01", "工业"}}),
       "industry code '01' stands in more than one C3 row of RstRatio (subscript out of range)"},
      {"a code in two C3 rows as the member filter matches it",
       IndustryStandard({{"o2", "商业"}, {"01", "制造业"}, {"O2 ", "百货"}}),
       "industry code 'O2 ' stands in more than one C3 row of RstRatio (subscript out of range)"},
      {"seven rows, two C3 rows", seven_rows.Build(),
       "RstRatio has 7 rows, not five tier rows (C1 to C5) for each of the 2 industries its C3 "
       "rows name (subscript out of range)"},
  };
  const Recordset members =
      MemberIncome({{"甲", "01", 1000000}, {"乙", "01", 500000}, {"丙", "o2", -100000}});
  ReportSession session({{"G", "集团分析", "集团贡献"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRefusedByEveryAnalysis(session, c.industries, members, c.reason);
  }
  session.Save();
  EXPECT_TRUE(session.SavedSection("G1").empty());

  std::optional<Section> section;
  {
    Recordset industries = IndustryStandard({{"01", "制造业"}, {"03", "化工"}, {"03", "化学"}});
    Recordset members = MemberIncome({{"甲", "01", 1000000}});
    section = AnalyseSection(GroupAmount::kSales, industries, members);
  }
  ASSERT_TRUE(section);
  EXPECT_EQ(section->rows, (Rows{{"制造业", "100.00", "100.00%", "100.00%"},
                                 {"┗━甲", "100.00", "100.00%", "100.00%"},
                                 {"化工", "0.00", "100.00%", "0.00%"},
                                 {"化学", "0.00", "100.00%", "0.00%"},
                                 {"整个集团", "100.00", "×", "100.00%"}}));
}

// The industry count is the row count over 5, rounded to the nearest whole
// number; it limits the "C3" rows the analysis accepts.
TEST(GroupContributionTest, IndustryCountFromTheRowCount) {
  struct Case {
    int rows;
    int c3_rows;
    bool accepted;
  };
  const Case cases[] = {{1, 1, false}, {2, 1, false}, {3, 1, true},   {7, 1, true}, {7, 2, false},
                        {8, 2, true},  {10, 2, true}, {12, 3, false}, {13, 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows, " + std::to_string(c.c3_rows) + " C3");
    RecordsetBuilder builder({"recordclass", "code", "class_name"});
    for (int i = 0; i < c.rows; ++i) {
      std::string code = "0" + std::to_string(i);
      builder.Row({i < c.c3_rows ? "C3" : "C1", code, "行业" + code});
    }
    Recordset industries = builder.Build();
    // All in the first industry, which every accepted case lists.
    Recordset members = MemberIncome({{"甲", "00", 1000000}, {"乙", "00", 500000}});
    ReportSession session({{"G", "集团分析", "集团贡献"}});
    EXPECT_EQ(session.business().AnalyseGroupSale1("G1", industries, members, "", ""), c.accepted);
  }
}

TEST(GroupContributionTest, RefusedData) {
  ReportSession session({{"G", "集团分析", "集团贡献"}});
  CReportBusiness& business = session.business();
  Recordset empty_members = RecordsetBuilder({"stock_abbr", "industry_class", "ntsl"}).Build();
  Recordset industries = IndustryStandard(kTwoIndustries);
  industries.SetFilter("recordclass='C1'");
  EXPECT_FALSE(business.AnalyseGroupSale1("G1", industries, empty_members, "", ""));
  EXPECT_EQ(industries.Filter(), "");  // both filters cleared before the refusal

  Recordset no_industries = RecordsetBuilder({"recordclass", "code", "class_name"}).Build();
  Recordset members = MemberIncome(kWorkedMembers);
  EXPECT_FALSE(business.AnalyseGroupSale2("G1", no_industries, members, "", ""));

  Recordset closed;
  EXPECT_FALSE(business.AnalyseGroupSale3("G1", industries, closed, "", ""));

  // The amount field of the profits is missing from a sales-only recordset.
  Recordset sales_only =
      RecordsetBuilder({"stock_abbr", "industry_class", "ntsl"}).Row({"甲", "01", 1000000}).Build();
  EXPECT_TRUE(business.AnalyseGroupSale1("G1", industries, sales_only, "", ""));
  EXPECT_FALSE(business.AnalyseGroupSale4("G1", industries, sales_only, "", ""));

  Recordset unreadable = MemberIncome({{"甲", "01", "一百万"}});
  EXPECT_FALSE(business.AnalyseGroupSale1("G1", industries, unreadable, "", ""));

  // Two industries with one code would list their members twice.
  Recordset same_code = IndustryStandard({{"01", "制造业"}, {"01", "工业"}});
  EXPECT_FALSE(business.AnalyseGroupSale1("G1", same_code, members, "", ""));
}

// The rows go to the document as they are made: a call that fails after
// hundreds of them (a last industry with the first one's code, which would
// list its members twice) takes them back, and the section stays as the
// earlier call wrote it.
TEST(GroupContributionTest, LateFailureLeavesTheSectionAsItWas) {
  std::vector<Industry> industries;
  std::vector<Member> members;
  for (int i = 0; i < 30; ++i) {
    const std::string code = "I" + std::to_string(i);
    industries.push_back({code, "行业" + code});
    for (int m = 0; m < 20; ++m) {
      members.push_back({"公司" + code + "-" + std::to_string(m), code, 1000000 + m});
    }
  }
  ReportSession session({{"G", "集团分析", "集团贡献"}});
  Recordset industry_rst = IndustryStandard(industries);
  Recordset member_rst = MemberIncome(members);
  ASSERT_TRUE(session.business().AnalyseGroupSale1("G1", industry_rst, member_rst, "", ""));
  session.Save();
  const std::vector<test_support::SectionElement> written = session.SavedSection("G1");
  EXPECT_EQ(std::count_if(written.begin(), written.end(),
                          [](const auto& element) { return !element.cells.empty(); }),
            30 * 21 + 1);

  industries.push_back({"I0", "重复"});
  Recordset twice_listed = IndustryStandard(industries);
  test_support::CapturedDiagnostics diagnostics;
  EXPECT_FALSE(session.business().AnalyseGroupSale2("G1", twice_listed, member_rst, "", ""));
  EXPECT_EQ(diagnostics.messages().size(), 1u);
  session.Save();
  EXPECT_EQ(session.SavedSection("G1"), written);
}

// A code holding an apostrophe selects its own members instead of breaking
// the filter.
TEST(GroupContributionTest, CodeWithApostropheSelectsItsMembers) {
  Recordset industries = IndustryStandard({{"O'1", "制造业"}, {"02", "商业"}});
  Recordset members = MemberIncome({{"甲", "O'1", 1000000}, {"乙", "02", 500000}});
  std::optional<Section> section = AnalyseSection(GroupAmount::kSales, industries, members);
  ASSERT_TRUE(section);
  EXPECT_EQ(section->rows[0], (std::vector<std::string>{"制造业", "100.00", "100.00%", "66.67%"}));
  EXPECT_EQ(section->rows[1], (std::vector<std::string>{"┗━甲", "100.00", "100.00%", "66.67%"}));
}

TEST(RankDescendingTest, ExchangeOrderAndMissingLast) {
  auto names = [](const std::vector<ContributionItem>& items) {
    std::string order;
    for (std::size_t index : RankDescending(items)) order += items[index].Name;
    return order;
  };
  EXPECT_EQ(names({{"A", 1.0}, {"B", 1.0}, {"C", 2.0}}), "CBA");
  EXPECT_EQ(names({{"A", kNull}, {"B", -1.0}, {"C", kNull}, {"D", 3.0}}), "DBCA");
  EXPECT_EQ(names({{"A", kNull}}), "A");
  EXPECT_EQ(names({}), "");
}

// Each of the four sections laid out, analysed, presented, saved and
// rendered.
struct RenderCase {
  const char* title;
  const char* amount_caption;
  const char* group_share_caption;
  const char* introduction;
  const char* narrative_opening;
};

TEST(GroupContributionTest, EndToEnd) {
  using Presentation = bool (CReportBusiness::*)(const std::string&);
  const std::tuple<Analysis, Presentation, RenderCase> cases[] = {
      {&CReportBusiness::AnalyseGroupSale1,
       &CReportBusiness::AnalyseGroupSaleXSL1,
       {"集团各行业和成员公司销售贡献一览表", "销售(万元)", "占集团销售比率",
        "对集团各成员公司对集团销售的贡献进行分析。", "集团实现的销售总额为140.00万元，"}},
      {&CReportBusiness::AnalyseGroupSale2,
       &CReportBusiness::AnalyseGroupSaleXSL2,
       {"集团各行业和成员公司毛利贡献一览表", "毛利(万元)", "占集团毛利比率",
        "对集团各成员公司对集团毛利的贡献进行分析。", "集团实现的毛利总额为140.00万元，"}},
      {&CReportBusiness::AnalyseGroupSale3,
       &CReportBusiness::AnalyseGroupSaleXSL3,
       {"集团各行业和成员公司经营利润贡献一览表", "经营利润(万元)", "占集团经营利润比率",
        "对集团各成员公司对集团经营利润(利润表中的营业利润加回财务费用)的贡献进行分析。",
        "集团实现的经营利润总额为140.00万元，"}},
      {&CReportBusiness::AnalyseGroupSale4,
       &CReportBusiness::AnalyseGroupSaleXSL4,
       {"集团各行业和成员公司净利润贡献一览表", "净利润(万元)", "占集团净利润比率",
        "对集团各成员公司对集团净利润的贡献进行分析。", "集团实现的净利润总额为140.00万元，"}},
  };
  for (const auto& [analyse, present, expected] : cases) {
    SCOPED_TRACE(expected.title);
    ReportSession session({{"T", "报告说明", "说明"}, {"G", "集团分析", "集团贡献"}});
    CReportBusiness& business = session.business();
    Recordset industries = IndustryStandard(kTwoIndustries);
    Recordset members = MemberIncome(kWorkedMembers);
    EXPECT_TRUE((business.*analyse)("G2", industries, members, "2003", "B"));
    session.UseStyleBuilder();
    EXPECT_TRUE((business.*present)("G2"));
    EXPECT_TRUE((business.*present)("X9"));  // no such division: nothing written
    session.Save();

    std::vector<test_support::SectionElement> saved = session.SavedSection("G2");
    ASSERT_EQ(saved.size(), 9u);
    EXPECT_EQ(saved[0], test_support::TextElement("REPORTCONTENTTITLE", ""));
    EXPECT_EQ(saved[1], test_support::TextElement("ONEOFREPORT", expected.introduction));
    EXPECT_EQ(saved[2], test_support::RowElement("G21", {{"指标名称", "制造业"},
                                                         {"值1", "150.00"},
                                                         {"值2", "100.00%"},
                                                         {"值3", "107.14%"}}));
    EXPECT_EQ(saved[8].name, "THIRDOFREPORT");
    EXPECT_EQ(saved[8].text.rfind(expected.narrative_opening, 0), 0u);

    EXPECT_TRUE(test_support::ContainsInOrder(
        session.Render(),
        {expected.introduction, expected.title,
         std::string("<TD>公司/行业</TD><TD>") + expected.amount_caption +
             "</TD><TD>占本行业比率</TD><TD>" + expected.group_share_caption + "</TD>",
         "<TD>制造业</TD><TD>150.00</TD><TD>100.00%</TD><TD>107.14%</TD>",
         "<TD>┗━丙</TD><TD>-10.00</TD><TD>100.00%</TD><TD>-7.14%</TD>",
         "<TD>整个集团</TD><TD>140.00</TD><TD>×</TD><TD>100.00%</TD>",
         expected.narrative_opening}));
  }
}

// A base or a sign is taken as the 万元 cell shows it. A host that sums in
// doubles leaves a residue where amounts cancel out: 320.76 + 234.07 -
// 554.83 is -1.1e-13, 0.1 + 0.2 - 0.3 is 5.6e-17, and a member's net profit
// 100.1 - 100.0 - 0.1 yuan is -5.7e-15. Such a base gives no share, the
// group total reads 零, and such an amount is neither a contribution nor a
// loss. A base that shows 0.01 keeps its shares. Through the public method,
// whole sections.
TEST(GroupContributionTest, BasesAndSignsAsTheirCellsShowThem) {
  struct Case {
    const char* what;
    std::vector<Member> members;
    Rows rows;
    std::string narrative;
  };
  const std::string total = "集团实现的净利润总额为";
  const Case cases[] = {
      {"members that cancel out: the group total is zero",
       {{"甲", "01", 3207600}, {"乙", "01", 2340700}, {"丙", "02", -5548300}},
       {{"制造业", "554.83", "100.00%", "-"},
        {"┗━甲", "320.76", "57.81%", "-"},
        {"┗━乙", "234.07", "42.19%", "-"},
        {"商业", "-554.83", "100.00%", "-"},
        {"┗━丙", "-554.83", "100.00%", "-"},
        {"整个集团", "0.00", "×", "100.00%"}},
       total + "零万元，其中贡献最大的前两家公司为甲、乙，它们对集团净利润额的贡献分别为320.76万元、"
               "234.07万元。但是，丙等却出现净利润为负的情况；从集团投资的行业来看，对整个集团净利"
               "润贡献最大的是制造业，贡献金额为554.83万元，其次是商业，贡献金额为-554.83万元。"},
      {"a break-even industry and a member whose net profit is a residue",
       {{"甲", "01", 1000},
        {"乙", "01", 2000},
        {"丙", "01", -3000},
        {"丁", "02", -5000},
        {"戊", "02", 100.1 - 100.0 - 0.1}},
       {{"制造业", "0.00", "100.00%", "0.00%"},
        {"┗━甲", "0.10", "-", "-20.00%"},
        {"┗━乙", "0.20", "-", "-40.00%"},
        {"┗━丙", "-0.30", "-", "60.00%"},
        {"商业", "-0.50", "100.00%", "100.00%"},
        {"┗━丁", "-0.50", "100.00%", "100.00%"},
        {"┗━戊", "0.00", "0.00%", "0.00%"},
        {"整个集团", "-0.50", "×", "100.00%"}},
       total + "-0.50万元，其中贡献最大的前两家公司为乙、甲，它们对集团净利润额的贡献分别为0.20万元、"
               "0.10万元。但是，丙、丁等却出现净利润为负的情况；"},
      {"a group total under 50 yuan shows 0.00: 零 and no shares",
       {{"甲", "01", 1000000}, {"乙", "02", -999970}},
       {{"制造业", "100.00", "100.00%", "-"},
        {"┗━甲", "100.00", "100.00%", "-"},
        {"商业", "-100.00", "100.00%", "-"},
        {"┗━乙", "-100.00", "100.00%", "-"},
        {"整个集团", "0.00", "×", "100.00%"}},
       total + "零万元，但是，乙等却出现净利润为负的情况；从集团投资的行业来看，对整个集团净利润贡"
               "献最大的是制造业，贡献金额为100.00万元，其次是商业，贡献金额为-100.00万元。"},
      {"a group total of 60 yuan shows 0.01 and keeps its shares",
       {{"甲", "01", 1000000}, {"乙", "02", -999940}},
       {{"制造业", "100.00", "100.00%", "1,666,666.67%"},
        {"┗━甲", "100.00", "100.00%", "1,666,666.67%"},
        {"商业", "-99.99", "100.00%", "-1,666,566.67%"},
        {"┗━乙", "-99.99", "100.00%", "-1,666,566.67%"},
        {"整个集团", "0.01", "×", "100.00%"}},
       total + "0.01万元，但是，乙等却出现净利润为负的情况；从集团投资的行业来看，对整个集团净利润贡"
               "献最大的是制造业，贡献金额为100.00万元，其次是商业，贡献金额为-99.99万元。"},
  };
  // No amount is missing, so the four analyses show the same rows; the
  // narrative is the net profit's.
  const Analysis analyses[] = {
      &CReportBusiness::AnalyseGroupSale1, &CReportBusiness::AnalyseGroupSale2,
      &CReportBusiness::AnalyseGroupSale3, &CReportBusiness::AnalyseGroupSale4};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (Analysis analyse : analyses) {
      const Section section = SavedSection(analyse, kTwoIndustries, c.members);
      EXPECT_EQ(section.rows, c.rows);
      if (analyse == &CReportBusiness::AnalyseGroupSale4) {
        EXPECT_EQ(section.narrative, c.narrative);
      }
    }
  }
}

// An industry amount and the group total are exact sums of the members'
// amounts as read: 商业's 113,559.99 and -113,436.42 万元 make 123.57 万元
// exactly, as 制造业's one member does, so the two tie and keep the order
// they are listed in, whichever of them has the cancelling members. Summed
// in doubles, the residue (123.57000000000698, 123.56999999999243) ranked.
TEST(GroupContributionTest, IndustriesThatShowAlikeTieAsListed) {
  const std::string kLeading =
      "从集团投资的行业来看，对整个集团销售贡献最大的是制造业，贡献金额为123.57万元，其次是商业，"
      "贡献金额为123.57万元。";
  const std::vector<Member> cases[] = {
      {{"甲", "01", 1235700}, {"乙", "02", 1135599900}, {"丙", "02", -1134364200}},
      {{"甲", "01", 702758400}, {"乙", "01", -701522700}, {"丙", "02", 1235700}},
  };
  for (const std::vector<Member>& members : cases) {
    const std::string narrative =
        SavedSection(&CReportBusiness::AnalyseGroupSale1, kTwoIndustries, members).narrative;
    ASSERT_GE(narrative.size(), kLeading.size());
    EXPECT_EQ(narrative.substr(narrative.size() - kLeading.size()), kLeading) << narrative;
  }
}

// Random groups whose members nearly cancel (totals of exactly 50 yuan,
// 0.005 万元, on the "零" line, equal totals in several industries) against
// an independent reckoning: sums in whole yuan, shares by the general
// arithmetic, the industries ranked by a plain exchange sort of the sums.
TEST(GroupContributionTest, SumsAndRankingAgainstExactSums) {
  constexpr char kAmount[] = "#,###0.00";
  constexpr char kShare[] = "#,###0.00%";
  const ExactDecimal huge = ExactDecimal::Of(std::numeric_limits<std::int64_t>::max()) *
                            ExactDecimal::Of(std::numeric_limits<std::int64_t>::max());
  // Yuan in 万元 cells; a sum under 50 yuan shows 0.00.
  auto amount = [&](std::int64_t yuan) {
    return FormatByPattern(Variant(static_cast<double>(yuan) / 10000), kAmount);
  };
  auto share = [&](std::int64_t part, std::int64_t whole) -> std::string {
    if (whole > -50 && whole < 50) return "-";
    const ExactDecimal quotient_part = ExactDecimal::Of(part) + huge - huge;
    const ExactDecimal quotient_whole = ExactDecimal::Of(whole) + huge - huge;
    return FormatByPattern(Variant(ExactDecimal::Quotient(quotient_part, quotient_whole)), kShare);
  };
  const std::int64_t kTotals[] = {1235700, 50, -50, 49, 0, 123456789, -1235700, 5000};
  std::mt19937_64 random(37);
  const std::vector<Industry> industries = {
      {"01", "制造业"}, {"02", "商业"}, {"03", "金融业"}, {"04", "建筑业"}};
  for (int group = 0; group < 150; ++group) {
    std::vector<Member> members;
    Rows rows;
    std::vector<std::int64_t> sums;
    std::int64_t group_sum = 0;
    std::vector<std::vector<std::int64_t>> amounts(industries.size());
    for (std::size_t i = 0; i < industries.size(); ++i) {
      const std::int64_t total = kTotals[random() % std::size(kTotals)];
      if (random() % 3 == 0) {
        amounts[i] = {total};
      } else {
        const auto large = static_cast<std::int64_t>(random() % 10000000000 + 100000000);
        amounts[i] = {total + large, -large};
      }
      sums.push_back(total);
      group_sum += total;
    }
    for (std::size_t i = 0; i < industries.size(); ++i) {
      rows.push_back({industries[i].name, amount(sums[i]), "100.00%", "SHARE"});
      for (std::int64_t yuan : amounts[i]) {
        const std::string name = "公司" + std::to_string(members.size());
        members.push_back({name, industries[i].code, static_cast<double>(yuan)});
        rows.push_back({"┗━" + name, amount(yuan), share(yuan, sums[i]), share(yuan, group_sum)});
      }
    }
    for (std::size_t i = 0, row = 0; i < industries.size(); row += 1 + amounts[i].size(), ++i) {
      rows[row][3] = share(sums[i], group_sum);
    }
    rows.push_back({"整个集团", amount(group_sum), "×", "100.00%"});

    std::vector<std::size_t> order = {0, 1, 2, 3};
    for (std::size_t i = 0; i < order.size(); ++i) {
      for (std::size_t j = i + 1; j < order.size(); ++j) {
        if (sums[order[j]] > sums[order[i]]) std::swap(order[i], order[j]);
      }
    }
    const bool group_shows_zero = group_sum > -50 && group_sum < 50;
    const std::string opening =
        "集团实现的销售总额为" + (group_shows_zero ? "零" : amount(group_sum)) + "万元，";
    const std::string leading =
        sums[order[0]] < 50
            ? ""
            : "从集团投资的行业来看，对整个集团销售贡献最大的是" + industries[order[0]].name +
                  "，贡献金额为" + amount(sums[order[0]]) + "万元，其次是" +
                  industries[order[1]].name + "，贡献金额为" + amount(sums[order[1]]) + "万元。";

    SCOPED_TRACE(testing::Message() << "group " << group);
    const Section section = SavedSection(&CReportBusiness::AnalyseGroupSale1, industries, members);
    EXPECT_EQ(section.rows, rows);
    EXPECT_EQ(section.narrative.rfind(opening, 0), 0u) << section.narrative;
    const std::size_t industry_sentence = section.narrative.find("从集团投资的行业来看");
    EXPECT_EQ(
        industry_sentence == std::string::npos ? "" : section.narrative.substr(industry_sentence),
        leading);
  }
}

}  // namespace
}  // namespace qvr
