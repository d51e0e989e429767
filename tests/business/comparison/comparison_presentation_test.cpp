/*
 * Drives the report business's XSL builders and ComparisonPresentation, saves the session, and
 * checks the heads of the tables written into each saved stylesheet division. TableHeads uses
 * regexes to cut each TABLE out of a division and reduce it to a TableHead: its right-aligned
 * caption, the cell texts of its black header row, and the select paths of its
 * xsl:apply-templates. Expected heads are built from kKeys and Captions. The fixture creates the
 * session with three entries and switches on the style builder before any test body runs. Division
 * saves before it reads, so it sees everything written up to that point.
 */
#include "business/comparison/comparison_presentation.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "qvr/recordset.h"
#include "qvr/report_business.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::RecordsetBuilder;
using test_support::ReportSession;

// The eight column keys in display order. They also serve as the default header row: Captions
// replaces only slots 1 and 2, and the graph tables expect empty strings there.
const std::vector<std::string> kKeys = {"指标名称", "值1",      "值2",      "差值",
                                        "变化百分比值", "倍数", "差值关系", "倍数关系"};

// What a reader sees above one table, and the cell elements its rows show.
struct TableHead {
  // Text of the CAPTION whose style starts with text-align:right; it is empty when the table has
  // no such caption.
  std::string title;
  // Cell texts of the black header row, in order; a self-closing <TD/> contributes an empty
  // string, so positions still line up with keys.
  std::vector<std::string> captions;
  // Select paths of every apply-templates anywhere in the table, not only in the header row.
  std::vector<std::string> keys;
  // The defaulted equality compares all three members; EXPECT_EQ on TableHead and on vectors of
  // them relies on it.
  bool operator==(const TableHead&) const = default;
};

// gtest finds this overload for failure messages and prints a head as "title | [caption] [caption]
// | key key".
void PrintTo(const TableHead& head, std::ostream* out) {
  *out << head.title << " |";
  for (const std::string& caption : head.captions) *out << " [" << caption << "]";
  *out << " |";
  for (const std::string& key : head.keys) *out << " " << key;
}

// Collects capture group 1 of each successive non-overlapping match, in order. A match whose group
// 1 did not take part yields an empty string rather than being skipped, so the <TD/> alternative
// of kCaption still fills its slot.
std::vector<std::string> AllMatches(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
    found.push_back((*it)[1].matched ? (*it)[1].str() : "");
  }
  return found;
}

// The heads of the tables of a saved stylesheet division.
std::vector<TableHead> TableHeads(const std::string& division) {
  // The lazy .*? stops each match at the first </TABLE>. In ECMAScript regex '.' does not cross
  // line breaks, so only tables written without a line break between their tags are found.
  static const std::regex kTable("<TABLE[^>]*>(.*?)</TABLE>");
  static const std::regex kTitle("<CAPTION style=\"text-align:right;[^\"]*\">([^<]*)</CAPTION>");
  static const std::regex kCaptionRow("<TR style=\"background-color:#000000;[^\"]*\">(.*?)</TR>");
  // Either a self-closing <TD/>, which leaves group 1 unmatched, or <TD>text</TD> with the text in
  // group 1.
  static const std::regex kCaption("<TD(?:/>|>([^<]*)</TD>)");
  static const std::regex kKey("<xsl:apply-templates select=\"([^\"]*)\"/>");
  std::vector<TableHead> heads;
  for (const std::string& table : AllMatches(division, kTable)) {
    std::smatch title, captions;
    // If either search fails, reading group 1 gives an empty string: a missing title becomes ""
    // and a missing header row gives no captions.
    std::regex_search(table, title, kTitle);
    std::regex_search(table, captions, kCaptionRow);
    // Keys are gathered from the whole table text, but captions only from the matched header row.
    heads.push_back({title[1].str(), AllMatches(captions[1].str(), kCaption),
                     AllMatches(table, kKey)});
  }
  return heads;
}

// Expected header row for a comparison table. For example, Captions("a", "b") gives {"指标名称", "a",
// "b", "差值", ...}, with the remaining five keys unchanged.
std::vector<std::string> Captions(const std::string& current, const std::string& previous) {
  std::vector<std::string> captions = kKeys;
  captions[1] = current;
  captions[2] = previous;
  return captions;
}

// One set of AnalyseDebtXSL arguments and the heads of the two tables it should write; what labels
// any failure.
struct PresentationCase {
  const char* what;
  std::string period;
  std::string period_to_c;
  std::string indus_standard;
  std::vector<TableHead> heads;
};

class ComparisonPresentationTest : public ::testing::Test {
 protected:
  // The three entries all start with "R". UseStyleBuilder is called here, so every test starts
  // with the builder in place; only the last test removes it.
  ComparisonPresentationTest()
      : session_({{"R", "成长能力", "成长性分析"}, {"R", "偿债能力", "偿债能力分析"},
                  {"R", "投资报酬", "股东权益报酬率分析"}}) {
    session_.UseStyleBuilder();
  }

  // Passes a shared copy of the recordset to RstRecordclassForSelfStand. The U07 cases below
  // depend on it: with a stand_name row the label is that text without its surrounding spaces,
  // with no rows it is empty, and without this call those builders return false.
  void HandSelfStand(Recordset recordset) {
    session_.business().RstRecordclassForSelfStand(std::make_shared<Recordset>(recordset));
  }

  // Saving first makes the result include every call made so far. A division that nothing was
  // written to comes back as an empty string.
  std::string Division(const std::string& id) {
    session_.Save();
    return session_.SavedDivision(id);
  }

  ReportSession session_;
};

// All five cases share one fixture, so R2 accumulates tables. period_to_c "2002年" gives "与2002年",
// "zxg" gives "与同期zxg", and "ZXG" gets no 同期. Standard G names 行业平均标准值, and U07 names 自定义标准
// followed by the label.
TEST_F(ComparisonPresentationTest, TitlesAndCaptions) {
  // The surrounding spaces of this name do not appear in the expected U07 title and caption.
  HandSelfStand(RecordsetBuilder({"stand_name"}).Row({" 集团标准 "}).Build());
  const std::vector<PresentationCase> cases = {
      {"fixed labels", "2003年", "2002年", "G",
       {{"2003年(公司决算值)与2002年(公司决算值)比较",
         Captions("2003年(公司决算值)", "2002年(公司决算值)"), kKeys},
        {"2003年(公司决算值)与同期行业平均标准值比较",
         Captions("2003年(公司决算值)", "2003年(行业平均标准值)"), kKeys}}},
      {"same-period marker, exactly as written", "本期", "zxg", "G",
       {{"本期(公司决算值)与同期zxg(公司决算值)比较",
         Captions("本期(公司决算值)", "zxg(公司决算值)"), kKeys},
        {"本期(公司决算值)与同期行业平均标准值比较",
         Captions("本期(公司决算值)", "本期(行业平均标准值)"), kKeys}}},
      {"marker in capitals is no marker", "本期", "ZXG", "G",
       {{"本期(公司决算值)与ZXG(公司决算值)比较",
         Captions("本期(公司决算值)", "ZXG(公司决算值)"), kKeys},
        {"本期(公司决算值)与同期行业平均标准值比较",
         Captions("本期(公司决算值)", "本期(行业平均标准值)"), kKeys}}},
      {"user-defined standard, not cut", "2003年", "2002年", "U07",
       {{"2003年(公司决算值)与2002年(公司决算值)比较",
         Captions("2003年(公司决算值)", "2002年(公司决算值)"), kKeys},
        {"2003年(公司决算值)与同期自定义标准(集团标准)比较",
         Captions("2003年(公司决算值)", "2003年(自定义标准(集团标准))"), kKeys}}},
      {"no period text", "", "2002年", "G",
       {{"(公司决算值)与2002年(公司决算值)比较", Captions("(公司决算值)", "2002年(公司决算值)"),
         kKeys},
        {"(公司决算值)与同期行业平均标准值比较", Captions("(公司决算值)", "(行业平均标准值)"),
         kKeys}}},
  };
  for (const PresentationCase& c : cases) {
    ASSERT_TRUE(session_.business().AnalyseDebtXSL("R2", c.period, c.period_to_c, "B", "B",
                                                   c.indus_standard))
        << c.what;
    std::vector<TableHead> heads = TableHeads(Division("R2"));
    // Guards heads.end() - 2 below against fewer than two tables.
    ASSERT_GE(heads.size(), 2u) << c.what;
    // Each call appends a whole layout; the last two tables are this call's.
    EXPECT_EQ(std::vector<TableHead>(heads.end() - 2, heads.end()), c.heads) << c.what;
  }
}

// A fresh fixture, so R2 holds exactly this call's two tables. With an empty label the title loses
// the whole standard phrase, and the value caption keeps only empty parentheses.
TEST_F(ComparisonPresentationTest, SelfDefinedStandardWithoutRowsGivesAnEmptyLabel) {
  HandSelfStand(RecordsetBuilder({"stand_name"}).Build());
  ASSERT_TRUE(session_.business().AnalyseDebtXSL("R2", "2003年", "2002年", "B", "B", "U07"));
  std::vector<TableHead> heads = TableHeads(Division("R2"));
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_EQ(heads[1].title, "2003年(公司决算值)与同期比较");
  EXPECT_EQ(heads[1].captions[2], "2003年()");
}

// The Rose call passes U07 as its fourth argument rather than its sixth, and it still fails.
// Neither failing call leaves anything in its division.
TEST_F(ComparisonPresentationTest, UnreadableLabelFailsAndWritesNothing) {
  // No self-defined standard recordset was handed over.
  EXPECT_FALSE(session_.business().AnalyseDebtXSL("R2", "2003年", "2002年", "B", "B", "U07"));
  EXPECT_FALSE(session_.business().AnalyseRoseXSL("R3", "2003年", "2002年", "U07", "B", "G"));
  EXPECT_EQ(Division("R2"), "");
  EXPECT_EQ(Division("R3"), "");
}

// With the same arguments, the growth, debt and rose builders write identical heads into R1, R2
// and R3, each exactly two tables.
TEST_F(ComparisonPresentationTest, TheThreeSectionsArePresentedAlike) {
  CReportBusiness& business = session_.business();
  ASSERT_TRUE(business.AnalyseGrowthXSL("R1", "2003年", "2002年", "B", "B", "G"));
  ASSERT_TRUE(business.AnalyseDebtXSL("R2", "2003年", "2002年", "B", "B", "G"));
  ASSERT_TRUE(business.AnalyseRoseXSL("R3", "2003年", "2002年", "B", "B", "G"));
  const std::vector<TableHead> heads = TableHeads(Division("R1"));
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_EQ(heads[0].title, "2003年(公司决算值)与2002年(公司决算值)比较");
  EXPECT_EQ(TableHeads(Division("R2")), heads);
  EXPECT_EQ(TableHeads(Division("R3")), heads);
  // Each division selects the rows of its own tables.
  EXPECT_NE(Division("R3").find("[@tabID='R32']"), std::string::npos);
}

TEST_F(ComparisonPresentationTest, FixedPresentationWhateverThePictureType) {
  // Each picture type adds the same fixed pair of tables, so three calls leave six tables in R2.
  for (const std::string pic_type : {"", "1", "图"}) {
    ASSERT_TRUE(session_.business().AnalyseGraphXSL("R2", pic_type));
  }
  const std::vector<TableHead> heads = TableHeads(Division("R2"));
  const std::vector<TableHead> one_call = {{"公司表", Captions("", ""), kKeys},
                                           {"行业表", Captions("", ""), kKeys}};
  ASSERT_EQ(heads.size(), 6u);
  // Steps two tables at a time and checks each pair against a single call's output.
  for (std::size_t i = 0; i < heads.size(); i += 2) {
    EXPECT_EQ(std::vector<TableHead>(heads.begin() + i, heads.begin() + i + 2), one_call);
  }
}

// A default-constructed Recordset is enough here because standard G needs no label. The extra
// column adds a key and a caption to table one only; table two keeps the eight keys.
TEST_F(ComparisonPresentationTest, FurtherColumnOfTableOne) {
  Recordset never_opened;
  ComparisonPresentation presentation =
      ComparisonPresentation::ForPeriods("2003年", "2002年", "B", "B", "G", never_opened);
  presentation.AddPeriodTableColumn("影响", "影响说明");
  // Write is called on an rvalue, so the presentation is moved into it and not used afterwards.
  std::move(presentation).Write(session_.style(), "R2");
  const std::vector<TableHead> heads = TableHeads(Division("R2"));
  ASSERT_EQ(heads.size(), 2u);
  std::vector<std::string> keys = kKeys;
  keys.push_back("影响");
  std::vector<std::string> captions = Captions("2003年(公司决算值)", "2002年(公司决算值)");
  captions.push_back("影响说明");
  EXPECT_EQ(heads[0].keys, keys);
  EXPECT_EQ(heads[0].captions, captions);
  EXPECT_EQ(heads[1].keys, kKeys);
}

// The turnover builder writes the plain two-table layout. The margin builder uses period_to_c
// "zxg", so its first title carries 同期. The U07 calls at the end both fail, because no recordset
// was handed over.
TEST_F(ComparisonPresentationTest, TurnoverAndMarginSections) {
  CReportBusiness& business = session_.business();
  ASSERT_TRUE(business.AnalyseTatXSL("R1", "2004年", "2003年", "B", "B", "G"));
  ASSERT_TRUE(business.AnalyseNpmXSL("R2", "2004年", "zxg", "B", "B", "G"));
  const std::vector<TableHead> turnover = TableHeads(Division("R1"));
  ASSERT_EQ(turnover.size(), 2u);
  EXPECT_EQ(turnover[0], (TableHead{"2004年(公司决算值)与2003年(公司决算值)比较",
                                    Captions("2004年(公司决算值)", "2003年(公司决算值)"), kKeys}));
  EXPECT_EQ(turnover[1], (TableHead{"2004年(公司决算值)与同期行业平均标准值比较",
                                    Captions("2004年(公司决算值)", "2004年(行业平均标准值)"),
                                    kKeys}));

  // Table 1 of the margin section shows the arrows in a ninth column.
  const std::vector<TableHead> margin = TableHeads(Division("R2"));
  ASSERT_EQ(margin.size(), 2u);
  std::vector<std::string> keys = kKeys;
  keys.push_back("对销售净利润率的影响");
  std::vector<std::string> captions = Captions("2004年(公司决算值)", "zxg(公司决算值)");
  captions.push_back("对销售净利润率的影响");
  EXPECT_EQ(margin[0], (TableHead{"2004年(公司决算值)与同期zxg(公司决算值)比较", captions, keys}));
  EXPECT_EQ(margin[1], (TableHead{"2004年(公司决算值)与同期行业平均标准值比较",
                                  Captions("2004年(公司决算值)", "2004年(行业平均标准值)"),
                                  kKeys}));

  // No self-defined standard recordset was handed over.
  EXPECT_FALSE(business.AnalyseTatXSL("R3", "2004年", "2003年", "B", "B", "U07"));
  EXPECT_FALSE(business.AnalyseNpmXSL("R3", "2004年", "2003年", "B", "B", "U07"));
  EXPECT_EQ(Division("R3"), "");
}

// An unknown section id such as R9 still returns true. Once setObjCxml(nullptr) removes the
// builder, the graph call fails and R2 stays empty.
TEST_F(ComparisonPresentationTest, UnknownSectionSucceedsUnloadedBuilderFails) {
  EXPECT_TRUE(session_.business().AnalyseDebtXSL("R9", "2003年", "2002年", "B", "B", "G"));
  session_.business().setObjCxml(nullptr);
  EXPECT_FALSE(session_.business().AnalyseGraphXSL("R2", ""));
  EXPECT_EQ(Division("R2"), "");
}

}  // namespace
}  // namespace qvr
