#include "business/group/graded_average.h"

#include <cmath>
#include <cstdint>
#include <numeric>

#include "platform/exact_decimal.h"

namespace qvr {

namespace {

// The most a value's 15-digit decimal form differs from the value, relative
// to its size (half a unit in the 15th digit).
constexpr double kDecimalFormError = 5e-15;
// The most one floating-point addition or division adds, relative to the
// sizes involved (half a unit in the last place of a double, rounded up).
constexpr double kStepError = 1.2e-16;

}  // namespace

double GradedAverage::Sum() const { return std::accumulate(values_.begin(), values_.end(), 0.0); }

void GradedAverage::Add(double value) {
  values_.push_back(value);
  magnitude_ += std::fabs(value);
}

int GradedAverage::Compare(double shown, int count, double tier) const {
  // How far `shown` can lie from the exact average of the decimal forms, and
  // the tier from its own decimal form: each value's decimal form, one
  // rounding per addition and one for the division; doubled, so the bound's
  // own rounding cannot matter.
  double reach = 2 * ((kDecimalFormError + (values_.size() + 1) * kStepError) * magnitude_ / count +
                      kDecimalFormError * std::fabs(tier));
  if (shown - tier > reach) return 1;
  if (tier - shown > reach) return -1;
  ExactDecimal sum;
  for (double value : values_) sum = sum + ExactDecimal::Of(value);
  return CompareQuotient(sum, ExactDecimal::Of(std::int64_t{count}), ExactDecimal::Of(tier));
}

}  // namespace qvr
