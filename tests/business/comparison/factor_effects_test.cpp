/*
 * Checks the factor-effect helpers item by item: classifying an item name as a cost or
 * non-operating item, choosing the arrow for a pair of values, building a FactorEffect with its
 * rounded change and signed effect, and sorting effects largest first. Each test loops over a case
 * table and streams the inputs into each expectation.
 */
#include "business/comparison/factor_effects.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qvr/variant.h"
#include "support/recordset_builder.h"

namespace qvr {
namespace {

using test_support::kNull;

// 营业外支出 is the only name in the table that is both a cost item and a non-operating item. The empty
// name is neither.
TEST(FactorEffectsTest, CostAndNonOperatingItems) {
  struct Case {
    const char* name;
    bool cost;
    bool non_operating;
  };
  const Case cases[] = {
      {"毛利率", false, false},
      {"主营业务税金及附加率", true, false},
      {"其他业务利润对主营业务收入的比率", false, false},
      {"营业费用率", true, false},
      {"管理费用(含存货跌价损失)率", true, false},
      {"财务费用率", true, false},
      {"投资收益对主营业务收入的比率", false, true},
      {"补贴收入对主营业务收入的比率", false, true},
      {"营业外收入对主营业务收入的比率", false, true},
      {"营业外支出对主营业务收入的比率", true, true},
      {"所得税对主营业务收入的比率", true, false},
      {"净损益调整对主营业务收入的比率", false, false},
      {"少数股东损益对主营业务收入的比率", true, false},
      {"扣除非经常损益后的净利润对主营业务收入的比率", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsCostItem(c.name), c.cost) << c.name;
    EXPECT_EQ(IsNonOperatingItem(c.name), c.non_operating) << c.name;
  }
}

// For ordinary items the arrow points the way the value moved; cost items reverse it. Equal values
// give →, and a null or "-" on either side gives "-". The 0.10004 rows still get arrows even
// though their change rounds to zero.
TEST(FactorEffectsTest, EffectArrows) {
  struct Case {
    Variant current;
    Variant previous;
    const char* name;
    const char* arrow;
  };
  const Case cases[] = {
      {0.30, 0.25, "毛利率", "↑"},
      {0.25, 0.30, "毛利率", "↓"},
      {0.25, 0.25, "毛利率", "→"},
      {0.12, 0.10, "营业费用率", "↓"},
      {0.10, 0.12, "营业费用率", "↑"},
      {0.10, 0.10, "营业费用率", "→"},
      // The arrow compares the stored values, the change their rounded difference.
      {0.10004, 0.1, "毛利率", "↑"},
      {0.10004, 0.1, "财务费用率", "↓"},
      {0.05, -0.02, "毛利率", "↑"},
      {kNull, 0.1, "毛利率", "-"},
      {0.1, kNull, "营业费用率", "-"},
      {"-", 0.1, "毛利率", "-"},
      {0.1, "-", "毛利率", "-"},
      {0, 0, "扣除非经常损益后的净利润对主营业务收入的比率", "→"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetEffectArrow(c.current, c.previous, c.name), c.arrow)
        << c.name << " " << CatText(c.current) << " " << CatText(c.previous);
  }
}

// The change is current minus previous rounded to four places: 0.123456 - 0.1 = 0.023456 becomes
// 0.0235, and 0.10004 - 0.1 becomes 0. abs_change is its absolute value; a null or "-" input gives
// a null change and 0.
TEST(FactorEffectsTest, ChangeIsTheDifferenceToFourDecimals) {
  struct Case {
    Variant current;
    Variant previous;
    Variant change;
    double abs_change;
  };
  const Case cases[] = {
      {0.10004, 0.1, 0.0, 0},
      {0.05, -0.02, 0.07, 0.07},
      {0.25, 0.30, -0.05, 0.05},
      {0.123456, 0.1, 0.0235, 0.0235},
      {kNull, 0.1, kNull, 0},
      {0.1, "-", kNull, 0},
  };
  for (const Case& c : cases) {
    const FactorEffect effect = MakeFactorEffect(c.current, c.previous, "毛利率");
    EXPECT_TRUE(SameValue(effect.change, c.change)) << CatText(c.current);
    EXPECT_EQ(effect.abs_change, c.abs_change) << CatText(c.current);
    EXPECT_EQ(effect.item_name, "毛利率");
  }
  // For a cost item SignedEffect flips the sign: a rise from 0.10 to 0.12 counts as -0.02.
  EXPECT_EQ(SignedEffect(MakeFactorEffect(0.12, 0.10, "营业费用率")), -0.02);
  EXPECT_EQ(SignedEffect(MakeFactorEffect(0.12, 0.10, "毛利率")), 0.02);
}

// The exchanges of larger keys move equal keys around: their final order is
// part of the report.
TEST(FactorEffectsTest, SortKeepsTheExchangeOrderOfTies) {
  struct Case {
    std::vector<double> keys;
    std::vector<std::string> expected;  // original positions, largest first
  };
  // Ties do not keep their input order. In the first case the two 0.02 items end up as 3 before 1,
  // and in the third case item 1 lands between 2 and the other zeros.
  const Case cases[] = {
      {{0.02, 0.01, 0.02, 0.03}, {"4", "3", "1", "2"}},
      {{0.01, 0.02, 0.02}, {"2", "3", "1"}},
      {{0, 0.01, 0, 0}, {"2", "1", "3", "4"}},
      {{0.03, 0.02, 0.01}, {"1", "2", "3"}},
  };
  for (const Case& c : cases) {
    std::vector<FactorEffect> effects;
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      // The aggregate order is change, abs_change, item_name. The name holds the 1-based input
      // position so the final order can be read back.
      effects.push_back({Variant(c.keys[i]), c.keys[i], std::to_string(i + 1)});
    }
    SortEffectsDescending(effects);
    std::vector<std::string> order;
    for (const FactorEffect& effect : effects) order.push_back(effect.item_name);
    EXPECT_EQ(order, c.expected);
  }
}

}  // namespace
}  // namespace qvr
