#include "platform/exact_decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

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

// Every digit of a magnitude, most significant first; "" for zero.
std::string DigitsOf(const Limbs& limbs) {
  std::string digits;
  for (std::size_t i = limbs.size(); i-- > 0;) {
    std::string limb = std::to_string(limbs[i]);
    if (i + 1 != limbs.size()) digits.append(kLimbDigits - limb.size(), '0');
    digits += limb;
  }
  return digits;
}

// ±digits × 10^exponent read to 15 significant digits, halves away from
// zero, as the nearest double.
double FifteenDigitDouble(bool negative, std::string digits, int exponent) {
  constexpr std::size_t kSignificant = 15;
  if (digits.empty()) return 0.0;
  if (digits.size() > kSignificant) {
    const bool round_up = digits[kSignificant] >= '5';
    exponent += static_cast<int>(digits.size() - kSignificant);
    digits.resize(kSignificant);
    if (round_up) {
      std::size_t i = digits.size();
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      if (i == 0) {
        digits.insert(digits.begin(), '1');
      } else {
        ++digits[i - 1];
      }
    }
  }
  // Past the double range a quotient overflows, as a division of doubles
  // would; below it, it is as near zero as a double goes.
  const int first_digit = exponent + static_cast<int>(digits.size()) - 1;
  if (first_digit > 308) throw Error(ErrorKind::kOverflow, "Overflow");
  if (first_digit < -324) return negative ? -0.0 : 0.0;
  std::string text = (negative ? "-" : "") + digits + "e" + std::to_string(exponent);
  double value = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) {
    if (first_digit > 0) throw Error(ErrorKind::kOverflow, "Overflow");
    return negative ? -0.0 : 0.0;
  }
  return value;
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

double ExactDecimal::ToDouble() const {
  return FifteenDigitDouble(negative_, DigitsOf(magnitude_), exponent_);
}

double ExactDecimal::Quotient(const ExactDecimal& dividend, const ExactDecimal& divisor) {
  if (divisor.magnitude_.empty()) throw Error(ErrorKind::kDivisionByZero, "Division by zero");
  if (dividend.magnitude_.empty()) return 0.0;
  // A divisor read from a figure has at most 19 digits and fits a 64-bit
  // word; the digits past the 19th of a longer one (a difference of far
  // apart figures) move the quotient by less than 1e-18 of itself, far
  // below the 15 digits it is read to.
  constexpr std::size_t kWordDigits = 19;
  std::string divisor_digits = DigitsOf(divisor.magnitude_);
  int exponent = dividend.exponent_ - divisor.exponent_;
  if (divisor_digits.size() > kWordDigits) {
    exponent -= static_cast<int>(divisor_digits.size() - kWordDigits);
    divisor_digits.resize(kWordDigits);
  }
  std::uint64_t word = 0;
  for (char digit : divisor_digits) word = word * 10 + (digit - '0');

  // Long division with enough dividend digits for a quotient of at least
  // 17 digits, so its 16th digit decides the rounding to 15.
  std::string dividend_digits = DigitsOf(dividend.magnitude_);
  const std::size_t wanted = divisor_digits.size() + 17;
  if (dividend_digits.size() < wanted) {
    exponent -= static_cast<int>(wanted - dividend_digits.size());
    dividend_digits.append(wanted - dividend_digits.size(), '0');
  }
  std::string quotient;
  unsigned __int128 remainder = 0;
  for (char digit : dividend_digits) {
    remainder = remainder * 10 + static_cast<unsigned>(digit - '0');
    const auto next = static_cast<char>('0' + static_cast<int>(remainder / word));
    remainder %= word;
    if (!quotient.empty() || next != '0') quotient += next;
  }
  return FifteenDigitDouble(dividend.negative_ != divisor.negative_, quotient, exponent);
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

namespace {

// The common case of the two functions below, worked in machine words: a
// figure read to 15 digits is a whole number below 10^15 times a power of
// ten, so a difference of two whose powers lie close together, or a
// quotient to 17 digits, fits 128 bits. The general arithmetic gives the
// same results; it allocates, and shares of thousands of group members
// would spend most of their time in it.
struct WordReading {
  bool negative = false;
  std::uint64_t digits = 0;  // below 10^15; from 10^14 up unless zero
  int exponent = 0;          // of the last digit
};

constexpr std::uint64_t kFifteenDigits = 1000000000000000;

WordReading WordReadingOf(double value) {
  const FifteenDigits form = FifteenDigitsOf(value);
  WordReading reading;
  reading.negative = form.negative;
  for (char digit : form.digits) reading.digits = reading.digits * 10 + (digit - '0');
  reading.exponent = form.exponent - 14;
  return reading;
}

std::optional<WordReading> WordReadingOf(const Variant& value) {
  if (value.type() != VariantType::kInteger) return WordReadingOf(value.ToDouble());
  const std::int64_t whole = value.ToInteger();
  WordReading reading;
  reading.negative = whole < 0;
  reading.digits = whole < 0 ? 0 - static_cast<std::uint64_t>(whole) : static_cast<std::uint64_t>(whole);
  // A whole number keeps every digit: longer ones take the general way.
  if (reading.digits >= kFifteenDigits) return std::nullopt;
  while (reading.digits != 0 && reading.digits < kFifteenDigits / 10) {
    reading.digits *= 10;
    --reading.exponent;
  }
  return reading;
}

// ±digits × 10^exponent read to 15 significant digits (halves away from
// zero) as the nearest double; `digits` below 10^38.
double RoundedToDouble(bool negative, unsigned __int128 digits, int exponent) {
  if (digits == 0) return 0.0;
  unsigned __int128 scale = 1;
  while (digits / scale >= kFifteenDigits) {
    scale *= 10;
    ++exponent;
  }
  std::uint64_t kept = static_cast<std::uint64_t>(digits / scale);
  if (scale > 1 && digits % scale >= scale / 2) ++kept;
  // A whole number of at most 16 digits is exact in a double, and so is
  // every power of ten up to 10^22: one multiplication or division rounds
  // once, to the nearest double.
  constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr int kLargestExactPower = 22;
  if (exponent > kLargestExactPower || exponent < -kLargestExactPower) {
    return FifteenDigitDouble(negative, std::to_string(kept), exponent);
  }
  double value = static_cast<double>(kept);
  value = exponent >= 0 ? value * kExactPowers[exponent] : value / kExactPowers[-exponent];
  return negative ? -value : value;
}

}  // namespace

double DifferenceAsRead(const Variant& a, const Variant& b) {
  const std::optional<WordReading> x = WordReadingOf(a);
  const std::optional<WordReading> y = WordReadingOf(b);
  constexpr int kWidestShift = 22;  // 10^15 × 10^22 stays below 2^127
  if (x && y && std::abs(x->exponent - y->exponent) <= kWidestShift) {
    const int exponent = std::min(x->exponent, y->exponent);
    auto aligned = [exponent](const WordReading& reading) {
      __int128 value = reading.digits;
      for (int i = exponent; i < reading.exponent; ++i) value *= 10;
      return reading.negative ? -value : value;
    };
    const __int128 difference = aligned(*x) - aligned(*y);
    const bool negative = difference < 0;
    return RoundedToDouble(negative, static_cast<unsigned __int128>(negative ? -difference : difference),
                           exponent);
  }
  return (ExactDecimal::Of(a) - ExactDecimal::Of(b)).ToDouble();
}

double QuotientAsRead(const Variant& a, const Variant& b) {
  const std::optional<WordReading> x = WordReadingOf(a);
  const std::optional<WordReading> y = WordReadingOf(b);
  if (x && y && y->digits != 0) {
    // Both from 10^14 up: 17 or 18 digits of quotient, so the digits past
    // the 15th decide the rounding, and the remainder no longer can.
    constexpr int kQuotientShift = 17;
    unsigned __int128 dividend = x->digits;
    for (int i = 0; i < kQuotientShift; ++i) dividend *= 10;
    return RoundedToDouble(x->negative != y->negative, dividend / y->digits,
                           x->exponent - y->exponent - kQuotientShift);
  }
  return ExactDecimal::Quotient(ExactDecimal::Of(a), ExactDecimal::Of(b));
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

double ValueAsRead(double value) {
  if (!std::isfinite(value) || value == 0) return value;
  const WordReading reading = WordReadingOf(value);
  // Figures of everyday size are read back in a word (rankings of thousands
  // of members read every key); ParseNumber reads the others, the largest
  // double's form, a little above it, as the largest double.
  constexpr int kWordRange = 22;
  if (reading.exponent >= -kWordRange && reading.exponent <= kWordRange) {
    return RoundedToDouble(reading.negative, reading.digits, reading.exponent);
  }
  return ParseNumber((reading.negative ? "-" : "") + std::to_string(reading.digits) + "e" +
                     std::to_string(reading.exponent));
}

double ValueAsRead(const Variant& value) {
  // A whole number keeps every digit, as far as a double holds them.
  if (value.type() == VariantType::kInteger) return value.ToDouble();
  return ValueAsRead(value.ToDouble());
}

}  // namespace qvr
