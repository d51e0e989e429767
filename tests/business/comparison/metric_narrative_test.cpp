/*
 * Tests the parts the comparison analyses share. ComparisonSources filters and reads the analysis,
 * comparison and standard records. MetricNarrative tells one metric against the previous period
 * and the standard. AppendWithConnective picks the word that joins sentences, and
 * CutUserDefinedStandard shortens codes. The narrative tests build an analysis recordset with a
 * "B" and a "G" row and a comparison recordset with one "B" row, then read the text after Tell
 * and, where called, CloseMissingList.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "business/comparison/comparison_frame.h"
#include "business/comparison/comparison_table.h"
#include "business/comparison/metric_narrative.h"
#include "support/recordset_builder.h"

namespace qvr {
namespace {

using test_support::kNull;
using test_support::RecordsetBuilder;

// One metric told against the previous period ("B" in RstToc) and the
// industry standard ("G" in Rst).
struct OneMetricCase {
  // Label printed beside a failing case.
  const char* what;
  Variant value;
  Variant previous;
  Variant standard;
  std::string narrative;
};

// Tells zTMIEN with the unit "倍", then closes the missing list under "偿债能力", so a missing metric
// ends the text with the closing sentence.
std::string TellOneMetric(const OneMetricCase& c) {
  Recordset rst = RecordsetBuilder({"RecordClass", "zTMIEN"})
                      .Row({"B", c.value})
                      .Row({"G", c.standard})
                      .Build();
  Recordset rst_toc = RecordsetBuilder({"RecordClass", "zTMIEN"}).Row({"B", c.previous}).Build();
  const std::string analysed = "B", compared = "B", standard = "G";
  const ComparisonSources sources(rst, rst_toc, analysed, compared, standard);
  Recordset never_opened;  // "G" has a fixed label
  MetricNarrative narrative(sources, "本期", "上期", never_opened);
  narrative.Tell(TimesMetric("zTMIEN", "已获利息倍数", "倍"));
  narrative.CloseMissingList("偿债能力");
  return narrative.text();
}

TEST(MetricNarrativeTest, ConnectiveAndMissingValues) {
  // 3.2 against 3.0 rises by 0.20, and 0.20 / 3.0 = 6.67%. 2.5 against 3.0 falls by 0.50, or
  // 16.67%.
  const std::string rise = "本期的已获利息倍数与上期相比增加了0.20倍，变化幅度达6.67%。";
  const std::string fall = "本期的已获利息倍数与上期相比减少了0.50倍，变化幅度达16.67%。";
  const std::string level = "本期的已获利息倍数与上期相比持平；";
  const std::string closing = "指标已获利息倍数为空,没有参与偿债能力分析。";
  // The connective follows the two comparisons: "同时，" for the same direction, "但是，" for opposite
  // directions, "然而，" when one is level and "同样，" when both are. A missing comparison value drops
  // the period sentence and the connective. A missing standard drops the standard sentence, and a
  // missing analysed value leaves only the closing sentence.
  const std::vector<OneMetricCase> cases = {
      {"rise, above", 3.2, 3.0, 2.5, rise + "同时，已获利息倍数高于同行业2.50倍的平均水平。"},
      {"rise, below", 3.2, 3.0, 4, rise + "但是，已获利息倍数低于同行业4.00倍的平均水平。"},
      {"fall, below", 2.5, 3.0, 4, fall + "同时，已获利息倍数低于同行业4.00倍的平均水平。"},
      {"fall, above", 2.5, 3.0, 2, fall + "但是，已获利息倍数高于同行业2.00倍的平均水平。"},
      {"level, above", 3, 3, 2.5, level + "然而，已获利息倍数高于同行业2.50倍的平均水平。"},
      {"rise, level", 3.2, 3.0, 3.2, rise + "然而，已获利息倍数与同行业的平均水平持平；"},
      {"level, level", 3, 3, 3, level + "同样，已获利息倍数与同行业的平均水平持平；"},
      {"comparison missing", 3.2, kNull, 2.5,
       "已获利息倍数高于同行业2.50倍的平均水平。" + closing},
      {"standard missing", 3.2, 3.0, kNull, rise},
      {"analysis missing", kNull, 3.0, 2.5, closing},
      {"both period values missing", kNull, kNull, 2.5, closing},
      {"all missing", kNull, kNull, kNull, closing},
  };
  for (const OneMetricCase& c : cases) EXPECT_EQ(TellOneMetric(c), c.narrative) << c.what;
}

// Percentage metrics tell their change in points: 1.5 against 1.2 is 30.00 points, and 0.3 / 1.2 =
// 25.00%. The standard 1.8 shows as 180.00%. The margin rose but sits below the standard, hence
// "但是，".
TEST(MetricNarrativeTest, RatiosAreToldInPercentagePoints) {
  Recordset rst = RecordsetBuilder({"RecordClass", "zCURRTO"})
                      .Row({"B", 1.5})
                      .Row({"G", 1.8})
                      .Build();
  Recordset rst_toc = RecordsetBuilder({"RecordClass", "zCURRTO"}).Row({"B", 1.2}).Build();
  const std::string analysed = "B", compared = "B", standard = "G";
  const ComparisonSources sources(rst, rst_toc, analysed, compared, standard);
  Recordset never_opened;
  MetricNarrative narrative(sources, "2003年", "2002年", never_opened);
  narrative.Tell(PercentageMetric("zCURRTO", "流动比率"));
  EXPECT_EQ(narrative.text(),
            "2003年的流动比率与2002年相比增加了30.00个百分点，变化幅度达25.00%。"
            "但是，流动比率低于同行业180.00%的平均水平。");
}

TEST(AppendWithConnectiveTest, NoConnectiveBeforeTheFirstSentenceOrWhenSkipped) {
  std::string text;
  // The text is empty at the first call, so no connective is added. With true as the third
  // argument the sentence is also appended bare. With directions 1 and −1, the third call gets
  // "但是，".
  AppendWithConnective(1, -1, false, text, "甲。");
  EXPECT_EQ(text, "甲。");
  AppendWithConnective(1, -1, true, text, "乙。");
  EXPECT_EQ(text, "甲。乙。");
  AppendWithConnective(1, -1, false, text, "丙。");
  EXPECT_EQ(text, "甲。乙。但是，丙。");
}

TEST(ComparisonSourcesTest, FiltersKeepTheirBlankAndQuoteTheCode) {
  Recordset rst = RecordsetBuilder({"RecordClass", "zX"})
                      .Row({"B", 1})
                      .Row({"O'K", 2})
                      .Row({"OK", 3})
                      .Build();
  // The only comparison row is "b", yet the 'B ' filter reads it: Read returns its 4.
  Recordset rst_toc = RecordsetBuilder({"RecordClass", "zX"}).Row({"b", 4}).Build();
  const std::string analysed = "B", compared = "B", standard = "O'K";
  const ComparisonSources sources(rst, rst_toc, analysed, compared, standard);

  EXPECT_TRUE(SameValue(sources.Read(ValueSource::kAnalysis, "zX"), Variant(1)));
  EXPECT_EQ(rst.Filter(), "RecordClass='B '");
  EXPECT_TRUE(SameValue(sources.Read(ValueSource::kComparison, "zX"), Variant(4)));
  // Analysis filters spell "RecordClass" and comparison and standard filters spell "Recordclass".
  // Each keeps a blank after the code.
  EXPECT_EQ(rst_toc.Filter(), "Recordclass='B '");
  // An apostrophe in a code selects that code's rows only.
  EXPECT_TRUE(SameValue(sources.Read(ValueSource::kStandard, "zX"), Variant(2)));
  // The apostrophe is doubled inside the quoted code, so value 2 is read, not the "OK" row's 3.
  EXPECT_EQ(rst.Filter(), "Recordclass='O''K '");
}

TEST(CutUserDefinedStandardTest, OnlyACapitalUIsCut) {
  // A leading capital U cuts the whole code to "U". A lowercase u, another letter, an empty code
  // or a leading blank leaves the code unchanged.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"U3", "U"}, {"U", "U"}, {"UX7", "U"}, {"u3", "u3"}, {"G", "G"}, {"", ""}, {" U3", " U3"}};
  for (const auto& [code, cut] : cases) {
    std::string standard = code;
    CutUserDefinedStandard(standard);
    EXPECT_EQ(standard, cut) << code;
  }
}

}  // namespace
}  // namespace qvr
