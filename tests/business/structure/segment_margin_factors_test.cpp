// The segment operating-margin factors and their presentation.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "business/structure/segment_concentration.h"
#include "qvr/recordset.h"
#include "qvr/report_business.h"
#include "support/fixtures.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::ContainsInOrder;
using test_support::kNull;
using test_support::RecordsetBuilder;
using test_support::ReportSession;
using test_support::SectionElement;
using test_support::TextElement;

// The nine columns in the order SegmentRow fills them. It is a narrower set than kSegmentFields.
// The fourth column less the fifth gives the external gross margin, and the sixth less the seventh
// gives the inter-segment one, as the worked example bears out.
const std::vector<std::string> kFields = {"RecordClass", "fbname",   "zFBYYWSR", "ZFBDWYYSR",
                                          "ZFBDWXSCB",   "ZFBJYYSR", "ZFBJXSCB", "zFBQJFYHJ",
                                          "zFBYYLRHJ"};

// Revenue 10000 and the three ratios given in ten-thousandths of it; the
// operating profit is their net.
std::vector<Variant> SegmentRow(const std::string& record_class, const Variant& name,
                                double external, double inter, double expenses) {
  // The two cost columns are fixed at 1000 and 500, and their revenues are raised by the same
  // amounts, so the gross margins come out as external and inter exactly. With (3000, 500, 1000):
  // 4000 − 1000 = 3000 of 10000 is 30%, 1000 − 500 = 500 is 5%, expenses are 10%, and the profit
  // 3000 + 500 − 1000 = 2500 is 25%.
  return {record_class, name, 10000, external + 1000, 1000, inter + 500, 500, expenses,
          external + inter - expenses};
}

// Every narrative of the section ends with this text after a CRLF, even one with no sentence
// before it.
const std::string kNote = std::string("\r\n") + kTransferPriceNote;

// Each test gets a fresh session laid out with the single segment-analysis entry, so whatever
// section A1P holds comes from that test's calls alone.
class SegmentMarginFactorsTest : public ::testing::Test {
 protected:
  SegmentMarginFactorsTest() : session_({{"A", "分部分析", "业务分部报告的分析"}}) {}

  // Writes section A1P with the periods labelled 2005年 and 2004年, reading both recordsets with
  // record class B. ywOrdq 0 gives the 地区 cell keys, 1 gives the 业务 ones, and −1 makes the call
  // return false.
  bool Analyse(Recordset& rst, Recordset& rst_toc, std::int16_t ywOrdq = 0) {
    return session_.business().AnalyseFbRatio("A1P", rst, "2005年", rst_toc, "2004年", "B", "B",
                                              ywOrdq);
  }
  // Saves the session, then returns every element of section A1P in the order the analyses added
  // them.
  std::vector<SectionElement> Saved() {
    session_.Save();
    return session_.SavedSection("A1P");
  }

  ReportSession session_;
};

// Analysis ratios of 30%, 5% and 10% against 25%, 6% and 8% give a margin of 25% against 23%. The
// external ratio lifts it 5 points and the inter-segment one drags it 1. The expense ratio rose 2,
// so it drags 2. The total is 5 − 1 − 2 = 2.
TEST_F(SegmentMarginFactorsTest, WorkedExample) {
  Recordset rst = RecordsetBuilder(kFields).Row(SegmentRow("B", "华东", 3000, 500, 1000)).Build();
  Recordset rst_toc = RecordsetBuilder(kFields).Row(SegmentRow("B", "华东", 2500, 600, 800)).Build();
  ASSERT_TRUE(Analyse(rst, rst_toc));
  std::vector<SectionElement> section = Saved();
  // The title, the first paragraph, the four ratio rows as elements 2 to 5, and the narrative.
  ASSERT_EQ(section.size(), 7u);
  EXPECT_EQ(section[0], TextElement("REPORTCONTENTTITLE", ""));
  EXPECT_EQ(section[1], TextElement("ONEOFREPORT", ""));
  // One segment gives three cells a row, each keyed by its stem, the period label and the
  // segment's position 1. The ratio section has no total columns.
  EXPECT_EQ(section[2].cells,
            (std::vector<std::pair<std::string, std::string>>{{"指标名称", "营业利润率"},
                                                              {"地区2005年1", "25.00%"},
                                                              {"地区2004年1", "23.00%"},
                                                              {"差值1", "2.00%"}}));
  // The rows come in a fixed order, with the operating margin first and the period expenses last.
  EXPECT_EQ(section[5].cells[0].second, "期间费用对营业收入的比率");
  EXPECT_EQ(section[6].text,
            "华东的对外营业毛利对营业收入的比率对营业利润率产生了5.00个百分点的提升影响。"
            "华东的分部间营业毛利对营业收入的比率对营业利润率产生了1.00个百分点的下拉影响。"
            "华东的期间费用对营业收入的比率对营业利润率产生了2.00个百分点的下拉影响。"
            "以上3个因素对营业利润率变化的合计影响为2.00个百分点。" +
                kNote);
  // The comparison recordset keeps the filter of its last lookup, by the segment's name and the
  // comparison record class.
  EXPECT_EQ(rst_toc.Filter(), "FbNAME='华东' and RecordClass='B'");
}

// Segments that share a name: the k-th of a name this year beside the k-th
// of that name last year. Each case gives the cells of the four rows after
// their titles, and the narrative without the closing note.
struct SharedNameCase {
  const char* what;
  // Rows for the analysis recordset, each of the nine values kFields names.
  std::vector<std::vector<Variant>> analysis;
  std::vector<std::vector<Variant>> comparison;
  // One entry for each of the four rows. Each holds three cells per analysis segment: this year,
  // last year and the difference.
  std::vector<std::vector<std::string>> rows;
  // The expected narrative without kNote, which WholeSection appends.
  std::string narrative;
};

class SegmentSharedNameTest : public SegmentMarginFactorsTest,
                              public ::testing::WithParamInterface<SharedNameCase> {};

// Builds the whole expected section and compares it element by element, so an extra or missing row
// or cell fails as surely as a wrong one.
TEST_P(SegmentSharedNameTest, WholeSection) {
  const SharedNameCase& c = GetParam();
  RecordsetBuilder analysis(kFields), comparison(kFields);
  for (const std::vector<Variant>& row : c.analysis) analysis.Row(row);
  for (const std::vector<Variant>& row : c.comparison) comparison.Row(row);
  Recordset rst = analysis.Build();
  Recordset rst_toc = comparison.Build();
  ASSERT_TRUE(Analyse(rst, rst_toc)) << c.what;

  // These are in the order the report writes its rows, so titles[r] heads the cells in c.rows[r].
  const char* titles[] = {"营业利润率", "对外营业毛利对营业收入的比率",
                          "分部间营业毛利对营业收入的比率", "期间费用对营业收入的比率"};
  std::vector<SectionElement> expected = {TextElement("REPORTCONTENTTITLE", ""),
                                          TextElement("ONEOFREPORT", "")};
  // Cell k belongs to segment k / 3 + 1, and its kind is k % 3. For example, k = 4 gives the key
  // 地区2004年2, the second segment's comparison ratio.
  for (std::size_t r = 0; r < 4; ++r) {
    std::vector<std::pair<std::string, std::string>> cells = {{"指标名称", titles[r]}};
    for (std::size_t k = 0; k < c.rows[r].size(); ++k) {
      std::string position = std::to_string(k / 3 + 1);
      const char* stems[] = {"地区2005年", "地区2004年", "差值"};
      cells.emplace_back(stems[k % 3] + position, c.rows[r][k]);
    }
    // Every ratio row is expected under the one name A1P1.
    expected.push_back(test_support::RowElement("A1P1", cells));
  }
  // The note is expected even where the narrative is empty, as when no segment pairs with a
  // comparison row.
  expected.push_back(TextElement("THIRDOFREPORT", c.narrative + kNote));
  EXPECT_EQ(Saved(), expected) << c.what;
}

// The cells of two segments, each beside its own comparison row: the
// worked example, then a segment whose external gross margin fell.
const std::vector<std::vector<std::string>> kTwoSegmentCells = {
    {"25.00%", "23.00%", "2.00%", "9.00%", "8.00%", "1.00%"},
    {"30.00%", "25.00%", "5.00%", "10.00%", "12.00%", "-2.00%"},
    {"5.00%", "6.00%", "-1.00%", "2.00%", "1.00%", "1.00%"},
    {"10.00%", "8.00%", "2.00%", "3.00%", "5.00%", "-2.00%"}};

// The sentences of the first of those segments, then of the second, under
// the names given.
std::string FirstSegmentSentences(const std::string& name) {
  // The worked example's segment: a margin of 25% against 23%. The external ratio lifts it 5, the
  // inter-segment ratio drags it 1, and the expenses, up 2, drag it 2, for a net of 2.
  return name + "的对外营业毛利对营业收入的比率对营业利润率产生了5.00个百分点的提升影响。" + name +
         "的分部间营业毛利对营业收入的比率对营业利润率产生了1.00个百分点的下拉影响。" + name +
         "的期间费用对营业收入的比率对营业利润率产生了2.00个百分点的下拉影响。"
         "以上3个因素对营业利润率变化的合计影响为2.00个百分点。";
}
std::string SecondSegmentSentences(const std::string& name) {
  // Here (1000, 200, 300) against (1200, 100, 500) gives 10%, 2% and 3% against 12%, 1% and 5%,
  // and a margin of 9% against 8%. The external ratio drags it 2, the inter-segment one lifts it
  // 1, and the expenses, down 2, lift it 2, for a net of 1.
  return name + "的对外营业毛利对营业收入的比率对营业利润率产生了2.00个百分点的下拉影响。" + name +
         "的分部间营业毛利对营业收入的比率对营业利润率产生了1.00个百分点的提升影响。" + name +
         "的期间费用对营业收入的比率对营业利润率产生了2.00个百分点的提升影响。"
         "以上3个因素对营业利润率变化的合计影响为1.00个百分点。";
}
const std::string kEastRise = FirstSegmentSentences("华东");

// Two segments, each beside its own comparison row, which last year lists
// second segment first.
SharedNameCase TwoPairedSegments(const char* what, const std::string& first,
                                 const std::string& second, const std::string& second_toc,
                                 const std::string& first_toc) {
  // The comparison rows are listed second first. kTwoSegmentCells can hold only if each segment
  // finds its comparison row by name rather than by position.
  return {what,
          {SegmentRow("B", first, 3000, 500, 1000), SegmentRow("B", second, 1000, 200, 300)},
          {SegmentRow("B", second_toc, 1200, 100, 500), SegmentRow("B", first_toc, 2500, 600, 800)},
          kTwoSegmentCells,
          FirstSegmentSentences(first) + SecondSegmentSentences(second)};
}

// In the second case the second 华东 finds no unused comparison row. Its comparison and difference
// cells show "-", and it gets no sentences.
INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentSharedNameTest,
    ::testing::Values(
        SharedNameCase{"twice in each year: the second beside the second",
                       {SegmentRow("B", "华东", 3000, 500, 1000), SegmentRow("B", "华东", 1000, 200, 300)},
                       {SegmentRow("B", "华东", 2500, 600, 800), SegmentRow("B", "华东", 1200, 100, 500)},
                       kTwoSegmentCells,
                       kEastRise + SecondSegmentSentences("华东")},
        SharedNameCase{"twice this year, once last year: the second has nothing to compare",
                       {SegmentRow("B", "华东", 3000, 500, 1000), SegmentRow("B", "华东", 1000, 200, 300)},
                       {SegmentRow("B", "华东", 2500, 600, 800)},
                       {{"25.00%", "23.00%", "2.00%", "9.00%", "-", "-"},
                        {"30.00%", "25.00%", "5.00%", "10.00%", "-", "-"},
                        {"5.00%", "6.00%", "-1.00%", "2.00%", "-", "-"},
                        {"10.00%", "8.00%", "2.00%", "3.00%", "-", "-"}},
                       kEastRise},
        TwoPairedSegments("different names: as before", "华东", "华南", "华南", "华东")),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Two names are one segment when they are equal once blanks (U+0020) are
// trimmed from both ends of both, ASCII case aside; a tab or an ideographic
// space is part of the name. Names are shown as given.
INSTANTIATE_TEST_SUITE_P(
    PairedNames, SegmentSharedNameTest,
    ::testing::Values(
        TwoPairedSegments("indented alike in both years: each pairs with itself", " 华东", " 华南",
                          " 华南", " 华东"),
        TwoPairedSegments("blanks on one side only, leading or trailing, case aside: the same "
                          "segments",
                          "华东", "hua NAN ", "  Hua nan", " 华东"),
        SharedNameCase{"a tab or an ideographic space on either side: different segments",
                       {SegmentRow("B", "\t华东", 3000, 500, 1000), SegmentRow("B", "华南", 1000, 200, 300)},
                       {SegmentRow("B", "\u3000华南", 1200, 100, 500), SegmentRow("B", "华东", 2500, 600, 800)},
                       {{"25.00%", "-", "-", "9.00%", "-", "-"},
                        {"30.00%", "-", "-", "10.00%", "-", "-"},
                        {"5.00%", "-", "-", "2.00%", "-", "-"},
                        {"10.00%", "-", "-", "3.00%", "-", "-"}},
                       ""}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A revenue that shows zero to the cent is zero: a break-even revenue the
// host summed to 0.1 + 0.2 - 0.3 (5.6e-17) gives no ratio, so no sentence,
// where it gave ratios of quadrillions. One that shows 0.01 keeps them.
INSTANTIATE_TEST_SUITE_P(
    ZeroBases, SegmentSharedNameTest,
    ::testing::Values(SharedNameCase{
        "a comparison revenue that is a residue, one of 0.005",
        {SegmentRow("B", "华东", 3000, 500, 1000), SegmentRow("B", "华南", 3000, 500, 1000)},
        {{"B", "华东", 0.1 + 0.2 - 0.3, 1, 0.5, 0, 0, 0.1, 0.4},
         {"B", "华南", 0.005, 0.0015, 0, 0.0003, 0, 0.0005, 0.0013}},
        {{"25.00%", "-", "-", "25.00%", "26.00%", "-1.00%"},
         {"30.00%", "-", "-", "30.00%", "30.00%", "0.00%"},
         {"5.00%", "-", "-", "5.00%", "6.00%", "-1.00%"},
         {"10.00%", "-", "-", "10.00%", "10.00%", "0.00%"}},
        "华南的对外营业毛利对营业收入的比率对营业利润率产生了0.00个百分点的下拉影响。"
        "华南的分部间营业毛利对营业收入的比率对营业利润率产生了1.00个百分点的下拉影响。"
        "华南的期间费用对营业收入的比率对营业利润率产生了0.00个百分点的提升影响。"
        "以上3个因素对营业利润率变化的合计影响为-1.00个百分点。"}));

// ywOrdq 1 gives the 业务 keys. 乙 has an external margin of −5% against −12%, a 7-point lift, and an
// expense ratio of 1% in both years. O'Hare has 1234.56 of 10000, or 12.3456%, shown as 12.35%,
// against 10%. 甲 is equal in both years: a zero change reads as a drag for the two margins and a
// lift for expenses.
TEST_F(SegmentMarginFactorsTest, FactorsOfSpecialCases) {
  // Equal ratios; negative ratios rounded to four decimals; a segment
  // without a comparison row; a segment without revenue; a name with an
  // apostrophe and blanks; business segments.
  Recordset rst = RecordsetBuilder(kFields)
                      .Row(SegmentRow("B", "甲", 1000, 200, 300))
                      .Row({"B", "乙", 10000, 500, 1000, 0, 0, 100, -600})
                      .Row(SegmentRow("B", "丙", 1000, 200, 300))
                      .Row({"B", "丁", 0, 1, 1, 1, 1, 1, 1})
                      .Row(SegmentRow("B", " O'Hare ", 1234.56, 0, 0))
                      .Build();
  Recordset rst_toc = RecordsetBuilder(kFields)
                          .Row(SegmentRow("B", "甲", 1000, 200, 300))
                          .Row({"B", "乙", 10000, 0, 1200, 0, 0, 100, -1300})
                          .Row({"B", "丁", 10, 1, 1, 1, 1, 1, 1})
                          .Row(SegmentRow("B", "O'Hare", 1000, 0, 0))
                          .Build();
  ASSERT_TRUE(Analyse(rst, rst_toc, 1));
  std::vector<SectionElement> section = Saved();
  ASSERT_EQ(section.size(), 7u);
  // The first data cell's key carries 业务 because ywOrdq is 1.
  EXPECT_EQ(section[2].cells[1].first, "业务2005年1");
  // 丙 has no comparison row, 丁 no revenue: their cells and no sentence.
  EXPECT_EQ(section[3].cells[7].second, "10.00%");
  // Element 3 is the external ratio row. Its cells run three per segment after the title, so 7 to
  // 9 are 丙's and 10 to 12 are 丁's. 丙's comparison cell is "-", and 丁's own ratio and difference
  // are "-" because its revenue is 0.
  EXPECT_EQ(section[3].cells[8].second, "-");
  EXPECT_EQ(section[3].cells[10].second, "-");
  EXPECT_EQ(section[3].cells[12].second, "-");
  // Cell 13 opens the fifth segment, O'Hare, whose 12.3456% shows rounded to two places.
  EXPECT_EQ(section[3].cells[13].second, "12.35%");
  // Only 甲, 乙 and O'Hare speak. " O'Hare " keeps its blanks in the text even though it paired with
  // "O'Hare".
  EXPECT_EQ(section[6].text,
            "甲的对外营业毛利对营业收入的比率对营业利润率产生了0.00个百分点的下拉影响。"
            "甲的分部间营业毛利对营业收入的比率对营业利润率产生了0.00个百分点的下拉影响。"
            "甲的期间费用对营业收入的比率对营业利润率产生了0.00个百分点的提升影响。"
            "以上3个因素对营业利润率变化的合计影响为0.00个百分点。"
            "乙的对外营业毛利对营业收入的比率对营业利润率产生了7.00个百分点的提升影响。"
            "乙的分部间营业毛利对营业收入的比率对营业利润率产生了0.00个百分点的下拉影响。"
            "乙的期间费用对营业收入的比率对营业利润率产生了0.00个百分点的提升影响。"
            "以上3个因素对营业利润率变化的合计影响为7.00个百分点。"
            " O'Hare 的对外营业毛利对营业收入的比率对营业利润率产生了2.35个百分点的提升影响。"
            " O'Hare 的分部间营业毛利对营业收入的比率对营业利润率产生了0.00个百分点的下拉影响。"
            " O'Hare 的期间费用对营业收入的比率对营业利润率产生了0.00个百分点的提升影响。"
            "以上3个因素对营业利润率变化的合计影响为2.35个百分点。" +
                kNote);
}

// With no comparison row at all, the only segment gives no sentence, and the narrative is the note
// alone.
TEST_F(SegmentMarginFactorsTest, OneSegmentWithoutComparisonSaysOnlyTheNote) {
  Recordset rst = RecordsetBuilder(kFields).Row(SegmentRow("B", "华东", 3000, 0, 0)).Build();
  Recordset rst_toc = RecordsetBuilder(kFields).Build();
  ASSERT_TRUE(Analyse(rst, rst_toc));
  EXPECT_EQ(Saved().back().text, kNote);
}

// Each call returns false: rows of class G where B is asked, a Null segment name, and ywOrdq −1.
// The failed calls leave the section empty.
TEST_F(SegmentMarginFactorsTest, FailuresWriteNothing) {
  Recordset rst = RecordsetBuilder(kFields).Row(SegmentRow("B", "华东", 3000, 0, 0)).Build();
  Recordset unnamed = RecordsetBuilder(kFields).Row(SegmentRow("B", kNull, 3000, 0, 0)).Build();
  Recordset other_class = RecordsetBuilder(kFields).Row(SegmentRow("G", "华东", 3000, 0, 0)).Build();
  Recordset rst_toc = RecordsetBuilder(kFields).Build();
  EXPECT_FALSE(Analyse(other_class, rst_toc));
  EXPECT_FALSE(Analyse(unnamed, rst_toc));
  EXPECT_FALSE(Analyse(rst, rst_toc, -1));
  EXPECT_TRUE(Saved().empty());
}

// AnalyseFbRatioXSL writes division A1p from the same analysis rows. With both classes B, each
// column heading reads the segment name, the period and 公司决算值.
TEST_F(SegmentMarginFactorsTest, PresentedSavedAndRendered) {
  Recordset rst = RecordsetBuilder(kFields).Row(SegmentRow("B", "华东", 3000, 500, 1000)).Build();
  Recordset rst_toc = RecordsetBuilder(kFields).Row(SegmentRow("B", "华东", 2500, 600, 800)).Build();
  ASSERT_TRUE(Analyse(rst, rst_toc));
  session_.UseStyleBuilder();
  ASSERT_TRUE(session_.business().AnalyseFbRatioXSL("A1p", "2005年", "2004年", "B", "B", rst, 0));
  session_.Save();
  EXPECT_TRUE(ContainsInOrder(session_.SavedDivision("A1p"),
                              {"分部报表--地区分部", "项目名称", "华东(2005年公司决算值)",
                               "华东(2004年公司决算值)", "差值", "地区2005年1", "地区2004年1",
                               "差值1"}));
  // The rendered page shows the title, the first row's three figures, the narrative's closing
  // total and then the note, in that order.
  std::string html = session_.Render();
  EXPECT_TRUE(ContainsInOrder(html, {"分部报表--地区分部", "营业利润率", "25.00%", "23.00%", "2.00%",
                                     "合计影响为2.00个百分点。", "注意："}));
}

// The presentation call succeeds for a row of class Q with a Null name. Its analysis heading
// carries neither name nor class wording, only (2005年), while the comparison side keeps 公司决算值.
TEST_F(SegmentMarginFactorsTest, PresentationOfUnnamedAndMissingSegments) {
  Recordset rst = RecordsetBuilder(kFields).Row(SegmentRow("Q", kNull, 1, 0, 0)).Build();
  session_.UseStyleBuilder();
  session_.business().RstRecordclassForSelfStand(RecordsetBuilder({"stand_name"}).BuildShared());
  ASSERT_TRUE(session_.business().AnalyseFbRatioXSL("A1p", "2005年", "2004年", "Q", "B", rst, 1));
  Recordset none = RecordsetBuilder(kFields).Build();
  // An empty recordset still succeeds and still gives the table its title, the headings and the
  // total columns.
  ASSERT_TRUE(session_.business().AnalyseFbXSL("A1o", "2005年", "2004年", "B", "B", none, 1));
  session_.Save();
  EXPECT_TRUE(ContainsInOrder(session_.SavedDivision("A1p"),
                              {"分部报表--业务分部", "项目名称", "(2005年)", "(2004年公司决算值)",
                               "差值", "业务2005年1"}));
  // Without segments the table still has its title and the totals.
  EXPECT_TRUE(ContainsInOrder(session_.SavedDivision("A1o"),
                              {"分部报表--业务分部", "项目名称", "2005年合计", "2004年合计",
                               "变化百分比", "分析期合计", "比较期合计", "变化百分比1"}));
}

}  // namespace
}  // namespace qvr
