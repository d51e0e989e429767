/*
 * Turns numbers into grade words: a ratio value against five tier values in either direction, a
 * tier coefficient into a word or tier number and, through that number, into the standard row of
 * its tier, and an aspect score against thresholds scaled by the aspect's full marks. Values
 * compare as read through CompareAsRead, so doubles that read alike grade alike.
 * LookupStandardByScore refilters the recordset it is given, and the filter stays.
 */
#include "business/group/group_ratio_grading.h"

#include "business/core/display_helpers.h"
#include "business/evaluation/grading.h"
#include "platform/exact_decimal.h"
#include "platform/text.h"

namespace qvr {

namespace {

// The index of each word is its tier number minus one, which GradeWordOfScore relies on.
const char* const kExcellent = kGradeWords[0];
const char* const kGood = kGradeWords[1];
const char* const kAverage = kGradeWords[2];
const char* const kLow = kGradeWords[3];
const char* const kPoor = kGradeWords[4];

// A coefficient names a tier when it reads as the tier's value: one the
// host computed (0.6000000000000001) names its tier, one that differs in
// its 15 digits (0.61) names none.
int TierOf(double coefficient) {
  auto is = [coefficient](double tier) { return CompareAsRead(coefficient, tier) == 0; };
  // 0 and 0.2 both name tier 5, so both grade "较差" and look up the C5 row.
  if (is(0) || is(0.2)) return 5;
  if (is(0.4)) return 4;
  if (is(0.6)) return 3;
  if (is(0.8)) return 2;
  if (is(1)) return 1;
  // Any other coefficient, say 0.61, gives 0: "" as a word and "C0" as a record class.
  return 0;
}

AgainstTier AgainstValueAsRead(const Variant& value) {
  double v = NumericValue(value).ToDouble();
  return [v](double tier) { return CompareAsRead(v, tier); };
}

}  // namespace

std::string GradeHigherBetter(const AgainstTier& against, const TierValues& tiers) {
  // The first tier met wins, and a value equal to a tier earns it. Tiers 0.2, 0.15, 0.1, 0.05 and
  // value 0.12: below C1 and C2, at or above C3, so "中等".
  if (against(tiers.c1) >= 0) return kExcellent;
  if (against(tiers.c2) >= 0) return kGood;
  if (against(tiers.c3) >= 0) return kAverage;
  if (against(tiers.c4) >= 0) return kLow;
  return kPoor;
}

std::string GradeLowerBetter(const AgainstTier& against, const TierValues& tiers) {
  // With ascending tiers 0.4, 0.5, 0.6, 0.7, a debt ratio of 0.55 is above C2 and at or below C3,
  // so "中等".
  if (against(tiers.c1) <= 0) return kExcellent;
  if (against(tiers.c2) <= 0) return kGood;
  if (against(tiers.c3) <= 0) return kAverage;
  if (against(tiers.c4) <= 0) return kLow;
  return kPoor;
}

std::string GradeHigherBetter(const Variant& value, const TierValues& tiers) {
  if (value.IsNull()) return kMissingMark;
  return GradeHigherBetter(AgainstValueAsRead(value), tiers);
}

std::string GradeLowerBetter(const Variant& value, const TierValues& tiers) {
  if (value.IsNull()) return kMissingMark;
  return GradeLowerBetter(AgainstValueAsRead(value), tiers);
}

std::string GradeWordOfScore(const Variant& coefficient) {
  if (coefficient.IsNull()) return kMissingMark;
  int tier = TierOf(NumericValue(coefficient).ToDouble());
  // Tiers 1 to 5 map to kGradeWords[tier - 1].
  return tier == 0 ? "" : kGradeWords[tier - 1];
}

std::int16_t GradeClassOfScore(const Variant& coefficient) {
  // 254 keeps a Null coefficient apart from 0, the value that names no tier.
  if (coefficient.IsNull()) return 254;
  return static_cast<std::int16_t>(TierOf(NumericValue(coefficient).ToDouble()));
}

Variant LookupStandardByScore(Recordset& standards, const Variant& coefficient,
                              const std::string& industry_code, const std::string& field) {
  // The filter is cleared first, so the tier and industry filter below replaces any earlier one.
  standards.SetFilter("");
  std::int16_t tier = GradeClassOfScore(coefficient);
  // A missing coefficient stands for the middle tier; a coefficient of no
  // known value names "C0", which no row has.
  std::string record_class = tier == 254 ? "C3" : Concat({"C", std::to_string(tier)});
  standards.SetFilter("recordclass=" + FilterLiteral(record_class) +
                      " and code=" + FilterLiteral(Trim(industry_code)));
  return FieldOrNull(standards, field);
}

GradeThresholds ReadGradePercentages(Recordset& parameters) {
  // Rewound because the thresholds are read from every row, whatever row the host left current.
  parameters.MoveFirst();
  return ReadGradeThresholds(parameters);
}

std::string GradeAspectScore(const Variant& score, std::int16_t weight,
                             const GradeThresholds& percentages) {
  return Grade(score, AspectThresholds(weight, percentages));
}

std::string GradeAspectScore(const AgainstTier& against, std::int16_t weight,
                             const GradeThresholds& percentages) {
  GradeThresholds thresholds = AspectThresholds(weight, percentages);
  // A threshold is met when the score is at or above it; thresholds are passed best first.
  return GradeByThresholds([&against](std::int16_t threshold) { return against(threshold) >= 0; },
                           thresholds.excellent, thresholds.good, thresholds.average,
                           thresholds.low);
}

}  // namespace qvr
