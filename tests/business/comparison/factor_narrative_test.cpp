/*
 * Builds lists of the thirteen factor effects in fixed row order and passes them to
 * DescribeFactorEffects with four margin cells and a period, comparing the whole narrative text.
 * Effects starts every factor at a zero change, sets the chosen changes, then replaces chosen
 * entries with null changes. kSteadyMargins gives a text with neither the poor-profit nor the
 * non-recurring sentence. The first test is a table of sentence-level cases. The second pins the
 * point where a share of exactly one fifth lets a sentence in.
 */
#include "business/comparison/factor_narrative.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace qvr {
namespace {

// Effects indexes this array by position: 0 is 毛利率, 3 营业费用率, 6 投资收益, 9 营业外支出.
const char* const kFactorNames[] = {
    "毛利率",
    "主营业务税金及附加率",
    "其他业务利润对主营业务收入的比率",
    "营业费用率",
    "管理费用(含存货跌价损失)率",
    "财务费用率",
    "投资收益对主营业务收入的比率",
    "补贴收入对主营业务收入的比率",
    "营业外收入对主营业务收入的比率",
    "营业外支出对主营业务收入的比率",
    "所得税对主营业务收入的比率",
    "净损益调整对主营业务收入的比率",
    "少数股东损益对主营业务收入的比率",
};

// The thirteen factors in row order; those not named did not change.
std::vector<FactorEffect> Effects(const std::vector<std::pair<int, double>>& changes,
                                  const std::vector<int>& missing = {}) {
  std::vector<FactorEffect> effects;
  // Each factor starts with a change of 0.0 and an abs_change of 0, so only the named indices
  // count as having moved.
  for (const char* name : kFactorNames) effects.push_back({Variant(0.0), 0, name});
  for (const auto& [index, change] : changes) {
    // Both fields are set together; a negative change still gets a positive abs_change.
    effects[index].change = Variant(change);
    effects[index].abs_change = std::fabs(change);
  }
  // Runs after the changes, so an index listed as missing ends up null even if it was also given a
  // change.
  for (int index : missing) effects[index] = {Variant::Null(), 0, kFactorNames[index]};
  return effects;
}

// These cells produce no poor-profit and no non-recurring sentence in the cases below.
const MarginCells kSteadyMargins = {"12.00%", "10.00%", "12.00%", "10.00%"};

struct NarrativeCase {
  const char* name;
  std::vector<FactorEffect> effects;
  MarginCells margins;
  std::string period;
  std::string expected;
};

// Worked examples. In the first case the ranking is by size of change: 1.50 lift, 0.80 drag from a
// rising cost, 0.50 drag, total 0.20. In "the rest" case, 财务费用率 0.002 and 少数股东损益 0.001 are cost
// items, giving -0.30. Non-operating shares are taken over the sum of absolute changes, for
// example (3 + 2) / 6 = 83.33%. The 0.00004 change prints no sentence, yet the count reads 3.
TEST(FactorNarrativeTest, TableOfCases) {
  const NarrativeCase cases[] = {
      {"three ranked factors", Effects({{6, -0.0050}, {0, 0.0150}, {3, 0.0080}}), kSteadyMargins,
       "2004年",
       "毛利率对销售净利润率产生了1.50个百分点的提升作用。"
       "营业费用率对销售净利润率产生了0.80个百分点的下拉影响。"
       "投资收益对主营业务收入的比率对销售净利润率产生了0.50个百分点的下拉影响。"
       "以上3个因素对销售净利润率变化的合计影响为0.20个百分点。"},
      {"a cost item that fell lifts the margin", Effects({{9, -0.0100}}), kSteadyMargins, "2004年",
       "营业外支出对主营业务收入的比率对销售净利润率产生了1.00个百分点的提升作用。"
       "营业外支出对主营业务收入的比率等非经营因素本期的变化对本期销售净利润率的变化产生了重大影响，"
       "合计影响程度达到100.00%。"},
      {"the rest taken together",
       Effects({{0, 0.05}, {2, 0.04}, {3, 0.03}, {5, 0.002}, {12, 0.001}}, {1}), kSteadyMargins,
       "2004年",
       "毛利率对销售净利润率产生了5.00个百分点的提升作用。"
       "其他业务利润对主营业务收入的比率对销售净利润率产生了4.00个百分点的提升作用。"
       "营业费用率对销售净利润率产生了3.00个百分点的下拉影响。"
       "以上3个因素对销售净利润率变化的合计影响为6.00个百分点。"
       "而构成净利润的其余项目相对于销售的比率变化对本期销售净利润率的影响为-0.30个百分点。"},
      {"rest that cancels out is not told", Effects({{0, 0.05}, {2, 0.04}, {3, 0.03}, {5, 0.002},
                                                     {7, 0.002}}),
       kSteadyMargins, "2004年",
       "毛利率对销售净利润率产生了5.00个百分点的提升作用。"
       "其他业务利润对主营业务收入的比率对销售净利润率产生了4.00个百分点的提升作用。"
       "营业费用率对销售净利润率产生了3.00个百分点的下拉影响。"
       "以上3个因素对销售净利润率变化的合计影响为6.00个百分点。"},
      {"a ranked total of zero is not told", Effects({{0, 0.01}, {3, 0.01}}), kSteadyMargins,
       "2004年",
       "毛利率对销售净利润率产生了1.00个百分点的提升作用。"
       "营业费用率对销售净利润率产生了1.00个百分点的下拉影响。"},
      {"two weighty non-operating factors in ranked order",
       Effects({{0, 0.01}, {8, 0.02}, {6, 0.03}}), kSteadyMargins, "2004年",
       "投资收益对主营业务收入的比率对销售净利润率产生了3.00个百分点的提升作用。"
       "营业外收入对主营业务收入的比率对销售净利润率产生了2.00个百分点的提升作用。"
       "毛利率对销售净利润率产生了1.00个百分点的提升作用。"
       "以上3个因素对销售净利润率变化的合计影响为6.00个百分点。"
       "投资收益对主营业务收入的比率、营业外收入对主营业务收入的比率等非经营因素本期的变化"
       "对本期销售净利润率的变化产生了重大影响，合计影响程度达到83.33%。"},
      {"a non-operating factor under a fifth is not named", Effects({{0, 0.8001}, {7, 0.1999}}),
       kSteadyMargins, "2004年",
       "毛利率对销售净利润率产生了80.01个百分点的提升作用。"
       "补贴收入对主营业务收入的比率对销售净利润率产生了19.99个百分点的提升作用。"
       "以上2个因素对销售净利润率变化的合计影响为100.00个百分点。"},
      {"a missing change stops the ranking", Effects({{0, 0.01}}, {1, 2, 3}), kSteadyMargins,
       "2004年", "毛利率对销售净利润率产生了1.00个百分点的提升作用。"},
      {"a change too small for the points still counts as examined",
       Effects({{0, 0.02}, {1, 0.00004}, {2, 0.01}}), kSteadyMargins, "2004年",
       "毛利率对销售净利润率产生了2.00个百分点的提升作用。"
       "其他业务利润对主营业务收入的比率对销售净利润率产生了1.00个百分点的提升作用。"
       "以上3个因素对销售净利润率变化的合计影响为3.00个百分点。"},
      {"no margin, nothing to say", Effects({{0, 0.01}}), {"-", "10.00%", "-", "10.00%"},
       "2004年", ""},
      {"a margin of zero is poor", Effects({{0, 0.01}}), {"0.00%", "-", "-", "-"}, "2004年",
       "该公司的盈利能力很差！毛利率对销售净利润率产生了1.00个百分点的提升作用。"},
      {"no factor moved: the non-recurring part is not told", Effects({}, {4}),
       {"-1.00%", "10.00%", "8.00%", "8.00%"}, "2004年",
       "该公司的盈利能力很差！没有任何因素对销售净利润率产生影响。"},
      {"non-recurring business", Effects({{0, 0.01}}), {"12.00%", "10.00%", "8.00%", "8.00%"},
       "2004年",
       "毛利率对销售净利润率产生了1.00个百分点的提升作用。"
       "另外，非经常性业务对销售净利润率2004年的变化影响重大，影响程度达到100.00%，"
       "但是，这一因素对利润的影响不能持续。"},
      {"non-recurring business, same period", Effects({{0, 0.01}}),
       {"12.00%", "10.00%", "9.00%", "8.00%"}, "ZxG",
       "毛利率对销售净利润率产生了1.00个百分点的提升作用。"
       "另外，非经常性业务对销售净利润率本期的变化影响重大，影响程度达到50.00%，"
       "但是，这一因素对利润的影响不能持续。"},
      {"a non-recurring share under a fifth", Effects({{0, 0.01}}),
       {"12.00%", "10.00%", "11.90%", "10.00%"}, "2004年",
       "毛利率对销售净利润率产生了1.00个百分点的提升作用。"},
  };
  // The whole text must match, so a sentence that appears when it should not also fails the case.
  for (const NarrativeCase& c : cases) {
    EXPECT_EQ(DescribeFactorEffects(c.effects, c.margins, c.period), c.expected) << c.name;
  }
}

// The non-operating and the non-recurring shares reach a fifth exactly:
// binary noise below it (0.005 / 0.025 is 0.19999999999999998) does not
// keep a sentence out, a real shortfall does.
TEST(FactorNarrativeTest, WeightySharesAreDecidedExactly) {
  const std::string non_operating =
      "投资收益对主营业务收入的比率等非经营因素本期的变化对本期销售净利润率的变化产生了重大影响，"
      "合计影响程度达到";
  struct NonOperatingCase {
    double gross_margin_change, investment_change;
    std::string share;  // "" when the factor is not named
  };
  // Shares over the sum of absolute changes: 0.005 / 0.025 = 20% is named, 0.005 / 0.0251 is below
  // a fifth and is not named, 0.005 / 0.0249 gives 20.08%, and 0.0001 / 0.0005 gives 20%.
  const NonOperatingCase non_operating_cases[] = {
      {0.02, -0.005, "20.00%"},
      {0.0201, -0.005, ""},
      {0.0199, -0.005, "20.08%"},
      {0.0004, 0.0001, "20.00%"},
      {0.0008, 0.0002, "20.00%"},
  };
  for (const NonOperatingCase& c : non_operating_cases) {
    const std::string text = DescribeFactorEffects(
        Effects({{0, c.gross_margin_change}, {6, c.investment_change}}), kSteadyMargins, "2004年");
    // The expected tail is the non-operating sentence with its share and full stop, or nothing
    // when the factor should not be named.
    const std::string expected = c.share.empty() ? "" : non_operating + c.share + "。";
    // Compares from the sentence's start to the end of the text, so nothing may follow it.
    const std::size_t at = text.find(non_operating);
    EXPECT_EQ(at == std::string::npos ? "" : text.substr(at), expected)
        << c.gross_margin_change << " and " << c.investment_change;
  }

  struct NonRecurringCase {
    MarginCells margins;
    std::string share;  // "" when nothing is said
  };
  // These shares equal ((cell 1 - cell 2) - (cell 3 - cell 4)) / (cell 1 - cell 2). For example,
  // (1.01 - 0.81) / 1.01 falls under a fifth, and 0.20 / 0.99 gives 20.20%.
  const NonRecurringCase non_recurring_cases[] = {
      {{"10.10%", "10.00%", "10.08%", "10.00%"}, "20.00%"},  // 0.19999999999999446 in doubles
      {{"11.00%", "10.00%", "10.80%", "10.00%"}, "20.00%"},
      {{"11.01%", "10.00%", "10.81%", "10.00%"}, ""},
      {{"10.99%", "10.00%", "10.79%", "10.00%"}, "20.20%"},
  };
  for (const NonRecurringCase& c : non_recurring_cases) {
    const std::string text = DescribeFactorEffects(Effects({{0, 0.01}}), c.margins, "2004年");
    const std::string expected =
        c.share.empty() ? ""
                        : "另外，非经常性业务对销售净利润率2004年的变化影响重大，影响程度达到" +
                              c.share + "，但是，这一因素对利润的影响不能持续。";
    // The non-recurring sentence begins with 另外, so everything from there to the end of the text
    // is compared.
    const std::size_t at = text.find("另外");
    EXPECT_EQ(at == std::string::npos ? "" : text.substr(at), expected) << c.margins.margin;
  }
}

}  // namespace
}  // namespace qvr
