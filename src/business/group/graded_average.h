#ifndef QVR_BUSINESS_GROUP_GRADED_AVERAGE_H_
#define QVR_BUSINESS_GROUP_GRADED_AVERAGE_H_

#include <vector>

// The values of an average that is graded against tiers or score
// thresholds. The table shows the average as binary floating point computes
// it (the sum, then the division), and that result can fall a hair's
// breadth on the wrong side of a tier: three members at 0.1, 0.2 and 0.3
// average 0.20000000000000004, and 85.1 and 84.9 average 84.99999999999999.
// The grade must not hang on such noise, so each value is kept, and a
// comparison the floating-point average cannot decide for sure is decided
// exactly on the values as read (their 15-digit decimal forms).
namespace qvr {

class GradedAverage {
 public:
  void Add(double value);
  // The sum of the values, added in order.
  double Sum() const;

  // How the average of the values over `count` (> 0) stands against `tier`:
  // 1 above, 0 equal, -1 below. `shown` is that average as computed in
  // floating point; it decides whenever it lies farther from the tier than
  // its rounding can reach.
  int Compare(double shown, int count, double tier) const;

 private:
  std::vector<double> values_;
  double magnitude_ = 0;  // the sum of the values' sizes, which bounds the rounding
};

}  // namespace qvr

#endif  // QVR_BUSINESS_GROUP_GRADED_AVERAGE_H_
