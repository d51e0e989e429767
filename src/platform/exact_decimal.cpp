#include "platform/exact_decimal.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/number_text.h"
#include "qvr/error.h"

namespace qvr {

namespace {

using Limbs = std::vector<std::uint32_t>;

constexpr std::uint32_t kLimbBase = 1000000000;
constexpr int kLimbDigits = 9;
constexpr std::uint32_t kPowersOfTen[kLimbDigits] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

void DropTopZeros(Limbs& limbs) {
  while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
}

Limbs LimbsOfDigits(std::string_view digits) {
  Limbs limbs;
  for (std::size_t end = digits.size(); end > 0;) {
    std::size_t begin = end > kLimbDigits ? end - kLimbDigits : 0;
    std::uint32_t limb = 0;
    for (std::size_t i = begin; i < end; ++i) limb = limb * 10 + (digits[i] - '0');
    limbs.push_back(limb);
    end = begin;
  }
  DropTopZeros(limbs);
  return limbs;
}

// limbs × 10^power, power >= 0.
void ShiftLeft(Limbs& limbs, int power) {
  if (limbs.empty() || power == 0) return;
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : limbs) {
    std::uint64_t product = std::uint64_t{limb} * kPowersOfTen[power % kLimbDigits] + carry;
    limb = static_cast<std::uint32_t>(product % kLimbBase);
    carry = product / kLimbBase;
  }
  if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
  limbs.insert(limbs.begin(), power / kLimbDigits, 0);
}

int CompareMagnitudes(const Limbs& a, const Limbs& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

Limbs AddMagnitudes(const Limbs& a, const Limbs& b) {
  Limbs sum;
  std::uint32_t carry = 0;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry != 0; ++i) {
    std::uint32_t limb = carry + (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0);
    carry = limb >= kLimbBase ? 1 : 0;
    sum.push_back(limb - carry * kLimbBase);
  }
  return sum;
}

// larger − smaller, where larger is not below smaller.
Limbs SubtractMagnitudes(const Limbs& larger, const Limbs& smaller) {
  Limbs difference = larger;
  std::uint32_t borrow = 0;
  for (std::size_t i = 0; i < difference.size(); ++i) {
    std::uint32_t taken = borrow + (i < smaller.size() ? smaller[i] : 0);
    borrow = difference[i] < taken ? 1 : 0;
    difference[i] = difference[i] + borrow * kLimbBase - taken;
  }
  DropTopZeros(difference);
  return difference;
}

Limbs MultiplyMagnitudes(const Limbs& a, const Limbs& b) {
  if (a.empty() || b.empty()) return {};
  std::vector<std::uint64_t> sums(a.size() + b.size(), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.size(); ++j) {
      std::uint64_t cell = sums[i + j] + std::uint64_t{a[i]} * b[j] + carry;
      sums[i + j] = cell % kLimbBase;
      carry = cell / kLimbBase;
    }
    sums[i + b.size()] += carry;
  }
  Limbs product(sums.begin(), sums.end());
  DropTopZeros(product);
  return product;
}

// Reading to 15 digits moves a value by at most 5e-15 of its size and keeps
// the order of any two, so values more than 1e-14 of the larger apart
// (doubled, for this test's own rounding and a whole number's conversion to
// a double) keep the order of their doubles. Only values closer than that
// need to be read.
bool ReadApart(double a, double b) {
  return std::fabs(a - b) > 2e-14 * std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

ExactDecimal ExactDecimal::Of(double value) {
  FifteenDigits form = FifteenDigitsOf(value);
  ExactDecimal number;
  number.magnitude_ = LimbsOfDigits(form.digits);
  number.negative_ = form.negative && !number.magnitude_.empty();
  number.exponent_ = form.exponent - static_cast<int>(form.digits.size()) + 1;
  return number;
}

ExactDecimal ExactDecimal::Of(std::int64_t value) {
  std::uint64_t rest = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                 : static_cast<std::uint64_t>(value);
  ExactDecimal number;
  number.negative_ = value < 0;
  for (; rest != 0; rest /= kLimbBase) {
    number.magnitude_.push_back(static_cast<std::uint32_t>(rest % kLimbBase));
  }
  return number;
}

ExactDecimal ExactDecimal::Of(const Variant& value) {
  if (value.type() == VariantType::kInteger) return Of(value.ToInteger());
  return Of(value.ToDouble());
}

ExactDecimal ExactDecimal::Abs() const {
  ExactDecimal absolute = *this;
  absolute.negative_ = false;
  return absolute;
}

ExactDecimal operator+(const ExactDecimal& a, const ExactDecimal& b) {
  if (a.magnitude_.empty()) return b;
  if (b.magnitude_.empty()) return a;
  // Both on the smaller power of ten, so their limbs line up.
  ExactDecimal left = a;
  ExactDecimal right = b;
  int exponent = std::min(a.exponent_, b.exponent_);
  ShiftLeft(left.magnitude_, left.exponent_ - exponent);
  ShiftLeft(right.magnitude_, right.exponent_ - exponent);
  ExactDecimal sum;
  sum.exponent_ = exponent;
  if (left.negative_ == right.negative_) {
    sum.magnitude_ = AddMagnitudes(left.magnitude_, right.magnitude_);
    sum.negative_ = left.negative_;
  } else if (CompareMagnitudes(left.magnitude_, right.magnitude_) >= 0) {
    sum.magnitude_ = SubtractMagnitudes(left.magnitude_, right.magnitude_);
    sum.negative_ = left.negative_;
  } else {
    sum.magnitude_ = SubtractMagnitudes(right.magnitude_, left.magnitude_);
    sum.negative_ = right.negative_;
  }
  if (sum.magnitude_.empty()) return ExactDecimal();
  return sum;
}

ExactDecimal operator-(const ExactDecimal& a, const ExactDecimal& b) {
  ExactDecimal negated = b;
  negated.negative_ = !b.negative_ && !b.magnitude_.empty();
  return a + negated;
}

ExactDecimal operator*(const ExactDecimal& a, const ExactDecimal& b) {
  ExactDecimal product;
  product.magnitude_ = MultiplyMagnitudes(a.magnitude_, b.magnitude_);
  if (product.magnitude_.empty()) return product;
  product.negative_ = a.negative_ != b.negative_;
  product.exponent_ = a.exponent_ + b.exponent_;
  return product;
}

std::strong_ordering operator<=>(const ExactDecimal& a, const ExactDecimal& b) {
  return (a - b).Sign() <=> 0;
}

int CompareAsRead(double a, double b) {
  if (a == b) return 0;
  if (ReadApart(a, b)) return a < b ? -1 : 1;
  return (ExactDecimal::Of(a) - ExactDecimal::Of(b)).Sign();
}

int CompareAsRead(const Variant& a, const Variant& b) {
  const double x = a.ToDouble();
  const double y = b.ToDouble();
  // A whole number keeps every digit, even those its double loses.
  if (a.type() != VariantType::kInteger && b.type() != VariantType::kInteger) {
    return CompareAsRead(x, y);
  }
  if (ReadApart(x, y)) return x < y ? -1 : 1;
  return (ExactDecimal::Of(a) - ExactDecimal::Of(b)).Sign();
}

int CompareWithShareOf(const ExactDecimal& amount, const ExactDecimal& base,
                       const ExactDecimal& share) {
  return (amount - base * share).Sign();
}

int CompareQuotient(const ExactDecimal& part, const ExactDecimal& whole, const ExactDecimal& ratio) {
  if (whole.Sign() == 0) throw Error(ErrorKind::kDivisionByZero, "Division by zero");
  // Multiplying both sides by a negative whole turns the comparison round.
  return CompareWithShareOf(part, whole, ratio) * whole.Sign();
}

}  // namespace qvr
