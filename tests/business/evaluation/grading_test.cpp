#include "business/evaluation/grading.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/recordset_builder.h"

namespace qvr {
namespace {

using test_support::kNull;

struct GradeCase {
  Variant score;
  std::int16_t excellent;
  std::int16_t good;
  std::int16_t average;
  std::int16_t low;
  std::string expected;
};

void PrintTo(const GradeCase& c, std::ostream* out) {
  *out << (c.score.IsNull() ? "Null" : CatText(c.score)) << " against " << c.excellent << "/"
       << c.good << "/" << c.average << "/" << c.low << " -> " << c.expected;
}

TEST(GradeScoreTest, TableOfCases) {
  const std::vector<GradeCase> cases = {
      // A missing score is never graded, whatever the thresholds.
      {kNull, 85, 70, 50, 40, "-"},
      {kNull, 0, 0, 0, 0, "-"},
      // A score equal to a threshold takes the better grade; fractions count.
      {85, 85, 70, 50, 40, "优秀"},
      {84.99, 85, 70, 50, 40, "良好"},
      // A score is compared as read: a host's sum with binary noise reaches the
      // threshold it reads as, a real shortfall however small does not.
      {84.99999999999999, 85, 70, 50, 40, "优秀"},
      {84.9999999999999, 85, 70, 50, 40, "良好"},
      {70, 85, 70, 50, 40, "良好"},
      {50, 85, 70, 50, 40, "中等"},
      {40, 85, 70, 50, 40, "偏低"},
      {39.99, 85, 70, 50, 40, "较差"},
      {-5, 85, 70, 50, 40, "较差"},
      {100.5, 85, 70, 50, 40, "优秀"},
      // All thresholds 0: any score from 0 up is the best grade.
      {0, 0, 0, 0, 0, "优秀"},
      {1234.5, 0, 0, 0, 0, "优秀"},
      {-0.01, 0, 0, 0, 0, "较差"},
      // Thresholds that do not descend leave the "良好" band empty.
      {82, 80, 85, 50, 40, "优秀"},
      {79, 80, 85, 50, 40, "中等"},
      {84, 80, 85, 50, 40, "优秀"},
      // A numeric text is compared as a number.
      {"70", 85, 70, 50, 40, "良好"},
  };
  for (const GradeCase& c : cases) {
    EXPECT_EQ(GradeScore(c.score, c.excellent, c.good, c.average, c.low), c.expected)
        << ::testing::PrintToString(c);
  }
}

}  // namespace
}  // namespace qvr
